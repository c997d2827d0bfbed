#pragma once

// The glyph table of a bitmap font folder ("ZVFont"): blocks of a glyph count and that many
// records (code, x, y, width, height), all big-endian signed 16-bit, until the end of the data.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct FontGlyph {
  int16_t code = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;

  bool operator==(const FontGlyph&) const = default;
};

// Every glyph record in file order (later duplicates of a code win when the map is built).
struct FontGlyphFile {
  std::vector<FontGlyph> glyphs;
};

// Takes ownership of a malloc() buffer, as the file utilities hand it out. False with `error` set
// when a block promises more glyphs than the data holds; `out` is then empty.
bool DecodeFontGlyphFile(unsigned char* buffer, uint32_t size, FontGlyphFile& out, std::string& error);
// Same, on a copy of caller-owned bytes.
bool DecodeFontGlyphBytes(const uint8_t* data, size_t size, FontGlyphFile& out, std::string& error);

}  // namespace pf::formats
