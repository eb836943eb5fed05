#pragma once
// The process-wide sound manager: effects and the two music tracks, switched on and off by the
// player's settings in the key-value store. The application makes one at start-up and calls
// SoundInit() after every scene load; screens play effects through PlaySfx/PlayClickSound and
// the settings panel flips the switches.
//
// The stored settings have an inverted sense: "SfxOn" / "MusicOn" hold 1 when that sound is
// switched off and 0 (or nothing) when it is on; any value other than 0 reads as off.
#include <string>

#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/KeyValueStore.h"

namespace spades {

class AudioManager {
  public:
    static AudioManager* _instance;

    // `loadedScene` is the name of the scene that just loaded (vocab/SceneNames.h),
    // read whenever the music is chosen.
    AudioManager(AudioPlayer& player, KeyValueStore& store, FrameLoop& loop,
                 const std::string& loadedScene);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    bool isSfxOn() const;
    bool isMusicOn() const;
    void SetSfxOn(bool on);
    void SetMusicOn(bool on);

    void PlaySfx(SoundEffect effect);
    void StopSfx();
    // The click plays at normal speed even under a pause panel's time scale of 0.
    void PlayClickSound();

    // The loaded scene's track when music is on (one already playing goes on); silence when off.
    void PlayMusic();
    void SwitchMusicOnOff();
    void SwitchSfxOnOff();  // effects already playing are not cut
    void SoundInit();

  private:
    AudioPlayer& player_;
    KeyValueStore& store_;
    FrameLoop& loop_;
    const std::string& scene_;
};

}  // namespace spades
