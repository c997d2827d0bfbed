/*
 * Checks that a sound file exists, keeps the music state and volumes, and passes requests on to
 * the current backend. m_backend is never null: the constructor, setBackend() and end() put a
 * silent one in place, so no method tests it. Pausing and resuming go by the logical flags here,
 * without asking the backend.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

AudioEngine* AudioEngine::getInstance() {
  static AudioEngine instance;
  return &instance;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

// The observer stays set and is not told of these stops, which go straight to the backend.
void AudioEngine::end() {
  AudioEngine* a = getInstance();
  a->m_backend->stopAllEffects();
  a->m_backend->stopMusic();
  a->m_backend = std::make_unique<SilentAudioBackend>();
  a->m_musicPath.clear();
  a->m_musicPlaying = a->m_musicPaused = false;
  a->m_effectsVolume = a->m_musicVolume = 1.0f;
  a->m_reportedMissing.clear();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  m_backend->stopAllEffects();
  m_backend->stopMusic();
  m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // The new backend knows nothing of the current volumes, so they are handed over. Music does not
  // carry over: the flags drop, though m_musicPath stays.
  m_backend->setEffectsVolume(m_effectsVolume);
  m_backend->setMusicVolume(m_musicVolume);
  m_musicPlaying = m_musicPaused = false;
}

bool AudioEngine::checkFile(const std::string& fullPath) {
  if (FileUtils::getInstance()->isFileExist(fullPath)) return true;
  // Once per file: a missing sound is a packaging fault, not worth a line per play.
  if (m_reportedMissing.insert(fullPath).second) log("AudioEngine: no sound file %s", fullPath.c_str());
  return false;
}

int AudioEngine::playEffect(const std::string& fullPath, bool loop) {
  if (!checkFile(fullPath)) return 0;
  // Sent before the backend is asked, so the observer also sees an effect for which 0 is returned.
  notify(AudioEvent::EffectPlayed, fullPath);
  return m_backend->playEffect(fullPath, loop);
}

void AudioEngine::stopEffect(int id) {
  if (id > 0) m_backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
  notify(AudioEvent::EffectsStopped, "");
  m_backend->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& fullPath) {
  if (checkFile(fullPath)) m_backend->preloadEffect(fullPath);
}

void AudioEngine::unloadEffect(const std::string& fullPath) {
  m_backend->unloadEffect(fullPath);
}

void AudioEngine::playBackgroundMusic(const std::string& fullPath, bool loop) {
  if (!checkFile(fullPath)) return;
  m_musicPath = fullPath;
  m_musicPaused = false;
  // False when the backend cannot play the file; pause and resume then do nothing.
  m_musicPlaying = m_backend->playMusic(fullPath, loop);
  notify(AudioEvent::MusicStarted, fullPath);
}

void AudioEngine::pauseBackgroundMusic() {
  if (!m_musicPlaying || m_musicPaused) return;
  m_musicPaused = true;
  m_backend->pauseMusic();
  notify(AudioEvent::MusicPaused, m_musicPath);
}

void AudioEngine::resumeBackgroundMusic() {
  if (!m_musicPlaying || !m_musicPaused) return;
  m_musicPaused = false;
  m_backend->resumeMusic();
  notify(AudioEvent::MusicResumed, m_musicPath);
}

void AudioEngine::stopBackgroundMusic() {
  // Read before the flags are cleared: the backend is stopped in any case, but the observer hears
  // of it only if a track was playing or paused.
  bool wasPlaying = m_musicPlaying;
  m_musicPlaying = m_musicPaused = false;
  m_backend->stopMusic();
  if (wasPlaying) notify(AudioEvent::MusicStopped, m_musicPath);
}

void AudioEngine::preloadBackgroundMusic(const std::string& fullPath) {
  if (checkFile(fullPath)) m_backend->preloadMusic(fullPath);
}

void AudioEngine::setEffectsVolume(float volume) {
  // NaN would pass through std::clamp, as its comparisons are all false, so it becomes 0. 1.5
  // gives 1.
  m_effectsVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  m_backend->setEffectsVolume(m_effectsVolume);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  m_musicVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  m_backend->setMusicVolume(m_musicVolume);
}

}  // namespace eng
