/*
 * Builds a map from character code to image rectangle, together with the texture those rectangles
 * refer to. Both factories end in addGlyphs; the one taking a path sets the texture before it
 * reads the glyph table, so a font whose table is absent or rejected still has its image.
 */
#include "framework/ZVFont.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"
#include "formats/FontFile.h"

std::unique_ptr<ZVFont> ZVFont::create(const std::string& path) {
  std::unique_ptr<ZVFont> font(new ZVFont());
  font->load(path);
  return font;
}

void ZVFont::load(const std::string& path) {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  const std::string folder = files->fullPathForFilename(path);
  m_texture = eng::TextureCache::getInstance()->addImage(folder + "/ZVFont.png");
  unsigned long size = 0;
  unsigned char* data = files->getFileData(folder + "/ZVFont", "rb", &size);
  if (data == nullptr) return;
  pf::formats::FontGlyphFile file;
  std::string error;
  if (!pf::formats::DecodeFontGlyphFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("font %s: glyph file rejected: %s", path.c_str(), error.c_str());
    return;
  }
  addGlyphs(file);
}

std::unique_ptr<ZVFont> ZVFont::createWithGlyphs(const pf::formats::FontGlyphFile& file,
                                                 eng::Texture2D* texture) {
  std::unique_ptr<ZVFont> font(new ZVFont());
  // The font keeps its own reference to the texture, so the caller need not hold one.
  font->m_texture = texture;
  font->addGlyphs(file);
  return font;
}

void ZVFont::addGlyphs(const pf::formats::FontGlyphFile& file) {
  for (const pf::formats::FontGlyph& g : file.glyphs) {
    // The 16-bit code is sign-extended; a later record of the same code wins.
    const auto code = static_cast<uint32_t>(static_cast<int32_t>(g.code));
    // Rectangles stay in image pixels here; the label divides them by the content scale factor
    // during layout.
    m_glyphs[code] = eng::Rect(g.x, g.y, g.width, g.height);
  }
}
