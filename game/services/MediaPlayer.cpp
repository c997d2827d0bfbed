/*
 * Plays the game's sounds through the audio engine, picking files by number from one table. A play
 * request turns its number into a path, checks the matching switch in the settings store and
 * resolves the path before the engine gets it. The switches are read afresh at each play request,
 * so a change counts from the next one on; pause, resume, stop and volume calls go to the engine
 * without consulting them.
 */
#include "services/MediaPlayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "services/StoreKeys.h"

namespace {

// Rows are found by position alone, so their order must follow the Effect and Music numbers. A row
// too few would leave a null pointer at the end, not an empty path.
constexpr const char* kSoundPaths[MediaPlayer::kEffectCount + MediaPlayer::kMusicCount] = {
    "sounds/SFX/ButtonClick.mp3",  "sounds/SFX/LevelCompleted.mp3", "sounds/SFX/LevelLose.mp3",
    "sounds/SFX/Slice.mp3",        "sounds/SFX/Star1.mp3",          "sounds/SFX/Star2.mp3",
    "sounds/SFX/Star3.mp3",        "sounds/SFX/BoxCut.mp3",         "sounds/SFX/DoorSlide.mp3",
    "sounds/BG_Music/MenuBG.mp3",  "sounds/BG_Music/GameBG1.mp3",   "sounds/BG_Music/GameBG2.mp3",
    "sounds/BG_Music/GameBG3.mp3",
};

std::string fullPath(const char* path) {
  return eng::FileUtils::getInstance()->fullPathForFilename(path);
}

}  // namespace

const char* MediaPlayer::soundPath(int index) {
  if (index < 0 || index >= kEffectCount + kMusicCount) return "";
  return kSoundPaths[index];
}

const char* MediaPlayer::effectPath(int effect) {
  return effect >= 0 && effect < kEffectCount ? kSoundPaths[effect] : "";
}

// Track 2 is row 9 + 2 = 11, GameBG2.
const char* MediaPlayer::musicPath(int track) {
  return track >= 0 && track < kMusicCount ? kSoundPaths[kEffectCount + track] : "";
}

// Returns the number it was given even when nothing played, so the result does not tell whether a
// sound started.
int MediaPlayer::playSoundEffect(int effect) {
  const char* path = effectPath(effect);
  if (isSoundEnabled() && *path != '\0') eng::AudioEngine::getInstance()->playEffect(fullPath(path), false);
  return effect;
}

void MediaPlayer::playBackgroundMusic(int track, bool loop) {
  const char* path = musicPath(track);
  if (isMusicEnabled() && *path != '\0') {
    eng::AudioEngine::getInstance()->playBackgroundMusic(fullPath(path), loop);
  }
}

bool MediaPlayer::isSoundEnabled() {
  return eng::UserDefault::getInstance()->getBoolForKey(pf::keys::kSound);
}

bool MediaPlayer::isMusicEnabled() {
  return eng::UserDefault::getInstance()->getBoolForKey(pf::keys::kMusic);
}

void MediaPlayer::setSoundEnabled(bool enabled) {
  eng::UserDefault::getInstance()->setBoolForKey(pf::keys::kSound, enabled);
}

// Stores the switch and nothing more: a track already playing goes on until the caller pauses or
// stops it.
void MediaPlayer::setMusicEnabled(bool enabled) {
  eng::UserDefault::getInstance()->setBoolForKey(pf::keys::kMusic, enabled);
}

void MediaPlayer::PauseBackGroundMusic(int) {
  eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void MediaPlayer::ResumeBackGroundMusic(int) {
  eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void MediaPlayer::StopBackgroundMusic() {
  eng::AudioEngine::getInstance()->stopBackgroundMusic();
}

void MediaPlayer::StopAllEffects() {
  eng::AudioEngine::getInstance()->stopAllEffects();
}

void MediaPlayer::setSoundEffectVolume(float volume) {
  eng::AudioEngine::getInstance()->setEffectsVolume(volume);
}

void MediaPlayer::setMusicVolume(float volume) {
  eng::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}
