#pragma once

// Decoding of the clip outline file ("ZVClip" + k) from memory, without files or GL:
// the picture's outline as vertex records plus the triangle index list of its mesh.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/VertexRecord.h"

class ZVMemoryStream;

struct ClipOutlineData {
  VertexRecordList vertices;
  std::vector<uint8_t> indices;
};

// Decodes every outline record of a whole file; later records are appended to the
// same lists (their indices are not offset). Each vertex gets colour opaque white and
// texture coordinate (x / W, 1 - y / H); each index keeps its low 8 bits.
// A file that is cut short, holds a negative count or a count running past its end,
// gives a picture size below 1 pixel, or has an index beyond the vertex list is
// refused: false, `reason` set, `outline` left empty. An empty file is an empty outline.
bool DecodeClipOutline(ZVMemoryStream& stream, ClipOutlineData& outline, std::string& reason);

// The same over a caller's buffer (copied; the caller keeps its own).
bool DecodeClipOutline(const unsigned char* data, size_t size, ClipOutlineData& outline, std::string& reason);
