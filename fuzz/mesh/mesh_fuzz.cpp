// Mesh file decoder under arbitrary bytes. An accepted mesh can be drawn safely: every index names
// a vertex, every texture coordinate is finite; written again, it decodes to the same blocks.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/MeshFile.h"
#include "formats/MeshWriter.h"
#include "framework/ZVHMesh.h"

namespace {

// The message goes to stderr, which is unbuffered, so it is out before abort ends the process.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "mesh decoder: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::MeshFile file;
  std::string error;
  if (!pf::formats::DecodeMeshBytes(data, size, file, error)) {
    Check(!error.empty(), "refusal without a reason");
    Check(file.blocks.empty(), "refusal left blocks");
    return 0;
  }
  // The index and coordinate checks run on the built mesh, where all blocks have become one vertex
  // list and one index list.
  const pf::formats::Mesh mesh = pf::formats::BuildMesh(file);
  // An index equal to the vertex count already fails: with 4 vertices, 3 is the highest allowed.
  for (const uint8_t i : mesh.indices) Check(i < mesh.vertices.size(), "index names a missing vertex");
  // isfinite is false for NaN as well as for both infinities.
  for (const auto& v : mesh.vertices) Check(std::isfinite(v.u) && std::isfinite(v.v), "texture coordinate");
  std::vector<uint8_t> bytes;
  Check(pf::formats::EncodeMesh(file, bytes, error), "accepted mesh cannot be written");
  pf::formats::MeshFile again;
  Check(pf::formats::DecodeMeshBytes(bytes.data(), bytes.size(), again, error), "written mesh refused");
  Check(again.blocks == file.blocks, "written mesh differs");
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  const std::string base = std::string(dir) + "/";
  pf::formats::MeshFile rect;
  rect.blocks.push_back(pf::formats::RectangleMesh(128, 64));
  pf::formats::WriteMeshFile(base + "rect", rect);
  pf::formats::MeshFile fan;
  pf::formats::MeshBlock block;
  block.width = 100;
  block.height = 100;
  // Vertex 0 is the centre of the fan; the loop adds twelve rim points 30 degrees apart. The cast
  // cuts off fractions: i = 1 gives (88.97, 72.5), stored as (88, 72). A radius of 45 keeps the
  // points within the 100 by 100 block.
  block.vertices.push_back({50, 50});
  for (int i = 0; i < 12; ++i) {
    const double a = i * 3.14159265358979 / 6;
    block.vertices.push_back(
        {static_cast<int16_t>(50 + 45 * std::cos(a)), static_cast<int16_t>(50 + 45 * std::sin(a))});
  }
  for (int i = 0; i < 12; ++i) {
    block.indices.push_back(0);
    block.indices.push_back(static_cast<int16_t>(1 + i));
    // The modulo closes the fan: i = 0 gives triangle 0, 1, 2 and i = 11 gives 0, 12, 1.
    block.indices.push_back(static_cast<int16_t>(1 + (i + 1) % 12));
  }
  fan.blocks.push_back(block);
  // With a second block, BuildMesh has to combine blocks, which the rect seed does not ask of it.
  fan.blocks.push_back(pf::formats::RectangleMesh(10, 10, false));
  pf::formats::WriteMeshFile(base + "fan_two_blocks", fan);
}
