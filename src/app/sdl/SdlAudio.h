#pragma once
// The game's sound through SDL_mixer: the synthesised clips as chunks, effects on a small
// pool of reserved channels, each music track looping on a reserved channel of its own.
// Without an audio device it logs once and stays silent.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL_mixer.h>

#include "platform/Audio.h"

namespace spades {

class SdlAudio final : public AudioPlayer {
  public:
    // Needs no SDL subsystem started: starts the audio one itself when it must.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsOpen() const { return open_; }

    void PlayEffect(SoundEffect effect) override;
    void StopEffects() override;
    void PlayTrack(MusicTrack track) override;
    void StopTrack(MusicTrack track) override;
    bool IsPlaying(MusicTrack track) const override;

    static constexpr int kTrackChannels = 2;   // channels 0 and 1: Menu, Match
    static constexpr int kEffectChannels = 4;  // channels 2..5

  private:
    static int TrackChannel(MusicTrack t) { return t == MusicTrack::Menu ? 0 : 1; }
    Mix_Chunk* TrackChunk(MusicTrack t);  // synthesised on first use

    bool open_ = false;
    bool startedSubsystem_ = false;
    // The chunks point into these buffers, so they live as long as the chunks.
    std::array<std::vector<std::int16_t>, kSoundEffectCount> effectPcm_;
    std::array<Mix_Chunk*, kSoundEffectCount> effects_{};
    std::array<std::vector<std::int16_t>, 2> trackPcm_;
    std::array<Mix_Chunk*, 2> tracks_{};
    int nextEffectChannel_ = 0;
};

}  // namespace spades
