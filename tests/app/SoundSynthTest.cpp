/*
 * Checks the synthesized effects and music as raw 16-bit samples, with no audio device involved.
 * The samples are interleaved stereo, sample 2 * frame + channel, and the helpers and loops here
 * index them that way. Length, loop and stereo tests synthesize what they need directly; those on
 * loudness, silence, difference and repeatability go through AllClips, which synthesizes its clips
 * afresh on each call. The limits are ranges, not stored samples, so a sound may be retuned within
 * them.
 */
#include "app/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace spades {
namespace {

struct Clip {
    std::string name;
    std::vector<std::int16_t> samples;
};

struct Bounds {
    double minSeconds, maxSeconds;
};

// The loops over effects walk this list, so an effect left out of it is not tested here.
const SoundEffect kEffects[] = {
    SoundEffect::Dealing,  SoundEffect::Click,   SoundEffect::RollingGift, SoundEffect::ClearStack,
    SoundEffect::PlayCard, SoundEffect::BreakOn, SoundEffect::Shuffle};

// Shortest and longest length accepted for an effect. Dealing, ClearStack and PlayCard share the
// default range, and so would a newly added effect.
Bounds EffectBounds(SoundEffect e) {
    switch (e) {
        case SoundEffect::Click:
            return {0.01, 0.12};
        case SoundEffect::RollingGift:
            return {1.0, 2.0};
        case SoundEffect::Shuffle:
            return {1.2, 1.8};
        case SoundEffect::BreakOn:
            return {0.4, 1.6};
        default:
            return {0.05, 1.0};
    }
}

// Dividing by the channels first gives frames, then seconds. The cast keeps the division from
// dropping the fraction, without which a click would last 0 seconds.
double Seconds(const std::vector<std::int16_t>& s) {
    return static_cast<double>(s.size()) / kSynthChannels / kSynthSampleRate;
}

std::vector<Clip> AllClips() {
    std::vector<Clip> clips;
    for (SoundEffect e : kEffects) {
        clips.push_back({"effect " + std::to_string(static_cast<int>(e)), SynthesizeEffect(e)});
    }
    clips.push_back({"menu", SynthesizeTrack(MusicTrack::Menu)});
    clips.push_back({"match", SynthesizeTrack(MusicTrack::Match)});
    return clips;
}

// Mean of |sample| over a window of frames, both channels.
double MeanAbs(const std::vector<std::int16_t>& s, std::size_t firstFrame, std::size_t frames) {
    // The window must hold at least one frame and lie inside the clip; nothing here clamps it.
    double sum = 0;
    for (std::size_t i = firstFrame * 2; i < (firstFrame + frames) * 2; ++i)
        sum += std::abs(s[i]);
    return sum / static_cast<double>(frames * 2);
}

TEST(SoundSynth, EffectLengths) {
    for (SoundEffect e : kEffects) {
        SCOPED_TRACE(static_cast<int>(e));
        const auto s = SynthesizeEffect(e);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.size() % kSynthChannels, 0u);
        const Bounds b = EffectBounds(e);
        EXPECT_GE(Seconds(s), b.minSeconds);
        EXPECT_LE(Seconds(s), b.maxSeconds);
    }
}

TEST(SoundSynth, TrackLengths) {
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Match}) {
        const auto s = SynthesizeTrack(t);
        EXPECT_EQ(s.size() % kSynthChannels, 0u);
        EXPECT_GE(Seconds(s), 12.0);
        EXPECT_LE(Seconds(s), 20.0);
    }
}

TEST(SoundSynth, AudibleWithoutClipping) {
    for (const Clip& c : AllClips()) {
        SCOPED_TRACE(c.name);
        int peak = 0;
        for (std::int16_t v : c.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The limit is 32767 - 1000 = 31767, which leaves headroom below full scale.
        EXPECT_LT(peak, std::numeric_limits<std::int16_t>::max() - 1000);
        EXPECT_GT(peak, 4000);  // loud enough to hear at the mixer's volume
    }
}

TEST(SoundSynth, StartsAndEndsNearSilence) {
    for (const Clip& c : AllClips()) {
        SCOPED_TRACE(c.name);
        const std::size_t frames = c.samples.size() / 2;
        // The windows of 16 frames below need a clip this long; on a shorter one, frames - 16
        // could wrap around.
        ASSERT_GT(frames, 64u);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_LT(std::abs(c.samples[ch]), 200);
            EXPECT_LT(std::abs(c.samples[(frames - 1) * 2 + ch]), 200);
        }
        // Not merely one quiet sample: the first and last 16 frames are quiet too.
        EXPECT_LT(MeanAbs(c.samples, 0, 16), 300);
        EXPECT_LT(MeanAbs(c.samples, frames - 16, 16), 300);
    }
}

TEST(SoundSynth, LoopsJoinWithoutAJump) {
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Match}) {
        const auto s = SynthesizeTrack(t);
        const std::size_t frames = s.size() / 2;
        // The step from the last frame back to the first is no bigger than a step inside it.
        int largestStep = 0;
        // Two samples back is the same channel one frame earlier; one back would compare left with
        // right.
        for (std::size_t i = 2; i < s.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
        }
        for (int ch = 0; ch < 2; ++ch) {
            const int wrapStep = std::abs(s[ch] - s[(frames - 1) * 2 + ch]);
            // The join is held to a tenth of the largest inner step, so a step of 3000 allows 300.
            // The floor of 50 keeps a very smooth track from failing over a tiny difference.
            EXPECT_LE(wrapStep, std::max(50, largestStep / 10));
        }
        // And the music keeps playing: every second of it has sound in it.
        for (std::size_t sec = 0; sec + 1 < frames / kSynthSampleRate; ++sec) {
            EXPECT_GT(MeanAbs(s, sec * kSynthSampleRate, kSynthSampleRate), 100) << sec;
        }
    }
}

TEST(SoundSynth, ClipsDifferFromEachOther) {
    const auto clips = AllClips();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " " << clips[j].name;
        }
    }
}

// Guards against unseeded randomness or state carried from one synthesis to the next.
TEST(SoundSynth, SameOutputEveryTime) {
    const auto first = AllClips();
    const auto second = AllClips();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;
    }
}

TEST(SoundSynth, MusicIsStereo) {
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Match}) {
        const auto s = SynthesizeTrack(t);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < s.size(); i += 2)
            differing += s[i] != s[i + 1];
        // There are size / 2 frames, so a quarter of the size means that left and right differ in
        // more than half of them.
        EXPECT_GT(differing, s.size() / 4);
    }
}

}  // namespace
}  // namespace spades
