#include "engine/textures/TextureCache.h"

#include <fstream>
#include <iterator>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/textures/Image.h"

namespace eng {

TextureCache* TextureCache::getInstance() {
  static TextureCache instance;
  return &instance;
}

std::string TextureCache::keyFor(const std::string& path) const {
  return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
  std::string key = keyFor(path);
  if (key.empty()) return nullptr;  // refused by FileUtils, already logged
  if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
  Image image;
  bool decoded = false;
  if (auto pending = m_pending.find(key); pending != m_pending.end()) {
    std::unique_ptr<Image> early = pending->second.get();
    m_pending.erase(pending);
    if (early) {
      image = std::move(*early);
      decoded = true;
    }
  }
  const bool sizeOnly = !m_decodeWithoutContext && !gl::hasContext();
  if (!decoded && !(sizeOnly ? image.initWithFileSize(key) : image.initWithFile(key))) {
    logWarning("TextureCache: cannot load %s", path.c_str());
    return nullptr;
  }
  auto* texture = new Texture2D();
  if (!texture->initWithImage(image, key)) {
    texture->release();
    logWarning("TextureCache: cannot load %s", path.c_str());
    return nullptr;
  }
  m_textures[key] = texture;
  texture->release();  // the cache's RefPtr holds the only reference
  return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: each picture is decoded when it is first asked for.
  (void)paths;
  return;
#endif
  for (const std::string& path : paths) {
    std::string key = keyFor(path);
    if (key.empty() || m_textures.count(key) != 0 || m_pending.count(key) != 0) continue;
    if (!m_decodeWithoutContext && !gl::hasContext()) continue;  // nothing to decode ahead
    // The worker reads the file itself (no FileUtils, no log lines off the main thread) and
    // decodes only what looks like a PNG; anything else is left to addImage, which reports it.
    m_pending[key] = std::async(std::launch::async, [key]() -> std::unique_ptr<Image> {
      std::ifstream in(key, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      static const char kSignature[] = "\x89PNG\r\n\x1a\n";
      if (!in.eof() || bytes.size() < 8 || bytes.compare(0, 8, kSignature, 8) != 0) return nullptr;
      auto image = std::make_unique<Image>();
      if (!image->initWithPngData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key))
        return nullptr;
      return image;
    });
  }
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
  // A plain lookup: a picture that is still only in m_pending is not waited for and gives null.
  auto it = m_textures.find(keyFor(path));
  return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
    if (it->second.get() == texture) {
      // Erasing invalidates the iterator, so the loop must not go on after it.
      m_textures.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& path) {
  m_textures.erase(keyFor(path));
}

void TextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    const Texture2D* t = it->second.get();
    // A count of 1 is the map's own reference. A texture with an autorelease still pending is left
    // for a later call.
    if (t->getReferenceCount() == 1 && t->getPendingAutoreleases() == 0) {
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  m_pending.clear();  // waits for decodes still running
  m_textures.clear();
}

void TextureCache::reloadAllTextures() {
  // The texture objects stay, so pointers to them remain valid across the context change.
  for (auto& [key, texture] : m_textures) texture->forgetGLTexture();
}

}  // namespace eng
