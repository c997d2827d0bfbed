/*
 * Converts between UTF-8 bytes and code points, one character per call. The decoder moves the
 * caller's position only on success, so after -1 it still marks the start of the bad sequence.
 */
#include "formats/Utf8.h"

namespace pf::formats {

int32_t DecodeUtf8(const std::string& text, size_t& pos) {
  if (pos >= text.size()) return -1;
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  int32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  if (pos + static_cast<size_t>(length) > text.size()) return -1;
  for (int i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
    if ((c & 0xC0) != 0x80) return -1;
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives
    // 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += static_cast<size_t>(length);
  return cp;
}

// The size of the code point picks one to four bytes, with the highest bits in the lead byte: 0xE9
// needs two and gives C3 A9.
std::string EncodeUtf8(int32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

}  // namespace pf::formats
