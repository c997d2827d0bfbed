#pragma once

// The mesh of a clip image as drawn, built from its vertex file.

#include <cstdint>
#include <vector>

#include "formats/MeshFile.h"
#include "formats/VertexRecord.h"

namespace pf::formats {

// Vertex records with white colour and u = x / W, v = 1 - y / H of their block; the indices' low
// 8 bits; the last block's smooth flag.
struct Mesh {
  VertexRecordList vertices;
  std::vector<uint8_t> indices;
  bool smooth = false;
};

Mesh BuildMesh(const MeshFile& file);

}  // namespace pf::formats
