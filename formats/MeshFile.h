#pragma once

// The vertex file of a clip image ("ZVClip" + n): blocks of image width and height, a vertex list
// (x, y), an index list and the smooth flag, all big-endian signed 16-bit, until the end of the data.
// Several blocks append to the same lists; the last block's flag wins.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::formats {

struct MeshPoint {
  int16_t x = 0;
  int16_t y = 0;
  bool operator==(const MeshPoint&) const = default;
};

struct MeshBlock {
  int16_t width = 0;  // image size the texture coordinates are taken against
  int16_t height = 0;
  std::vector<MeshPoint> vertices;
  std::vector<int16_t> indices;  // stored by the game as their low 8 bits
  int16_t smooth = 0;

  bool operator==(const MeshBlock&) const = default;
};

struct MeshFile {
  std::vector<MeshBlock> blocks;
};

// Takes ownership of a malloc() buffer. Refused (false, `error` set) when the data is cut short, a
// block with vertices has a zero image width or height, or an index (low 8 bits) names a vertex
// that the file does not have.
bool DecodeMeshFile(unsigned char* buffer, uint32_t size, MeshFile& out, std::string& error);
bool DecodeMeshBytes(const uint8_t* data, size_t size, MeshFile& out, std::string& error);

}  // namespace pf::formats
