#pragma once

// The clip outline file ("ZVClip" + k): records of the clip picture's size, its outline
// vertices in picture pixels (origin bottom-left, y up) and the triangle index list of
// its mesh, all big-endian signed 16-bit. As long as data remains, one record follows
// another. The records, the decoder the game uses, the encoder the tools use and the
// readable text form are defined here once, and both directions apply the same checks
// (`ValidateClipOutline`): a file the encoder writes is a file the decoder accepts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/VertexRecord.h"

namespace pf::formats {

class ZVMemoryStream;

struct ClipPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// One outline record. A file normally holds one; the decoder appends later ones.
struct ClipOutlineSource {
  int16_t width = 0;  // picture pixels
  int16_t height = 0;
  std::vector<ClipPoint> vertices;
  std::vector<int16_t> indices;  // three per triangle; the decoder keeps the low 8 bits
};

// The outline as the game draws it: every record's vertices and indices appended to the
// same lists (indices are not offset), each vertex with colour opaque white and texture
// coordinate (x / W, 1 - y / H), each index its low 8 bits.
struct ClipOutlineData {
  VertexRecordList vertices;
  std::vector<uint8_t> indices;
};

// What both directions require: every picture size at least 1 × 1 pixel, no list longer
// than a 16-bit count can say, and every index (its low 8 bits) inside the vertex list the
// records make together. False with `reason` set otherwise.
bool ValidateClipOutline(const std::vector<ClipOutlineSource>& records, std::string& reason);

// Decodes every record of a whole file. A file that is cut short, holds a negative count or
// a count running past its end, or fails `ValidateClipOutline` is refused: false, `reason`
// set, the output left empty. An empty file is an empty outline.
bool DecodeClipOutlineRecords(ZVMemoryStream& stream, std::vector<ClipOutlineSource>& records,
                              std::string& reason);
bool DecodeClipOutline(ZVMemoryStream& stream, ClipOutlineData& outline, std::string& reason);
// The same over a caller's buffer (copied; the caller keeps its own).
bool DecodeClipOutline(const unsigned char* data, size_t size, ClipOutlineData& outline, std::string& reason);

// The mesh of valid records.
ClipOutlineData ClipOutlineMesh(const std::vector<ClipOutlineSource>& records);

// The file bytes; false (with `error` set) for records `ValidateClipOutline` refuses.
bool EncodeClipOutline(const std::vector<ClipOutlineSource>& records, std::vector<uint8_t>& bytes,
                       std::string& error);
// Encodes and writes atomically; the error names the path.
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
