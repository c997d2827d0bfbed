#pragma once

// Textures shared by full path: addImage() of the same file returns the same texture until nothing
// but the cache holds it and removeUnusedTextures() drops it.

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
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
  // Starts decoding pictures that are about to be asked for, each on a thread of its own, so that a
  // screen that loads several large pictures waits for the slowest instead of for all in turn. The
  // next addImage() of one of them takes its decoded pixels (or decodes it itself, with the usual
  // log line, when the early decode failed). Pictures already cached or pending are skipped.
  void prefetch(const std::vector<std::string>& paths);
  // Off: without a GL context a picture's file is read for its size only, and its pixels are
  // decoded when it is first uploaded (a context has appeared). For tools that never draw (the
  // level verifier); on by default, and a texture made before keeps its pixels.
  void setDecodeWithoutContext(bool decode) { m_decodeWithoutContext = decode; }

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
  std::map<std::string, std::future<std::unique_ptr<Image>>> m_pending;
  bool m_decodeWithoutContext = true;
};

}  // namespace eng
