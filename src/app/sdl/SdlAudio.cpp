/*
 * Opens one mixer device in the synthesiser's own sample format and plays its clips there. Effects
 * are synthesised up front in the constructor, music tracks on their first play, and both stay as
 * raw chunks until the destructor. The play, stop and query calls depend on open_, so they do
 * nothing when the constructor gave up early.
 */
#include "app/sdl/SdlAudio.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "app/SoundSynth.h"

namespace spades {
namespace {

constexpr int kFirstEffectChannel = SdlAudio::kTrackChannels;
constexpr int kChannelCount = SdlAudio::kTrackChannels + SdlAudio::kEffectChannels;

// The chunk borrows the samples instead of copying them, so pcm must not be resized or freed while
// the chunk is in use. An empty clip gives null, which the callers take as nothing to play.
Mix_Chunk* Load(std::vector<std::int16_t>& pcm) {
    if (pcm.empty()) return nullptr;
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                             static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
}

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            spdlog::warn("audio: no sound, SDL audio did not start: {}", SDL_GetError());
            return;
        }
        // Only a start made here is undone in the destructor; audio that was already running is
        // left to whoever started it.
        startedSubsystem_ = true;
    }
    // No format changes allowed: SDL converts to the device, so the raw chunks stay valid.
    if (Mix_OpenAudioDevice(kSynthSampleRate, AUDIO_S16SYS, kSynthChannels, 1024, nullptr, 0) !=
        0) {
        spdlog::warn("audio: no sound, the audio device did not open: {}", Mix_GetError());
        if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannelCount);
    Mix_ReserveChannels(kChannelCount);  // nothing else plays on ours
    // Music sits below full volume at 128 * 3 / 5 = 76; dividing first would give 0.
    for (int t = 0; t < kTrackChannels; ++t)
        Mix_Volume(t, MIX_MAX_VOLUME * 3 / 5);
    for (int e = 0; e < kSoundEffectCount; ++e) {
        effectPcm_[e] = SynthesizeEffect(static_cast<SoundEffect>(e));
        effects_[e] = Load(effectPcm_[e]);
    }
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& c : effects_) {
            if (c) Mix_FreeChunk(c);
        }
        for (Mix_Chunk*& c : tracks_) {
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::TrackChunk(MusicTrack t) {
    const int i = TrackChannel(t);
    if (!tracks_[i]) {
        trackPcm_[i] = SynthesizeTrack(t);
        tracks_[i] = Load(trackPcm_[i]);
    }
    return tracks_[i];
}

void SdlAudio::PlayEffect(SoundEffect effect) {
    if (!open_) return;
    Mix_Chunk* chunk = effects_[static_cast<std::size_t>(effect)];
    if (!chunk) return;
    // A free effect channel if there is one, else the one used longest ago.
    int channel = -1;
    for (int k = 0; k < kEffectChannels; ++k) {
        // With nextEffectChannel_ at 3 the search tries channels 5, 2, 3 and 4; if 2 is the first
        // free one, nextEffectChannel_ becomes 1.
        const int c = kFirstEffectChannel + (nextEffectChannel_ + k) % kEffectChannels;
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    }
    if (channel < 0) channel = kFirstEffectChannel + nextEffectChannel_;
    nextEffectChannel_ = (channel - kFirstEffectChannel + 1) % kEffectChannels;
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::StopEffects() {
    if (!open_) return;
    for (int k = 0; k < kEffectChannels; ++k)
        Mix_HaltChannel(kFirstEffectChannel + k);
}

void SdlAudio::PlayTrack(MusicTrack track) {
    if (!open_) return;
    Mix_Chunk* chunk = TrackChunk(track);
    // -1 loops without end; a track that is already playing starts again from its beginning.
    if (chunk) Mix_PlayChannel(TrackChannel(track), chunk, -1);
}

void SdlAudio::StopTrack(MusicTrack track) {
    if (!open_) return;
    Mix_HaltChannel(TrackChannel(track));
}

bool SdlAudio::IsPlaying(MusicTrack track) const {
    return open_ && Mix_Playing(TrackChannel(track)) != 0;
}

}  // namespace spades
