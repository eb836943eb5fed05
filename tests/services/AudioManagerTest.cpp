/*
 * Drives an AudioManager over a player that records what it is told, a key-value store in memory
 * and a scene name the tests can change. Both switches are kept in the store, where 0 or no value
 * means on and anything else means off, and the manager follows the stored value even when it was
 * written behind its back. SoundInit stands for a scene load: it reads the scene name, stops the
 * other scene's track and starts its own unless that is already playing. A second player notes the
 * frame loop's time scale, to show how a click sounds during a pause.
 */
#include <gtest/gtest.h>

#include "profile/StateKeys.h"
#include "services/AudioManager.h"

namespace spades {
namespace {

// The manager sees later changes of `scene`, so the string, like the other members it is given, is
// declared before it and outlives it.
struct AudioWorld {
    RecordingAudio audio;
    MemoryKeyValueStore store;
    VirtualClock clock;
    FrameLoop loop{clock};
    std::string scene = "MainMenu";
    AudioManager manager{audio, store, loop, scene};

    bool Playing(MusicTrack t) const { return audio.IsPlaying(t); }
};

// The store is empty here, so both switches must read as on without anything having been written.
TEST(AudioManager, NewInstallPlaysEffectsAndMusic) {
    AudioWorld w;
    EXPECT_TRUE(w.manager.isSfxOn());
    EXPECT_TRUE(w.manager.isMusicOn());
    w.manager.SoundInit();
    EXPECT_TRUE(w.Playing(MusicTrack::Menu));
    w.manager.PlaySfx(SoundEffect::Dealing);
    EXPECT_EQ(w.audio.effects, std::vector<SoundEffect>{SoundEffect::Dealing});
}

TEST(AudioManager, EffectsSwitchedOffStoreOneAndStaySilent) {
    AudioWorld w;
    w.manager.SwitchSfxOnOff();
    // The stored value is the reverse of the question asked: 1 is off, and switching back on
    // writes 0.
    EXPECT_EQ(Read(w.store, StateKeys::SfxOn), 1);
    EXPECT_FALSE(w.manager.isSfxOn());
    w.manager.PlaySfx(SoundEffect::PlayCard);
    w.manager.PlayClickSound();
    EXPECT_TRUE(w.audio.effects.empty());
    w.manager.SwitchSfxOnOff();
    EXPECT_EQ(Read(w.store, StateKeys::SfxOn), 0);
    w.manager.PlayClickSound();
    // One click in all: the two effects asked for while the switch was off are dropped, not kept
    // for later.
    EXPECT_EQ(w.audio.effects, std::vector<SoundEffect>{SoundEffect::Click});
}

TEST(AudioManager, StopSfxStopsTheEffectPlayer) {
    AudioWorld w;
    w.manager.StopSfx();
    EXPECT_EQ(w.audio.effectStops, 1);
}

// Remembers the frame loop's time scale at each effect.
struct ScaleWatchingAudio final : AudioPlayer {
    explicit ScaleWatchingAudio(const FrameLoop& l) : loop(l) {}
    const FrameLoop& loop;
    std::vector<float> scales;
    // The scale has to be noted during the call, since the manager puts the old one back before
    // PlayClickSound returns.
    void PlayEffect(SoundEffect) override { scales.push_back(loop.timeScale); }
    void StopEffects() override {}
    void PlayTrack(MusicTrack) override {}
    void StopTrack(MusicTrack) override {}
    bool IsPlaying(MusicTrack) const override { return false; }
};

TEST(AudioManager, ClickPlaysAtNormalSpeedUnderAPauseAndKeepsThePause) {
    MemoryKeyValueStore store;
    VirtualClock clock;
    FrameLoop loop{clock};
    ScaleWatchingAudio audio(loop);
    const std::string scene = "MainScene";
    AudioManager manager(audio, store, loop, scene);
    // A half-speed loop is tried beside a full stop to show that the old scale is restored and not
    // just set to a fixed value: 0.5 becomes 1 for the click and then 0.5 again.
    for (const float pause : {0.0f, 0.5f}) {
        loop.timeScale = pause;
        manager.PlayClickSound();
        EXPECT_EQ(audio.scales.back(), 1.0f);
        EXPECT_EQ(loop.timeScale, pause);
    }
}

TEST(AudioManager, MusicSwitchedOnInTheMenuStartsOnlyTheMenuTrack) {
    AudioWorld w;
    // Music goes off before the scene load, so SoundInit starts nothing and the one start counted
    // below comes from the switch.
    w.manager.SetMusicOn(false);
    w.manager.SoundInit();
    EXPECT_FALSE(w.Playing(MusicTrack::Menu));
    w.manager.SwitchMusicOnOff();
    EXPECT_EQ(Read(w.store, StateKeys::MusicOn), 0);
    EXPECT_TRUE(w.Playing(MusicTrack::Menu));
    EXPECT_FALSE(w.Playing(MusicTrack::Match));
    // The counts are in the order menu, match.
    EXPECT_EQ(w.audio.trackStarts, (std::array<int, 2>{1, 0}));
}

TEST(AudioManager, MusicOffDuringAMatchStopsItAndOnAgainRestartsTheMatchTrack) {
    AudioWorld w;
    w.scene = "MainScene";
    w.manager.SoundInit();
    ASSERT_TRUE(w.Playing(MusicTrack::Match));
    w.manager.SwitchMusicOnOff();
    EXPECT_EQ(Read(w.store, StateKeys::MusicOn), 1);
    EXPECT_FALSE(w.Playing(MusicTrack::Match));
    EXPECT_FALSE(w.Playing(MusicTrack::Menu));
    w.manager.SwitchMusicOnOff();
    EXPECT_TRUE(w.Playing(MusicTrack::Match));
    EXPECT_FALSE(w.Playing(MusicTrack::Menu));
    // Two starts of the match track: one from SoundInit, one from switching the music on again.
    // The menu track never started, since the scene decides which one returns.
    EXPECT_EQ(w.audio.trackStarts, (std::array<int, 2>{0, 2}));
}

TEST(AudioManager, SceneLoadsKeepAPlayingTrackAndSwapTracksBetweenScenes) {
    AudioWorld w;
    w.manager.SoundInit();
    w.manager.SoundInit();  // the menu again, its track still playing
    // Loading the same scene again must not restart its music, so the count stays at one.
    EXPECT_EQ(w.audio.trackStarts, (std::array<int, 2>{1, 0}));
    w.scene = "MainScene";
    w.manager.SoundInit();
    EXPECT_FALSE(w.Playing(MusicTrack::Menu));
    EXPECT_TRUE(w.Playing(MusicTrack::Match));
    w.scene = "MainMenu";
    w.manager.SoundInit();
    EXPECT_TRUE(w.Playing(MusicTrack::Menu));
    EXPECT_FALSE(w.Playing(MusicTrack::Match));
    // The menu started at first and on the way back, the match once in between.
    EXPECT_EQ(w.audio.trackStarts, (std::array<int, 2>{2, 1}));
}

TEST(AudioManager, AnyStoredValueButZeroReadsAsOff) {
    for (const std::int32_t stored : {1, 7, -1}) {
        SCOPED_TRACE(stored);
        AudioWorld w;
        // Starts the menu track while music is still on, so that there is something for PlayMusic
        // to stop later.
        w.manager.SoundInit();
        Write(w.store, StateKeys::SfxOn, stored);
        Write(w.store, StateKeys::MusicOn, stored);
        EXPECT_FALSE(w.manager.isSfxOn());
        EXPECT_FALSE(w.manager.isMusicOn());
        w.manager.PlaySfx(SoundEffect::BreakOn);
        EXPECT_TRUE(w.audio.effects.empty());
        w.manager.PlayMusic();  // off: the menu track playing from before stops
        EXPECT_FALSE(w.Playing(MusicTrack::Menu));
        // Switching on must write a plain 0. Flipping by arithmetic would fail for 7, as 1 - 7 =
        // -6 still reads as off.
        w.manager.SwitchMusicOnOff();  // off -> on
        EXPECT_EQ(Read(w.store, StateKeys::MusicOn), 0);
        EXPECT_TRUE(w.Playing(MusicTrack::Menu));
    }
}

TEST(AudioManager, TheFirstManagerIsTheInstanceUntilItGoes) {
    RecordingAudio audio;
    MemoryKeyValueStore store;
    VirtualClock clock;
    FrameLoop loop{clock};
    const std::string scene = "MainMenu";
    {
        AudioManager first(audio, store, loop, scene);
        // The second manager must not take over the instance. At the end of the block it is
        // destroyed before the first, and after both the pointer must be null and not dangle.
        AudioManager second(audio, store, loop, scene);
        EXPECT_EQ(AudioManager::_instance, &first);
    }
    EXPECT_EQ(AudioManager::_instance, nullptr);
}

}  // namespace
}  // namespace spades
