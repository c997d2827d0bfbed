#pragma once

// A clip image's mesh from its picture: the convex hull of the pixels that are not transparent,
// as a triangle fan, so that the transparent border is never drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/MeshFile.h"

namespace pf::zvhtools {

// `argb`: premultiplied ARGB32 (cairo's layout), rows top to bottom. Pixels with alpha above
// `threshold` count. At most `maxVertices` (3 to 255) hull vertices are kept, dropping those whose
// removal cuts off the least area. An image without such pixels gives a block without triangles.
pf::formats::MeshBlock MeshFromPixels(const uint8_t* argb, int width, int height, int threshold,
                                      int maxVertices, bool smooth);
bool MeshFromPng(const std::string& path, int threshold, int maxVertices, bool smooth,
                 pf::formats::MeshBlock& out, std::string& error);

}  // namespace pf::zvhtools
