/*
 * Flattens the blocks of a decoded vertex file into one vertex list and one index list, turning
 * pixel positions into texture coordinates.
 */
#include "framework/ZVHMesh.h"

namespace pf::formats {

Mesh BuildMesh(const MeshFile& file) {
  Mesh mesh;
  for (const MeshBlock& block : file.blocks) {
    const float w = block.width;
    const float h = block.height;
    for (const MeshPoint& p : block.vertices) {
      VertexRecord v;
      v.x = p.x;
      v.y = p.y;
      v.u = static_cast<float>(p.x) / w;
      // With h = 100, y = 25 gives v = 0.75.
      v.v = 1.0f - static_cast<float>(p.y) / h;
      mesh.vertices.push_back(v);
    }
    for (int16_t index : block.indices) mesh.indices.push_back(static_cast<uint8_t>(index));
    mesh.smooth = block.smooth != 0;
  }
  return mesh;
}

}  // namespace pf::formats
