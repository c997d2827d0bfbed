/*
 * Decides whether Box2D would keep an outline exactly as given. prepareOutline tests count,
 * finiteness, vertex distances, area and convexity in that order and reports the first fault; the
 * later tests rely on the earlier ones having passed. setPolygonShape runs it on a copy and
 * touches the shape only on success.
 */
#include "geometry/OutlineCheck.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// Box2D's gift wrapping, step for step and in the same float arithmetic, so
// that what it keeps can be compared with what it was given.
bool hullKeepsEveryVertexInOrder(const std::vector<b2Vec2>& ps) {
  // Starts at the rightmost vertex, the lower one on a tie. For the square (0,0), (1,0), (1,1),
  // (0,1) that is index 1, and the hull must then visit 1, 2, 3, 0.
  const int n = static_cast<int>(ps.size());
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    const float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }

  int m = 0;
  int ih = i0;
  for (;;) {
    // Each hull vertex must be the input's next one.
    if (m >= n || ih != (i0 + m) % n) return false;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = ps[ie] - ps[ih];
      const b2Vec2 v = ps[j] - ps[ih];
      const float c = b2Cross(r, v);
      // A negative cross product means j lies further out than ie. On a tie the farther point
      // wins, which skips a vertex in mid-edge and so fails the order test on the next round.
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  return m == n;
}

// Shoelace sum, positive for counter-clockwise: the unit square gives 0.5 * (0 + 1 + 1 + 0) = 1,
// and -1 when listed the other way.
double signedArea(const std::vector<b2Vec2>& ps) {
  double a = 0.0;
  const size_t n = ps.size();
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2& p = ps[i];
    const b2Vec2& q = ps[(i + 1) % n];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return 0.5 * a;
}

OutlineFault checkCounterClockwise(const std::vector<b2Vec2>& ps) {
  const size_t n = ps.size();
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2 prev = ps[(i + n - 1) % n];
    const b2Vec2 next = ps[(i + 1) % n];
    const double ex = static_cast<double>(ps[i].x) - prev.x, ey = static_cast<double>(ps[i].y) - prev.y;
    const double fx = static_cast<double>(next.x) - ps[i].x, fy = static_cast<double>(next.y) - ps[i].y;
    // Cross product of the incoming and outgoing edge: (0,0), (1,0), (2,0) gives 1 * 0 - 0 * 1 =
    // 0, a collinear vertex. A turn just above zero passes here but may still be dropped by the
    // float hull below, and is then reported as not convex.
    const double turn = ex * fy - ey * fx;
    if (turn < 0.0) return OutlineFault::kNotConvex;
    if (turn == 0.0) return OutlineFault::kCollinearVertices;
  }
  // Left turns everywhere can still wind round twice (a star); Box2D's hull
  // would then reorder the points.
  return hullKeepsEveryVertexInOrder(ps) ? OutlineFault::kNone : OutlineFault::kNotConvex;
}

}  // namespace

const char* outlineFaultText(OutlineFault fault) {
  switch (fault) {
    case OutlineFault::kNone:
      return "valid";
    case OutlineFault::kTooFewVertices:
      return "fewer than 3 vertices";
    case OutlineFault::kTooManyVertices:
      // The limits are spelled out in these texts, so they must change along with the constants.
      return "more than 45 vertices";
    case OutlineFault::kNotFinite:
      return "non-finite coordinate";
    case OutlineFault::kDegenerateEdge:
      return "degenerate edge";
    case OutlineFault::kVerticesTooClose:
      return "vertices closer than 0.0025 m";
    case OutlineFault::kZeroArea:
      return "zero area";
    case OutlineFault::kCollinearVertices:
      return "collinear vertices";
    case OutlineFault::kNotConvex:
      return "not convex";
  }
  return "invalid";
}

OutlineVerdict prepareOutline(std::vector<b2Vec2>& vertices) {
  OutlineVerdict verdict;
  const int n = static_cast<int>(vertices.size());
  if (n < 3) {
    verdict.fault = OutlineFault::kTooFewVertices;
    return verdict;
  }
  if (n > kMaxPolygonVertices) {
    verdict.fault = OutlineFault::kTooManyVertices;
    return verdict;
  }
  // Must come first: comparisons with NaN are false, so it would slip through the distance, area
  // and turn tests.
  for (const b2Vec2& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      verdict.fault = OutlineFault::kNotFinite;
      return verdict;
    }
  }

  // The same test as Box2D's welding, between every pair it would compare.
  const float weld = kWeldDistance * kWeldDistance;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (b2DistanceSquared(vertices[i], vertices[j]) <= weld) {
        // The last and first vertices share the closing edge: with four vertices, 0 and 3 are
        // neighbours but 0 and 2 are not.
        const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
        verdict.fault = neighbours ? OutlineFault::kDegenerateEdge : OutlineFault::kVerticesTooClose;
        return verdict;
      }
    }
  }

  const double area = signedArea(vertices);
  // Box2D divides by the area for the centroid and mass.
  if (std::fabs(area) <= b2_epsilon) {
    verdict.fault = OutlineFault::kZeroArea;
    return verdict;
  }

  // The reversed order stays in this copy until every check has passed, so a fault leaves the
  // caller's points alone.
  std::vector<b2Vec2> ccw = vertices;
  if (area < 0.0) std::reverse(ccw.begin(), ccw.end());
  verdict.fault = checkCounterClockwise(ccw);
  if (!verdict.ok()) return verdict;

  if (area < 0.0) {
    vertices = std::move(ccw);
    verdict.reversed = true;
  }
  return verdict;
}

OutlineVerdict setPolygonShape(b2PolygonShape& shape, const b2Vec2* vertices, int count) {
  if (vertices == nullptr || count <= 0) {
    OutlineVerdict verdict;
    verdict.fault = OutlineFault::kTooFewVertices;
    return verdict;
  }
  std::vector<b2Vec2> points(vertices, vertices + count);
  const OutlineVerdict verdict = prepareOutline(points);
  if (verdict.ok()) shape.Set(points.data(), static_cast<int32>(points.size()));
  return verdict;
}

}  // namespace pf
