/*
 * Reads mesh blocks one after another from a big-endian stream into a MeshFile, then checks the
 * indices against the vertices of all blocks together. Each count is tested against the bytes left
 * before its list is read, and a failure at any step leaves the block list empty. The byte variant
 * copies its input and runs the same decoder.
 */
#include "formats/MeshFile.h"

#include "formats/FileCursor.h"
#include "formats/ZVMemoryStream.h"

namespace pf::formats {

bool DecodeMeshFile(unsigned char* buffer, uint32_t size, MeshFile& out, std::string& error) {
  out.blocks.clear();
  ZVHMemoryStream stream(buffer, size);
  FileCursor<ZVHMemoryStream> in(stream);
  size_t vertexTotal = 0;
  auto fail = [&](const std::string& reason) {
    error = in.Where(reason);
    out.blocks.clear();
    return false;
  };
  while (!in.AtEnd()) {
    MeshBlock block;
    block.width = in.S16();
    block.height = in.S16();
    const int vertexCount = in.S16();
    if (in.Overrun()) return fail("mesh header cut short");
    if (!in.Fits(vertexCount, 4))
      return fail("vertex count " + std::to_string(vertexCount) + " runs past the end");
    // Only a block with vertices needs a size; 0 by 0 without vertices passes.
    if (vertexCount > 0 && (block.width == 0 || block.height == 0)) return fail("zero image size");
    for (int i = 0; i < vertexCount; ++i) {
      MeshPoint p;
      p.x = in.S16();
      p.y = in.S16();
      block.vertices.push_back(p);
    }
    vertexTotal += block.vertices.size();
    const int indexCount = in.S16();
    if (in.Overrun()) return fail("index count cut short");
    if (!in.Fits(indexCount, 2))
      return fail("index count " + std::to_string(indexCount) + " runs past the end");
    for (int i = 0; i < indexCount; ++i) block.indices.push_back(in.S16());
    block.smooth = in.S16();
    if (in.Overrun()) return fail("mesh block cut short");
    out.blocks.push_back(std::move(block));
  }
  // Indices may name vertices of any block, so they are checked once the whole list is known.
  for (const MeshBlock& block : out.blocks) {
    for (int16_t index : block.indices) {
      // Only the low byte selects a vertex: 300 (0x012C) names vertex 44 and -1 names vertex 255.
      // The block keeps the value as stored.
      const unsigned low = static_cast<uint8_t>(index);
      if (low >= vertexTotal) {
        error = "index " + std::to_string(low) + " names a missing vertex (" + std::to_string(vertexTotal) +
                " vertices)";
        out.blocks.clear();
        return false;
      }
    }
  }
  return true;
}

bool DecodeMeshBytes(const uint8_t* data, size_t size, MeshFile& out, std::string& error) {
  // DecodeMeshFile takes over the buffer it is given, so it gets a copy and the caller keeps its
  // data.
  return DecodeMeshFile(StreamCopy(data, size), static_cast<uint32_t>(size), out, error);
}

}  // namespace pf::formats
