#pragma once

// A bitmap font folder: the image "ZVFont.png" and the glyph table "ZVFont" mapping character
// codes to rectangles of that image (in pixels). Whoever creates one owns it (GameEngine holds the
// game's three for the whole run); labels only point at it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/textures/Texture2D.h"

namespace pf::formats {
struct FontGlyphFile;
}

class ZVFont {
 public:
  // Never fails: a missing glyph file gives an empty map, an inconsistent one an empty map and a
  // log line; a missing image gives no texture.
  static std::unique_ptr<ZVFont> create(const std::string& path);
  // A font of already decoded glyph records over a given texture (tools and tests).
  static std::unique_ptr<ZVFont> createWithGlyphs(const pf::formats::FontGlyphFile& file,
                                                  eng::Texture2D* texture);
  ~ZVFont() = default;
  ZVFont(const ZVFont&) = delete;
  ZVFont& operator=(const ZVFont&) = delete;

  eng::Texture2D* getfontTexture() const { return m_texture.get(); }
  const std::map<uint32_t, eng::Rect>& getGlyphs() const { return m_glyphs; }
  // The rectangle of a code; a code the map lacks is entered with the zero rectangle.
  const eng::Rect& glyphRect(uint32_t code) { return m_glyphs[code]; }

 private:
  ZVFont() = default;
  void load(const std::string& path);
  void addGlyphs(const pf::formats::FontGlyphFile& file);

  std::map<uint32_t, eng::Rect> m_glyphs;
  eng::RefPtr<eng::Texture2D> m_texture;
};
