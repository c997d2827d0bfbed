/*
 * Decodes glyph tables, each a count followed by its glyphs, until the data ends, adding them all
 * to one list. The byte overload copies its input first because the stream frees the buffer it is
 * given.
 */
#include "formats/FontFile.h"

#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

namespace {
// Five 16-bit fields of 2 bytes each; must match the reads in the glyph loop.
constexpr uint32_t kGlyphBytes = 10;
}

bool DecodeFontGlyphFile(unsigned char* buffer, uint32_t size, FontGlyphFile& out, std::string& error) {
  out.glyphs.clear();
  ZVMemoryStream stream(buffer, size);
  FileCursor<ZVMemoryStream> in(stream);
  while (!in.AtEnd()) {
    const int count = in.S16();
    // A read past the end returns 0, which looks like an empty table, so the overrun flag is
    // tested before the count is used.
    if (in.Overrun()) {
      error = in.Where("glyph count cut short");
      out.glyphs.clear();
      return false;
    }
    if (!in.Fits(count, kGlyphBytes)) {
      error = in.Where("glyph count " + std::to_string(count) + " runs past the end of the data");
      out.glyphs.clear();
      return false;
    }
    for (int i = 0; i < count; ++i) {
      FontGlyph glyph;
      glyph.code = in.S16();
      glyph.x = in.S16();
      glyph.y = in.S16();
      glyph.width = in.S16();
      glyph.height = in.S16();
      out.glyphs.push_back(glyph);
    }
  }
  return true;
}

bool DecodeFontGlyphBytes(const uint8_t* data, size_t size, FontGlyphFile& out, std::string& error) {
  return DecodeFontGlyphFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

}  // namespace pf::formats
