#pragma once

// Writer and readable source form of the vertex file of a zvh clip image ("ZVClip" + n beside
// "Clip" + n + ".png"): per block the image width and height, the vertices (x, y in image pixels,
// origin bottom-left, y up), the triangle indices and the smooth-sampling flag, big-endian signed
// 16-bit.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/MeshFile.h"

namespace pf::formats {

// False (with `error` set) when a list is longer than 32767 entries.
bool EncodeMesh(const pf::formats::MeshFile& mesh, std::vector<uint8_t>& bytes, std::string& error);
bool WriteMeshFile(const std::string& path, const pf::formats::MeshFile& mesh, std::string* error = nullptr);

// The whole image as two triangles: (0,0) (W,0) (W,H) (0,H).
pf::formats::MeshBlock RectangleMesh(int16_t width, int16_t height, bool smooth = true);

// Source form ('#' starts a comment):
//   image 256 128          starts a block: the image's width and height in pixels
//   vertex 12 0            one vertex
//   triangle 0 1 2         three indices (vertex numbers count from the first block's first vertex)
//   index 5                one raw index
//   rect                   the block's whole image as four vertices and two triangles
//   smooth                 smooth (linear) sampling; "smooth 0" or no line: sharp sampling
// Indices must name vertices given in the file, and a block with vertices needs a non-zero size.
bool ParseMeshText(const std::string& text, pf::formats::MeshFile& mesh, std::string& error);
std::string FormatMeshText(const pf::formats::MeshFile& mesh);

}  // namespace pf::formats
