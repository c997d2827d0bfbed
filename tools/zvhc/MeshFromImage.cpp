/*
 * Turns the visible pixels of a picture into a convex polygon stored as a triangle fan.
 * MeshFromPng loads the file and reduces it to its alpha values; MeshFromPixels collects the outer
 * pixel corners of each row, wraps them in a hull, trims it to the vertex limit and emits the
 * triangles. Image rows run downwards, but mesh coordinates count y up from the bottom edge.
 */
#include "tools/zvhc/MeshFromImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace pf::zvhtools {

namespace {

// 64-bit coordinates keep the products in Cross from overflowing. The order by x, then y, is the
// one Hull's sweep depends on.
struct P {
  int64_t x, y;
  bool operator<(const P& o) const { return x < o.x || (x == o.x && y < o.y); }
  bool operator==(const P& o) const = default;
};

// Positive when o, a, b turn left, zero when they lie on one line; the magnitude is twice the
// triangle's area. (0,0), (2,0), (0,3) give 6 for an area of 3.
int64_t Cross(const P& o, const P& a, const P& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise hull without collinear points (monotone chain).
std::vector<P> Hull(std::vector<P> pts) {
  std::sort(pts.begin(), pts.end());
  // Neighbouring rows often share corners, since the bottom of one is the top of the next.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<P> h(2 * pts.size());
  size_t k = 0;
  // Lower chain, left to right: points that would make a right turn or a straight line are popped.
  for (const P& p : pts) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  // Upper chain, right to left. `t` protects the last point of the lower chain from being popped.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  return h;
}

}  // namespace

pf::formats::MeshBlock MeshFromPixels(const uint8_t* argb, int width, int height, int threshold,
                                      int maxVertices, bool smooth) {
  pf::formats::MeshBlock block;
  block.width = static_cast<int16_t>(width);
  block.height = static_cast<int16_t>(height);
  block.smooth = smooth ? 1 : 0;
  maxVertices = std::clamp(maxVertices, 3, 255);
  std::vector<P> corners;
  for (int row = 0; row < height; ++row) {
    // Only the outermost visible pixels of a row matter; whatever lies between them is inside the
    // hull anyway.
    int left = -1, right = -1;
    for (int x = 0; x < width; ++x) {
      // ARGB32 in native (little-endian) order: B, G, R, A.
      const int alpha =
          argb[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
      if (alpha > threshold) {
        if (left < 0) left = x;
        right = x;
      }
    }
    if (left < 0) continue;
    // Pixels count as squares, not points: in a height of 10, row 0 spans y 10 to 9, and `right +
    // 1` is the far edge.
    const int top = height - row, bottom = height - row - 1;  // y up
    corners.push_back({left, top});
    corners.push_back({left, bottom});
    corners.push_back({right + 1, top});
    corners.push_back({right + 1, bottom});
  }
  std::vector<P> hull = Hull(corners);
  // Nothing was visible: the block keeps its size but has no triangles.
  if (hull.size() < 3) return block;
  // Removing a vertex changes its neighbours' triangles, so the areas are computed afresh each
  // round.
  while (static_cast<int>(hull.size()) > maxVertices) {
    size_t best = 0;
    int64_t bestArea = INT64_MAX;
    for (size_t i = 0; i < hull.size(); ++i) {
      const P& a = hull[(i + hull.size() - 1) % hull.size()];
      const P& b = hull[(i + 1) % hull.size()];
      const int64_t area = std::llabs(Cross(a, hull[i], b));
      if (area < bestArea) {
        bestArea = area;
        best = i;
      }
    }
    hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
  }
  for (const P& p : hull) block.vertices.push_back({static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)});
  // Every triangle starts at vertex 0: four vertices give 0,1,2 and 0,2,3.
  for (size_t i = 1; i + 1 < hull.size(); ++i) {
    block.indices.push_back(0);
    block.indices.push_back(static_cast<int16_t>(i));
    block.indices.push_back(static_cast<int16_t>(i + 1));
  }
  return block;
}

bool MeshFromPng(const std::string& path, int threshold, int maxVertices, bool smooth,
                 pf::formats::MeshBlock& out, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  // A failed load still returns a surface object, which has to be destroyed too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    error = "cannot read " + path + " as PNG";
    return false;
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  // Sizes and vertices are stored as int16_t, and a vertex can lie at the full width or height.
  if (width > 32767 || height > 32767) {
    cairo_surface_destroy(surface);
    error = path + " is too large for a mesh file";
    return false;
  }
  const int stride = cairo_image_surface_get_stride(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      uint8_t alpha = 255;
      // Only the alpha byte is filled in, as MeshFromPixels reads no other. A picture in another
      // format counts as opaque.
      if (format == CAIRO_FORMAT_ARGB32) alpha = data[row * stride + x * 4 + 3];
      pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
          alpha;
    }
  }
  cairo_surface_destroy(surface);
  out = MeshFromPixels(pixels.data(), width, height, threshold, maxVertices, smooth);
  return true;
}

}  // namespace pf::zvhtools
