#include "engine/textures/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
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
  if (!image.initWithFile(key)) {
    log("TextureCache: cannot load %s", path.c_str());
    return nullptr;
  }
  auto* texture = new Texture2D();
  if (!texture->initWithImage(image, key)) {
    texture->release();
    log("TextureCache: cannot load %s", path.c_str());
    return nullptr;
  }
  m_textures[key] = texture;
  texture->release();  // the cache's RefPtr holds the only reference
  return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
  auto it = m_textures.find(keyFor(path));
  return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
    if (it->second.get() == texture) {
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
    if (t->getReferenceCount() == 1 && t->getPendingAutoreleases() == 0) {
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  m_textures.clear();
}

void TextureCache::reloadAllTextures() {
  for (auto& [key, texture] : m_textures) texture->forgetGLTexture();
}

}  // namespace eng
