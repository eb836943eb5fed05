#pragma once
// Every sound of the game is computed at start-up rather than read from files: a short clip
// per effect and a seamless loop per music track, as interleaved 16-bit stereo PCM.
#include <cstdint>
#include <vector>

#include "platform/Audio.h"

namespace spades {

inline constexpr int kSynthSampleRate = 44100;
inline constexpr int kSynthChannels = 2;  // interleaved left, right

// Same effect, same samples: the synthesis draws its noise from a fixed seed per clip.
std::vector<std::int16_t> SynthesizeEffect(SoundEffect effect);

// One loop of the track; its last frame runs into its first without a click.
std::vector<std::int16_t> SynthesizeTrack(MusicTrack track);

}  // namespace spades
