// The desktop sound backend on SDL2_mixer. Files come through FileUtils (packaged data only).

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

// Also the size of m_channelIds, so a channel number below this can index that vector directly.
constexpr int kChannels = 16;

// Copies the buffer FileUtils hands over and frees the original. A failed read and an empty file
// both give an empty vector, which the loaders log as "no data".
std::vector<unsigned char> readAll(const std::string& path) {
  unsigned long size = 0;
  unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &size);
  std::vector<unsigned char> out;
  if (data) {
    out.assign(data, data + size);
    std::free(data);
  }
  return out;
}

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA writes its own diagnostics to stderr while SDL probes for a device: nine lines on a
// machine without a sound card. The backend says once what happened instead. SDL loads the
// library at run time, so the handler goes into the same copy through dlopen; without ALSA
// there is nothing to quieten.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void quietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  // RTLD_NOLOAD only finds a copy that is already in the process; the plain open below loads one
  // when there is none yet.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(ignoreAlsaError);
  }
  // Kept loaded: the handler must outlive every ALSA call SDL makes.
}
#else
void quietAlsa() {}
#endif

// Maps a volume in [0, 1] to the mixer's integer scale; adding 0.5 rounds to nearest. With
// MIX_MAX_VOLUME at 128, 0.7 gives 89.6 + 0.5 = 90.1, so 90.
int mixVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

class SdlMixerBackend : public AudioBackend {
 public:
  // Does nothing unless open() succeeded, because a failed open() has already undone its own
  // steps. Playback halts first, then chunks and music are freed while the mixer is still open,
  // and the device closes last.
  ~SdlMixerBackend() override {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    for (auto& [path, music] : m_music) Mix_FreeMusic(music.music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logError("AudioEngine: no audio device (%s); playing without sound", SDL_GetError());
      return false;
    }
    // A missing MP3 decoder is not fatal: effects and music in other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
      log("AudioEngine: no MP3 decoder: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      logError("AudioEngine: no audio device (%s); playing without sound", Mix_GetError());
      // m_open is still false here, so the destructor will not undo these two initialisations.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    m_channelIds.assign(kChannels, 0);
    m_open = true;
    log("AudioEngine: playing through SDL_mixer on \"%s\"", SDL_GetCurrentAudioDriver());
    return true;
  }

  const char* name() const override { return "sdl_mixer"; }

  bool preloadEffect(const std::string& fullPath) override { return chunk(fullPath) != nullptr; }

  void unloadEffect(const std::string& fullPath) override {
    auto it = m_chunks.find(fullPath);
    if (it == m_chunks.end()) return;
    // A chunk must not be freed while a channel plays it.
    for (int c = 0; c < kChannels; ++c) {
      // Mix_GetChunk also reports a chunk that has finished playing; halting such an idle channel
      // does no harm.
      if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
  }

  int playEffect(const std::string& fullPath, bool loop) override {
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return 0;
    // Channel -1 asks for the first free one. The last argument counts extra repeats: 0 plays
    // once, -1 loops until halted.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      log("AudioEngine: no free channel for %s", fullPath.c_str());
      return 0;
    }
    Mix_Volume(channel, mixVolume(m_effectsVolume));
    // The handle is a running number, not the channel, so a stale one cannot stop a later sound.
    // If handle 7 played on channel 3 and handle 20 now does, stopEffect(7) finds no match.
    m_channelIds[channel] = ++m_lastId;
    return m_lastId;
  }

  void stopEffect(int handle) override {
    for (int c = 0; c < kChannels; ++c) {
      if (m_channelIds[c] == handle) {
        Mix_HaltChannel(c);
        m_channelIds[c] = 0;
      }
    }
  }

  void stopAllEffects() override {
    Mix_HaltChannel(-1);
    m_channelIds.assign(kChannels, 0);
  }

  void setEffectsVolume(float volume) override {
    m_effectsVolume = volume;
    // Channel -1 applies the volume to every channel, so sounds already playing change too.
    Mix_Volume(-1, mixVolume(volume));
  }

  bool preloadMusic(const std::string& fullPath) override { return music(fullPath) != nullptr; }

  bool playMusic(const std::string& fullPath, bool loop) override {
    Mix_Music* m = music(fullPath);
    if (!m) return false;
    // Unlike the effect call, this argument counts plays, so 1 means once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
      logWarning("AudioEngine: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
      return false;
    }
    Mix_VolumeMusic(mixVolume(m_musicVolume));
    // Set only after a successful start and kept by stopMusic(), so music() does not evict the
    // track last started.
    m_current = m;
    return true;
  }

  void pauseMusic() override { Mix_PauseMusic(); }
  void resumeMusic() override { Mix_ResumeMusic(); }
  void stopMusic() override { Mix_HaltMusic(); }

  void setMusicVolume(float volume) override {
    m_musicVolume = volume;
    Mix_VolumeMusic(mixVolume(volume));
  }

 private:
  struct LoadedMusic {
    Mix_Music* music = nullptr;
    std::vector<unsigned char> data;  // SDL_mixer streams from it while the track exists
  };

  Mix_Chunk* chunk(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    std::vector<unsigned char> data = readAll(path);
    Mix_Chunk* c = nullptr;
    if (!data.empty()) {
      // The 1 makes SDL_mixer close the stream itself. The chunk holds its own decoded samples, so
      // the file bytes may go when this function returns.
      c = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    }
    if (!c) {
      logWarning("AudioEngine: cannot decode %s: %s", path.c_str(),
                 data.empty() ? "no data" : Mix_GetError());
      // Failures are not cached; the next request reads the file again.
      return nullptr;
    }
    m_chunks[path] = c;
    return c;
  }

  Mix_Music* music(const std::string& path) {
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second.music;
    LoadedMusic loaded;
    loaded.data = readAll(path);
    if (!loaded.data.empty()) {
      loaded.music =
          Mix_LoadMUS_RW(SDL_RWFromConstMem(loaded.data.data(), static_cast<int>(loaded.data.size())), 1);
    }
    if (!loaded.music) {
      logWarning("AudioEngine: cannot decode %s: %s", path.c_str(),
                 loaded.data.empty() ? "no data" : Mix_GetError());
      return nullptr;
    }
    // Keep only the last few tracks decoded; the game has four.
    if (m_music.size() >= 4) {
      // Runs only after the new track has loaded, so a failed load evicts nothing. It goes in path
      // order, skips the current track and drops one entry, which keeps the map at four. The music
      // is freed before erase destroys the bytes it streams from, and the loop must end there
      // because erase invalidates the iterator.
      for (auto drop = m_music.begin(); drop != m_music.end(); ++drop) {
        if (drop->second.music == m_current) continue;
        Mix_FreeMusic(drop->second.music);
        m_music.erase(drop);
        break;
      }
    }
    Mix_Music* m = loaded.music;
    // Moving the vector keeps its heap buffer at the same address, so the stream opened on it
    // stays valid; a copy would leave it pointing at freed memory.
    m_music.emplace(path, std::move(loaded));
    return m;
  }

  std::map<std::string, Mix_Chunk*> m_chunks;
  std::map<std::string, LoadedMusic> m_music;
  Mix_Music* m_current = nullptr;
  // Indexed by channel: the handle last started there, or 0 if none was or it was stopped.
  std::vector<int> m_channelIds;
  int m_lastId = 0;
  bool m_open = false;
  float m_effectsVolume = 1.f;
  float m_musicVolume = 1.f;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlMixerBackend() {
  auto backend = std::make_unique<SdlMixerBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace eng
