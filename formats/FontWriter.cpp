/*
 * Turns a glyph table into the bytes of a font file, and into and out of editable text.
 * ParseFontText builds a FontGlyphFile from text, and WriteFontFile has EncodeFont make the bytes
 * of such a table before it hands them to WriteFileAtomically. FormatFontText goes the other way,
 * from table to text. The table is all that passes between these steps, and its glyph order is
 * kept in both directions.
 */
#include "formats/FontWriter.h"

#include "formats/BigEndianWriter.h"
#include "formats/Utf8.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

bool EncodeFont(const pf::formats::FontGlyphFile& font, std::vector<uint8_t>& bytes, std::string& error) {
  // The count is stored as a signed 16-bit number, in which 32768 would come out as -32768.
  if (font.glyphs.size() > 32767) {
    error = "a glyph table holds at most 32767 glyphs";
    return false;
  }
  BigEndianWriter out;
  out.PutShort(static_cast<int16_t>(font.glyphs.size()));
  for (const pf::formats::FontGlyph& g : font.glyphs) {
    out.PutShort(g.code);
    out.PutShort(g.x);
    out.PutShort(g.y);
    out.PutShort(g.width);
    out.PutShort(g.height);
  }
  bytes = out.Take();
  return true;
}

bool WriteFontFile(const std::string& path, const pf::formats::FontGlyphFile& font, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  // The path is touched only after encoding has succeeded. The reason goes to a local string first
  // because error may be null, while EncodeFont needs a string to write to.
  if (!EncodeFont(font, bytes, reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

namespace {

bool ParseCode(const SourceArg& arg, int32_t& code) {
  if (arg.quoted) {
    size_t pos = 0;
    const int32_t cp = DecodeUtf8(arg.value, pos);
    // The quoted text must be one whole character: for "AB" decoding stops at pos 1 while the size
    // is 2, so it is refused.
    if (cp < 0 || pos != arg.value.size()) return false;
    code = cp;
    return true;
  }
  int64_t value = 0;
  if (arg.value.size() > 2 && (arg.value[0] == 'U' || arg.value[0] == 'u') && arg.value[1] == '+') {
    // U+00E9 is passed on as 0x00E9 and gives 233.
    if (!ParseScaled("0x" + arg.value.substr(2), 1, value)) return false;
  } else if (!ParseScaled(arg.value, 1, value) || arg.value.find('.') != std::string::npos) {
    return false;
  }
  if (value > INT32_MAX || value < INT32_MIN) return false;
  code = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool ParseFontText(const std::string& text, pf::formats::FontGlyphFile& font, std::string& error) {
  font = pf::formats::FontGlyphFile{};
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  for (const SourceStatement& s : statements) {
    StatementReader r(s, error);
    if (s.keyword != "glyph" || s.block) return r.Fail("expected 'glyph <code> <x> <y> <width> <height>'");
    if (!r.Only({}, 5) || r.PositionalCount() != 5) return r.Fail("glyph needs a code and four numbers");
    int32_t code = 0;
    // A plain number is stored as given; a character must be one the labels can look up.
    const bool plainNumber =
        !s.args[0].quoted && s.args[0].value.rfind("U+", 0) != 0 && s.args[0].value.rfind("u+", 0) != 0;
    // Plain numbers may go down to -32768, which lets the text of a table with negative codes be
    // parsed again.
    if (!ParseCode(s.args[0], code) || code > 0x7FFF || code < (plainNumber ? INT16_MIN : 0)) {
      return r.Fail("'" + s.args[0].value + "' is not a character code up to 0x7FFF");
    }
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (!r.Int(1, INT16_MIN, INT16_MAX, x) || !r.Int(2, INT16_MIN, INT16_MAX, y) ||
        !r.Int(3, INT16_MIN, INT16_MAX, w) || !r.Int(4, INT16_MIN, INT16_MAX, h)) {
      return false;
    }
    font.glyphs.push_back({static_cast<int16_t>(code), static_cast<int16_t>(x), static_cast<int16_t>(y),
                           static_cast<int16_t>(w), static_cast<int16_t>(h)});
  }
  return true;
}

std::string FormatFontText(const pf::formats::FontGlyphFile& font) {
  std::string out = "# glyph <character or code> <x> <y> <width> <height>, in image pixels\n";
  for (const pf::formats::FontGlyph& g : font.glyphs) {
    const int code = g.code;
    std::string name;
    // Printable ASCII is quoted, digits included: code 53 becomes "5" in quotes, because a bare 5
    // would be parsed as code 5. A space and codes outside this range are written as decimal
    // numbers.
    if (code > 32 && code < 0x7F) {
      name = Quote(std::string(1, static_cast<char>(code)));
    } else {
      name = std::to_string(code);
    }
    out += "glyph " + name + " " + std::to_string(g.x) + " " + std::to_string(g.y) + " " +
           std::to_string(g.width) + " " + std::to_string(g.height) + "\n";
  }
  return out;
}

}  // namespace pf::formats
