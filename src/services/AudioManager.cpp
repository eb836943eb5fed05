/*
 * Turns requests for effects and music into player calls, reading the on/off flags from the store
 * afresh each time, so no copy of a setting can go stale. PlayMusic chooses the track from the
 * scene name, which is held by reference: the caller's string must outlive this object and name
 * the new scene before SoundInit runs.
 */
#include "services/AudioManager.h"

#include "profile/StateKeys.h"
#include "vocab/SceneNames.h"

namespace spades {

AudioManager* AudioManager::_instance = nullptr;

namespace {
constexpr std::int32_t kStoredOn = 0;
constexpr std::int32_t kStoredOff = 1;
}  // namespace

AudioManager::AudioManager(AudioPlayer& player, KeyValueStore& store, FrameLoop& loop,
                           const std::string& loadedScene)
    : player_(player), store_(store), loop_(loop), scene_(loadedScene) {
    if (!_instance) _instance = this;
}

AudioManager::~AudioManager() {
    if (_instance == this) _instance = nullptr;
}

bool AudioManager::isSfxOn() const {
    return Read(store_, StateKeys::SfxOn) == kStoredOn;
}

bool AudioManager::isMusicOn() const {
    return Read(store_, StateKeys::MusicOn) == kStoredOn;
}

void AudioManager::SetSfxOn(bool on) {
    Write(store_, StateKeys::SfxOn, on ? kStoredOn : kStoredOff);
}

void AudioManager::SetMusicOn(bool on) {
    Write(store_, StateKeys::MusicOn, on ? kStoredOn : kStoredOff);
}

void AudioManager::PlaySfx(SoundEffect effect) {
    if (isSfxOn()) player_.PlayEffect(effect);
}

void AudioManager::StopSfx() {
    player_.StopEffects();
}

void AudioManager::PlayClickSound() {
    if (!isSfxOn()) return;
    // The old scale is put back right after the call, so a pause at 0 is still a pause afterwards.
    const float scale = loop_.timeScale;
    loop_.timeScale = 1;
    player_.PlayEffect(SoundEffect::Click);
    loop_.timeScale = scale;
}

void AudioManager::PlayMusic() {
    const bool on = isMusicOn();
    // A scene named neither MainMenu nor MainScene starts nothing and, with music on, leaves a
    // playing track alone.
    if (scene_ == SceneNames::MainMenu && !player_.IsPlaying(MusicTrack::Menu) && on) {
        player_.PlayTrack(MusicTrack::Menu);
        player_.StopTrack(MusicTrack::Match);
    }
    if (scene_ == SceneNames::MainScene && !player_.IsPlaying(MusicTrack::Match) && on) {
        player_.StopTrack(MusicTrack::Menu);
        player_.PlayTrack(MusicTrack::Match);
    }
    if (!on) {
        player_.StopTrack(MusicTrack::Menu);
        player_.StopTrack(MusicTrack::Match);
    }
}

void AudioManager::SwitchMusicOnOff() {
    if (!isMusicOn()) {
        // The flag must be written before PlayMusic, which reads it back and would otherwise take
        // the music for off and stop both tracks.
        SetMusicOn(true);
        PlayMusic();
        return;
    }
    SetMusicOn(false);
    for (const MusicTrack track : {MusicTrack::Menu, MusicTrack::Match})
        if (player_.IsPlaying(track)) player_.StopTrack(track);
}

void AudioManager::SwitchSfxOnOff() {
    SetSfxOn(!isSfxOn());
}

void AudioManager::SoundInit() {
    if (isMusicOn()) PlayMusic();
}

}  // namespace spades
