#pragma once
// The audio player the game talks to: one-shot effects on a single effect player and two
// looping music tracks. The window client plays them through SDL_mixer; tests and headless
// runs use RecordingAudio, which only remembers what it was asked.
#include <array>
#include <vector>

namespace spades {

enum class SoundEffect { Dealing, Click, RollingGift, ClearStack, PlayCard, BreakOn, Shuffle };
inline constexpr int kSoundEffectCount = 7;

enum class MusicTrack { Menu, Match };

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;
    virtual void PlayEffect(SoundEffect effect) = 0;  // once, on the effect player
    virtual void StopEffects() = 0;
    virtual void PlayTrack(MusicTrack track) = 0;  // from the start, looping
    virtual void StopTrack(MusicTrack track) = 0;
    virtual bool IsPlaying(MusicTrack track) const = 0;
};

class RecordingAudio final : public AudioPlayer {
  public:
    std::vector<SoundEffect> effects;  // every effect played, in order
    int effectStops = 0;
    std::array<int, 2> trackStarts{};

    void PlayEffect(SoundEffect effect) override { effects.push_back(effect); }
    void StopEffects() override { ++effectStops; }
    void PlayTrack(MusicTrack track) override {
        playing_[Index(track)] = true;
        ++trackStarts[Index(track)];
    }
    void StopTrack(MusicTrack track) override { playing_[Index(track)] = false; }
    bool IsPlaying(MusicTrack track) const override { return playing_[Index(track)]; }

  private:
    static std::size_t Index(MusicTrack t) { return t == MusicTrack::Menu ? 0 : 1; }
    std::array<bool, 2> playing_{};
};

}  // namespace spades
