/*
 * Draws a set of characters into one atlas image with cairo and writes the result as a folder of
 * three files. BakeFont goes over one list of cells twice: the first pass measures each character
 * and gives it a place, the second draws at those places once the atlas height is known.
 * WriteFontFolder then takes the filled BakedFont and stores its pixels as a PNG beside the glyph
 * table. Both report failure as false with a message in `error`.
 */
#include "tools/zvhc/FontBaker.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "formats/AtomicFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/FontWriter.h"
#include "formats/Utf8.h"

namespace pf::zvhtools {

namespace {

// Red sits in the top byte and alpha in the lowest, so 0x00000080 is black at 128/255, about half
// opaque.
void SetColour(cairo_t* cr, uint32_t rgba) {
  cairo_set_source_rgba(cr, ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
                        ((rgba >> 8) & 0xFF) / 255.0, (rgba & 0xFF) / 255.0);
}

void AddStop(cairo_pattern_t* p, double at, uint32_t rgba) {
  cairo_pattern_add_color_stop_rgba(p, at, ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
                                    ((rgba >> 8) & 0xFF) / 255.0, (rgba & 0xFF) / 255.0);
}

// The font face to draw with; owns what it opened.
class Face {
 public:
  // Released in reverse order of opening: the cairo face draws through the FreeType face, which
  // belongs to the library. Each handle is tested because Open may have stopped half way, and the
  // toy face uses no FreeType handle here.
  ~Face() {
    if (face_) cairo_font_face_destroy(face_);
    if (ftFace_) FT_Done_Face(ftFace_);
    if (library_) FT_Done_FreeType(library_);
  }
  // Call once per object, since a second call would overwrite handles without releasing them. With
  // a font file, `family` and `bold` have no effect.
  bool Open(const FontBakeOptions& o, std::string& error) {
    if (o.fontFile.empty()) {
      face_ = cairo_toy_font_face_create(o.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                         o.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    } else {
      // The library has to exist before a face can be opened from it, so the order of the two
      // tests matters. Index 0 takes the first face in the file.
      if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, o.fontFile.c_str(), 0, &ftFace_) != 0) {
        error = "cannot open font " + o.fontFile;
        return false;
      }
      face_ = cairo_ft_font_face_create_for_ft_face(ftFace_, 0);
    }
    // cairo returns an object in an error state instead of null, so only the status tells whether
    // the face was created.
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
      error = "font face unusable";
      return false;
    }
    return true;
  }
  cairo_font_face_t* get() const { return face_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face ftFace_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
};

// `text` holds the UTF-8 bytes cairo draws, `code` the number stored in the glyph table. The
// height is missing because all cells share one.
struct Cell {
  std::string text;
  int32_t code = 0;
  int x = 0, y = 0, width = 0;
};

}  // namespace

// "#ff8000" gives 0xFF8000FF. `rgba` is left alone when the text is rejected.
bool ParseColour(const std::string& text, uint32_t& rgba) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  uint32_t value = 0;
  for (const char c : hex) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  // Six digits are shifted up to make room for an opaque alpha; eight digits already fill all 32
  // bits.
  rgba = hex.size() == 6 ? (value << 8) | 0xFF : value;
  return true;
}

bool BakeFont(const FontBakeOptions& o, BakedFont& out, std::string& error) {
  // Glyphs and pixels are added only after the last check, so a failed call leaves `out` empty.
  out = BakedFont{};
  // The labels advance by the cell's width, so a cell can never be narrower than what it draws.
  if (o.size <= 0 || o.size > 512 || o.atlasWidth < 16 || o.atlasWidth > 4096 || o.outlineWidth < 0 ||
      o.tracking < 0) {
    error = "size, atlas width, outline width or tracking out of range";
    return false;
  }
  // The characters, each once, the space first.
  std::vector<Cell> cells;
  cells.push_back({" ", 32});
  // There is no increment: DecodeUtf8 moves `pos` past the character, and `start` remembers where
  // its bytes began.
  for (size_t pos = 0; pos < o.characters.size();) {
    const size_t start = pos;
    const int32_t code = formats::DecodeUtf8(o.characters, pos);
    if (code < 0) {
      error = "the characters are not valid UTF-8";
      return false;
    }
    // The code is later cast to int16_t, whose largest value is 0x7FFF.
    if (code > 0x7FFF) {
      error = "character U+" + std::to_string(code) + " is beyond what the glyph table can store";
      return false;
    }
    // Line breaks get no cell, and a space in the input is dropped here because the list already
    // starts with one. "AAB" yields space, A, B.
    if (code == '\n' ||
        std::any_of(cells.begin(), cells.end(), [&](const Cell& c) { return c.code == code; }))
      continue;
    cells.push_back({o.characters.substr(start, pos - start), code});
  }

  Face face;
  if (!face.Open(o, error)) return false;
  // Measuring needs a cairo context but draws nothing, so one pixel is enough while the atlas
  // height is still unknown.
  cairo_surface_t* measureSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* measure = cairo_create(measureSurface);
  cairo_set_font_face(measure, face.get());
  cairo_set_font_size(measure, o.size);
  cairo_font_extents_t fe;
  cairo_font_extents(measure, &fe);
  const int pad = static_cast<int>(std::ceil(o.outlineWidth));
  const int shadow = static_cast<int>(std::ceil(o.shadowOffset));
  // The outline needs room on both sides, the shadow only below. Ascent plus descent 55, outline
  // 1.5 and shadow 2 give 55 + 2 * 2 + 2 = 61.
  const int cellHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad + shadow;
  int x = 0, y = 0;
  for (Cell& c : cells) {
    cairo_text_extents_t te;
    cairo_text_extents(measure, c.text.c_str(), &te);
    c.width = static_cast<int>(std::ceil(te.x_advance)) + 2 * pad + shadow + o.tracking;
    // A character with no advance would otherwise get an empty cell.
    if (c.width < 1) c.width = 1;
    if (c.width > o.atlasWidth) {
      error = "a glyph is wider than the atlas";
      cairo_destroy(measure);
      cairo_surface_destroy(measureSurface);
      return false;
    }
    // With an atlas of 512, x = 490 and a width of 34 reach 524, so the cell opens a new row. A
    // cell at x = 0 cannot wrap, as wider ones were rejected above.
    if (x + c.width > o.atlasWidth) {
      x = 0;
      y += cellHeight + 1;
    }
    c.x = x;
    c.y = y;
    x += c.width + 1;  // a free column keeps smooth sampling from bleeding between glyphs
  }
  cairo_destroy(measure);
  cairo_surface_destroy(measureSurface);
  const int used = y + cellHeight;
  // The height is the first power of two, from 16 up, that holds all rows: 300 used pixels give
  // 512.
  int height = 16;
  while (height < used) height *= 2;
  if (height > 4096 || cellHeight > 32767) {
    error = "the atlas would be taller than 4096 pixels";
    return false;
  }

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.atlasWidth, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, face.get());
  cairo_set_font_size(cr, o.size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Cell& c : cells) {
    const double penX = c.x + pad;
    // Uses the font's ascent, not the glyph's own, so that all cells of a row share one baseline.
    const double baseline = c.y + pad + fe.ascent;
    // The shadow comes first so that the glyph is painted over it. It is stroked as well, to match
    // the outlined shape.
    if (o.shadowOffset > 0) {
      cairo_new_path(cr);
      cairo_move_to(cr, penX + o.shadowOffset, baseline + o.shadowOffset);
      cairo_text_path(cr, c.text.c_str());
      SetColour(cr, o.shadow);
      if (o.outlineWidth > 0) {
        cairo_set_line_width(cr, 2 * o.outlineWidth);
        cairo_stroke_preserve(cr);
      }
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, penX, baseline);
    cairo_text_path(cr, c.text.c_str());
    if (o.outlineWidth > 0) {
      SetColour(cr, o.outline);
      // A stroke is centred on the edge, so it is twice as wide as the visible outline; the fill
      // afterwards paints over the inner half.
      cairo_set_line_width(cr, 2 * o.outlineWidth);
      // Preserve keeps the path alive for the fill below.
      cairo_stroke_preserve(cr);
    }
    // Runs from the ascent line to the baseline, so equal heights have equal colours in every
    // glyph. Parts below the baseline take `fillBottom`.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, baseline - fe.ascent, 0, baseline);
    AddStop(gradient, 0, o.fillTop);
    AddStop(gradient, 1, o.fillBottom);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    out.glyphs.glyphs.push_back({static_cast<int16_t>(c.code), static_cast<int16_t>(c.x),
                                 static_cast<int16_t>(c.y), static_cast<int16_t>(c.width),
                                 static_cast<int16_t>(cellHeight)});
  }
  // Pending drawing must reach the pixels before they are read directly.
  cairo_surface_flush(surface);
  out.width = o.atlasWidth;
  out.height = height;
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  out.argb.resize(static_cast<size_t>(o.atlasWidth) * static_cast<size_t>(height) * 4);
  // cairo may pad its rows, while `argb` is packed at width * 4 bytes, hence the copy row by row.
  for (int row = 0; row < height; ++row) {
    std::memcpy(&out.argb[static_cast<size_t>(row) * static_cast<size_t>(o.atlasWidth) * 4],
                data + row * stride, static_cast<size_t>(o.atlasWidth) * 4);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return true;
}

bool WriteFontFolder(const std::string& folder, const BakedFont& font, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder;
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, font.width, font.height);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int row = 0; row < font.height; ++row) {
    std::memcpy(data + row * stride,
                &font.argb[static_cast<size_t>(row) * static_cast<size_t>(font.width) * 4],
                static_cast<size_t>(font.width) * 4);
  }
  // Tells cairo that the pixels were changed without its drawing calls.
  cairo_surface_mark_dirty(surface);
  std::string png;
  // Captures nothing, so it converts to the plain function pointer cairo expects; the string
  // travels through `closure`.
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  const bool encoded = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!encoded) {
    error = "cannot encode " + folder + "/ZVFont.png";
    return false;
  }
  // Stops at the first failure; files written before it stay in the folder.
  return formats::WriteFileAtomically(folder + "/ZVFont.png", png, &error) &&
         formats::WriteFontFile(folder + "/ZVFont", font.glyphs, &error) &&
         formats::WriteFileAtomically(folder + "/ZVFont.zvfont", formats::FormatFontText(font.glyphs),
                                      &error);
}

}  // namespace pf::zvhtools
