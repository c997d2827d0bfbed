#pragma once

// Textures shared by full path: addImage() of the same file returns the same texture until nothing
// but the cache holds it and removeUnusedTextures() drops it.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"

namespace eng {

class TextureCache {
 public:
  static TextureCache* getInstance();

  // The texture for a file (looked up through FileUtils), decoded on first use. Null, with a log
  // line, when the file is missing or not a readable PNG. The cache keeps a reference; callers that
  // keep the texture retain it.
  Texture2D* addImage(const std::string& path);
  Texture2D* textureForKey(const std::string& path) const;

  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& path);
  // Drops every texture nobody but the cache references.
  void removeUnusedTextures();
  void removeAllTextures();
  // After the GL context was recreated: every texture uploads again on its next use.
  void reloadAllTextures();

  size_t getTextureCount() const { return m_textures.size(); }

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& path) const;

  std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace eng
