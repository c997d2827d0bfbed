#pragma once

// Writer and readable source form of a bitmap font's glyph table ("ZVFont", beside "ZVFont.png" in
// the font folder): one block of the glyph count and the glyph records (code, x, y, width, height
// in image pixels), big-endian signed 16-bit.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/FontFile.h"

namespace pf::formats {

// False (with `error` set) for more than 32767 glyphs.
bool EncodeFont(const pf::formats::FontGlyphFile& font, std::vector<uint8_t>& bytes, std::string& error);
bool WriteFontFile(const std::string& path, const pf::formats::FontGlyphFile& font,
                   std::string* error = nullptr);

// Source form, one glyph a line ('#' starts a comment):
//   glyph "A" 0 0 28 40        the character as quoted UTF-8 text,
//   glyph 32 120 0 14 40       or its code as a number,
//   glyph U+00E9 ...           or as U+ and hex digits.
// Characters above U+7FFF are refused: the file stores codes as signed 16-bit numbers, and the
// labels, which look characters up by their unsigned code, would never find them.
bool ParseFontText(const std::string& text, pf::formats::FontGlyphFile& font, std::string& error);
std::string FormatFontText(const pf::formats::FontGlyphFile& font);

}  // namespace pf::formats
