#pragma once

// Writer and readable text form of the clip outline file ("ZVClip" + k): the clip
// picture's size, its outline vertices in picture pixels (origin bottom-left, y up)
// and the triangle index list of its mesh, all big-endian signed 16-bit.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct ClipPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// One outline record. A file normally holds one; the reader appends later ones.
struct ClipOutlineSource {
  int16_t width = 0;  // picture pixels
  int16_t height = 0;
  std::vector<ClipPoint> vertices;
  std::vector<int16_t> indices;  // three per triangle; the reader keeps the low 8 bits
};

// False (with `error` set) when a list holds more than 32767 entries.
bool EncodeClipOutline(const std::vector<ClipOutlineSource>& records, std::vector<uint8_t>& bytes,
                       std::string& error);
bool WriteClipOutlineFile(const std::string& path, const std::vector<ClipOutlineSource>& records,
                          std::string* error = nullptr);

// Text form, one item per line; '#' starts a comment:
//   size <width> <height>      starts a record
//   vertex <x> <y>
//   indices <i> <i> ...        appended to the record's index list
bool ParseClipOutlineText(const std::string& text, std::vector<ClipOutlineSource>& records,
                          std::string& error);
std::string FormatClipOutlineText(const std::vector<ClipOutlineSource>& records);

}  // namespace pf::formats
