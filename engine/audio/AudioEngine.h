#pragma once

// Music and sound effects. The engine keeps the logical state (current track, paused, volumes) and
// hands the sound itself to a backend: silent by default (tests, --mute, no audio device), or the
// SDL2_mixer backend the desktop host installs. Paths are full paths from FileUtils; files are read
// through FileUtils, so only packaged data is played.

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Effects. playEffect returns a channel handle > 0, or 0 when the sound could not be played.
  virtual bool preloadEffect(const std::string& fullPath) = 0;
  virtual void unloadEffect(const std::string& fullPath) = 0;
  virtual int playEffect(const std::string& fullPath, bool loop) = 0;
  virtual void stopEffect(int handle) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;

  // Music: one track at a time.
  virtual bool preloadMusic(const std::string& fullPath) = 0;
  virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
};

// Plays nothing and accepts everything.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  bool preloadEffect(const std::string&) override { return true; }
  void unloadEffect(const std::string&) override {}
  int playEffect(const std::string&, bool) override { return ++m_lastHandle; }
  void stopEffect(int) override {}
  void stopAllEffects() override {}
  void setEffectsVolume(float) override {}
  bool preloadMusic(const std::string&) override { return true; }
  bool playMusic(const std::string&, bool) override { return true; }
  void pauseMusic() override {}
  void resumeMusic() override {}
  void stopMusic() override {}
  void setMusicVolume(float) override {}

 private:
  int m_lastHandle = 0;
};

// Opens the default audio device with SDL2_mixer; nullptr (and one log line) when there is none.
std::unique_ptr<AudioBackend> createSdlMixerBackend();

enum class AudioEvent { EffectPlayed, EffectsStopped, MusicStarted, MusicPaused, MusicResumed, MusicStopped };

class AudioEngine {
 public:
  static AudioEngine* getInstance();
  // Shuts the backend down and forgets all state; the engine stays usable (silent) afterwards.
  static void end();

  void setBackend(std::unique_ptr<AudioBackend> backend);  // nullptr = silent
  const char* getBackendName() const { return m_backend->name(); }

  int playEffect(const std::string& fullPath, bool loop = false);  // 0 when not played
  void stopEffect(int id);
  void stopAllEffects();
  void preloadEffect(const std::string& fullPath);
  void unloadEffect(const std::string& fullPath);

  void playBackgroundMusic(const std::string& fullPath, bool loop = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Stops the music; the decoded track stays loaded for the next play.
  void stopBackgroundMusic();
  void preloadBackgroundMusic(const std::string& fullPath);
  bool isBackgroundMusicPlaying() const { return m_musicPlaying && !m_musicPaused; }
  const std::string& getBackgroundMusicPath() const { return m_musicPath; }

  // Volumes in [0, 1]; values outside are clamped.
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return m_effectsVolume; }
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return m_musicVolume; }

  // Sees every play/stop request that reaches a backend (for tests of callers).
  void setObserver(std::function<void(AudioEvent, const std::string&)> observer) {
    m_observer = std::move(observer);
  }

 private:
  AudioEngine();
  bool checkFile(const std::string& fullPath);
  void notify(AudioEvent e, const std::string& path) {
    if (m_observer) m_observer(e, path);
  }

  std::unique_ptr<AudioBackend> m_backend;
  std::string m_musicPath;
  bool m_musicPlaying = false;
  bool m_musicPaused = false;
  float m_effectsVolume = 1.0f;
  float m_musicVolume = 1.0f;
  std::set<std::string> m_reportedMissing;
  std::function<void(AudioEvent, const std::string&)> m_observer;
};

}  // namespace eng
