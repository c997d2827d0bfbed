#pragma once

// Bakes a bitmap font folder ("ZVFont.png" and its glyph table "ZVFont") from a TrueType font:
// every character in its own cell of the line's full height, drawn with a top-to-bottom gradient
// fill, an outline and a drop shadow, so that the labels' layout (advance = cell width, line
// height = the space's cell height) puts every glyph on one baseline.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/FontFile.h"

namespace pf::zvhtools {

struct FontBakeOptions {
  std::string fontFile;  // a .ttf/.otf file; empty: `family` through fontconfig
  std::string family = "Liberation Sans";
  bool bold = true;
  double size = 48.0;             // pixels per em
  std::string characters;         // UTF-8; the space is always added
  uint32_t fillTop = 0xFFFFFFFF;  // RRGGBBAA
  uint32_t fillBottom = 0xFFFFFFFF;
  uint32_t outline = 0x000000FF;
  double outlineWidth = 0.0;  // pixels on each side of the glyph's edge
  uint32_t shadow = 0x00000080;
  double shadowOffset = 0.0;  // pixels down and to the right; 0: no shadow
  int tracking = 0;           // extra pixels (0 or more) added to every cell's width
  int atlasWidth = 512;
};

struct BakedFont {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> argb;  // cairo's premultiplied ARGB32, rows top to bottom
  pf::formats::FontGlyphFile glyphs;
};

bool BakeFont(const FontBakeOptions& options, BakedFont& out, std::string& error);
// Writes folder/ZVFont.png, folder/ZVFont and folder/ZVFont.zvfont (the glyph table's source form).
bool WriteFontFolder(const std::string& folder, const BakedFont& font, std::string& error);

// "RRGGBB" or "RRGGBBAA" (a leading '#' is allowed).
bool ParseColour(const std::string& text, uint32_t& rgba);

}  // namespace pf::zvhtools
