/*
 * Plain arithmetic behind textured polygons: mapping points to texture coordinates, listing border
 * edges, placing a stretched line picture along an edge, and measuring area. Nothing here keeps
 * state, and the functions don't depend on each other. Bad sizes and short lists give neutral
 * results instead of infinities or errors.
 */
#include "geometry/PolygonMath.h"

#include <cmath>

namespace pf {

Vector2dVector textureCoordinates(const Vector2dVector& points, float scaleX, float scaleY,
                                  float texturePixelsWide, float texturePixelsHigh, float contentScaleFactor,
                                  bool uprightTexture) {
  Vector2dVector coords;
  coords.reserve(points.size());
  if (scaleX == 0.0f || scaleY == 0.0f || texturePixelsWide <= 0.0f || texturePixelsHigh <= 0.0f) {
    // No picture to map (or a zero scale): every point samples the origin
    // rather than filling the arrays with infinities.
    coords.assign(points.size(), Vector2d(0.0f, uprightTexture ? 0.0f : 1.0f));
    return coords;
  }
  // The scale is per point, not per polygon, so equal positions give equal coordinates in every
  // piece. With scaleX 2, a 256 pixel wide texture and a content scale of 1, x = 256 gives u =
  // 0.5.
  const float su = 1.0f / scaleX / texturePixelsWide * contentScaleFactor;
  const float sv = 1.0f / scaleY / texturePixelsHigh * contentScaleFactor;
  for (const Vector2d& p : points) {
    float v = p.y * sv;
    if (!uprightTexture) v = 1.0f - v;
    coords.emplace_back(p.x * su, v);
  }
  return coords;
}

std::vector<std::pair<Vector2d, Vector2d>> borderSegments(const Vector2dVector& outline) {
  std::vector<std::pair<Vector2d, Vector2d>> segments;
  if (outline.size() < 2) return segments;
  segments.reserve(outline.size());
  for (size_t i = 0; i + 1 < outline.size(); ++i) segments.emplace_back(outline[i], outline[i + 1]);
  // The closing edge. Two points therefore give two segments, there and back.
  segments.emplace_back(outline.back(), outline.front());
  return segments;
}

LinePlacement lineSpritePlacement(const Vector2d& a, const Vector2d& b, float spriteContentWidth) {
  LinePlacement placement;
  placement.position = a;
  // The direction runs from b to a because the picture's right edge is pinned at a and its body
  // trails back to b.
  const float angle = std::atan2(a.y - b.y, a.x - b.x);
  const float dx = a.x - b.x, dy = a.y - b.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Only the length is stretched: a 10 unit edge with a 20 unit picture gives 0.5. Coinciding
  // points give 0.
  placement.scaleX = spriteContentWidth > 0.0f ? length / spriteContentWidth : 0.0f;
  // Negated because atan2 counts counter-clockwise and nodes rotate clockwise: a straight above b
  // gives -90.
  placement.rotationDegrees = -angle * 180.0f / static_cast<float>(M_PI);
  return placement;
}

// Shoelace formula as the sum of x times (next y - previous y). The first and last points wrap
// round, so they are added after the loop. The square (0,0), (2,0), (2,2), (0,2) sums to 8, giving
// 4. The absolute value makes the winding irrelevant.
double calcArea(const Vector2dVector& points) {
  const size_t n = points.size();
  if (n < 3) return 0.0;
  double sum = 0.0;
  for (size_t i = 1; i + 1 < n; ++i) {
    const float dy = points[i + 1].y - points[i - 1].y;
    sum += static_cast<double>(points[i].x) * static_cast<double>(dy);
  }
  const float dy0 = points[1].y - points[n - 1].y;
  const float dyLast = points[0].y - points[n - 2].y;
  sum += static_cast<double>(points[0].x) * static_cast<double>(dy0);
  sum += static_cast<double>(points[n - 1].x) * static_cast<double>(dyLast);
  return std::fabs(sum) * 0.5;
}

}  // namespace pf
