#include "app/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <string>

#include "app_sdl/SdlTestSupport.h"

namespace spades {
namespace {

class SdlAudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::StartSdlOnce(); }
};

int PlayingEffectChannels() {
    int n = 0;
    for (int c = 0; c < SdlAudio::kEffectChannels; ++c) {
        n += Mix_Playing(SdlAudio::kTrackChannels + c) != 0;
    }
    return n;
}

TEST_F(SdlAudioTest, TracksLoopUntilStopped) {
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_FALSE(audio.IsPlaying(MusicTrack::Menu));
    audio.PlayTrack(MusicTrack::Menu);
    EXPECT_TRUE(audio.IsPlaying(MusicTrack::Menu));
    EXPECT_FALSE(audio.IsPlaying(MusicTrack::Match));
    SDL_Delay(50);  // the dummy device consumes audio in real time
    EXPECT_TRUE(audio.IsPlaying(MusicTrack::Menu));
    audio.PlayTrack(MusicTrack::Match);
    EXPECT_TRUE(audio.IsPlaying(MusicTrack::Match));
    audio.StopTrack(MusicTrack::Menu);
    EXPECT_FALSE(audio.IsPlaying(MusicTrack::Menu));
    EXPECT_TRUE(audio.IsPlaying(MusicTrack::Match));
    audio.StopTrack(MusicTrack::Match);
    EXPECT_FALSE(audio.IsPlaying(MusicTrack::Match));
}

TEST_F(SdlAudioTest, EffectsPlayOnTheirOwnChannelsAndStop) {
    SdlAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    audio.PlayTrack(MusicTrack::Menu);
    audio.PlayEffect(SoundEffect::Shuffle);
    EXPECT_EQ(PlayingEffectChannels(), 1);
    audio.PlayEffect(SoundEffect::RollingGift);
    audio.PlayEffect(SoundEffect::BreakOn);
    EXPECT_EQ(PlayingEffectChannels(), 3);
    // More effects than channels reuse one instead of failing.
    for (int i = 0; i < 6; ++i)
        audio.PlayEffect(SoundEffect::Shuffle);
    EXPECT_EQ(PlayingEffectChannels(), SdlAudio::kEffectChannels);
    audio.StopEffects();
    EXPECT_EQ(PlayingEffectChannels(), 0);
    // Effects never touch the music.
    EXPECT_TRUE(audio.IsPlaying(MusicTrack::Menu));
}

TEST_F(SdlAudioTest, SilentWithoutADevice) {
    // Stop the audio the suite started and point SDL at a driver that does not exist. An
    // SDL_AUDIODRIVER in the environment beats a hint of normal priority, so both override.
    const Uint32 wasInit = SDL_WasInit(SDL_INIT_AUDIO);
    if (wasInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string before = driver ? driver : "dummy";
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.IsOpen());
        audio.PlayTrack(MusicTrack::Menu);
        audio.PlayEffect(SoundEffect::Click);
        EXPECT_FALSE(audio.IsPlaying(MusicTrack::Menu));
        audio.StopEffects();
        audio.StopTrack(MusicTrack::Menu);
        EXPECT_FALSE(audio.IsPlaying(MusicTrack::Menu));
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, before.c_str(), SDL_HINT_OVERRIDE);
    if (wasInit) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    }
    SdlAudio again;
    EXPECT_TRUE(again.IsOpen());
}

}  // namespace
}  // namespace spades
