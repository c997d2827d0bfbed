#include "gameplay/SliceGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/OutlineCheck.h"

namespace pf::slicing {

namespace {

// (FLT_EPSILON)², the shortest edge the older Box2D accepted.
constexpr float kMinEdgeLengthSquared = 1.4210855e-14f;
constexpr double kMinArea = 0.0001;

float cross(b2Vec2 a, b2Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Tests the endless line through v0 and v1, not just the segment between them. The cross product
// is not divided by the edge length, so the tolerance in distance tightens as the edge grows.
bool onEdgeLine(b2Vec2 v0, b2Vec2 v1, b2Vec2 p) {
  return std::fabs((v0.y - p.y) * (v0.x - v1.x) - (v0.y - v1.y) * (v0.x - p.x)) <= 1e-5f;
}

}  // namespace

// Reorders the caller's vector by x as a side effect. The leftmost and rightmost points split the
// rest: those below their line fill the result from the front, the others from the back, which
// gives counterclockwise order. For (0,0), (1,1), (1,-1), (2,0) the result is (0,0), (1,-1),
// (2,0), (1,1). Fewer than three points come back as they are.
std::vector<b2Vec2> arrangeVertices(std::vector<b2Vec2>& points) {
  const int count = static_cast<int>(points.size());
  if (count < 3) return points;
  std::stable_sort(points.begin(), points.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x; });

  std::vector<b2Vec2> sorted(count);
  const b2Vec2 a = points[0];
  const b2Vec2 c = points[count - 1];
  sorted[0] = a;
  int front = 1;
  int back = count - 1;
  for (int i = 1; i < count - 1; ++i) {
    const b2Vec2 p = points[i];
    const float det = a.x * c.y + c.x * p.y + p.x * a.y - a.y * c.x - c.y * p.x - p.y * a.x;
    if (det < 0.0f) {
      sorted[front++] = p;
    } else {
      sorted[back--] = p;
    }
  }
  // The count - 2 inner points leave exactly one slot free, where front and back meet.
  sorted[front] = c;
  return sorted;
}

bool areVerticesAcceptable(const b2Vec2* points, int count) {
  if (points == nullptr || count < 3 || count > b2_maxPolygonVertices) return false;

  for (int i = 0; i < count; ++i) {
    const b2Vec2 edge = points[(i + 1) % count] - points[i];
    if (edge.LengthSquared() <= kMinEdgeLengthSquared) return false;
  }

  // The sum is twice the signed area, so a clockwise loop comes out negative and is refused along
  // with slivers.
  double area = 0.0;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 p = points[i];
    const b2Vec2 q = points[(i + 1) % count];
    area += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
  }
  if (area * 0.5 <= kMinArea) return false;

  // Each corner must turn the same way as the one at points[0]; a straight corner gives 0 and
  // passes. The corner at the last point wraps round to points[0] and is checked after the loop.
  const float reference = cross(points[0] - points[count - 1], points[1] - points[0]);
  for (int j = 1; j <= count - 2; ++j) {
    const float turn = cross(points[j] - points[j - 1], points[j + 1] - points[j]);
    if (reference * turn < 0.0f) return false;
  }
  if (reference * cross(points[count - 1] - points[count - 2], points[0] - points[count - 1]) < 0.0f) {
    return false;
  }

  // Box2D 2.4 welds any two points this close (not only neighbours), then rebuilds the
  // hull; a thin sliver would come back as a different shape or as a 2 m box.
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (b2DistanceSquared(points[i], points[j]) < pf::kWeldDistance * pf::kWeldDistance) return false;
    }
  }
  return true;
}

ChordSplit splitAlongChord(const b2Vec2* vertices, int count, b2Vec2 entry, b2Vec2 exit) {
  ChordSplit split;
  // Each side can hold every vertex plus the two chord ends.
  split.first.reserve(static_cast<size_t>(std::max(count, 0)) + 2);
  split.second.reserve(static_cast<size_t>(std::max(count, 0)) + 2);
  split.first.push_back(entry);
  split.first.push_back(exit);
  split.second.push_back(entry);
  split.second.push_back(exit);
  const b2Vec2 e = entry;
  const b2Vec2 x = exit;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 v = vertices[i];
    // A corner the cut passes through (or as near as Box2D would weld) is the chord's end itself:
    // kept as a vertex it would make both pieces unbuildable and leave the box whole.
    if (b2DistanceSquared(v, e) < pf::kWeldDistance * pf::kWeldDistance ||
        b2DistanceSquared(v, x) < pf::kWeldDistance * pf::kWeldDistance)
      continue;
    const float d = e.x * x.y + x.x * v.y + v.x * e.y - e.y * x.x - x.y * v.x - v.y * e.x;
    split.lastSide = d;
    if (d > 0.0f) {
      split.first.push_back(v);
    } else {
      split.second.push_back(v);
    }
  }
  return split;
}

// Chord ends on opposite sides of the centroid, in x or in y, are never reported as a graze.
// Otherwise the first edge line that holds the entry decides, by whether it holds the exit too.
bool isGraze(const b2Vec2* vertices, int count, b2Vec2 centroid, b2Vec2 entry, b2Vec2 exit) {
  const bool sameQuadrant = !((entry.x - centroid.x) * (exit.x - centroid.x) < 0.0f) &&
                            !((entry.y - centroid.y) * (exit.y - centroid.y) < 0.0f);
  if (!sameQuadrant) return false;
  for (int i = 0; i < count; ++i) {
    const b2Vec2 v0 = vertices[i];
    const b2Vec2 v1 = vertices[(i + 1) % count];
    if (onEdgeLine(v0, v1, entry)) return onEdgeLine(v0, v1, exit);
  }
  return false;
}

// Clips the segment to the box in doubles. On false, a and b are left unchanged; on success only
// an end that was outside is rewritten. In a box from (0,0) to (10,10), the segment (-5,0) to
// (5,10) has its first end moved to (0,5).
bool clipSegment(b2Vec2& a, b2Vec2& b, b2Vec2 lower, b2Vec2 upper) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  double ends[2][2] = {{a.x, a.y}, {b.x, b.y}};
  bool moved[2] = {false, false};
  auto outcode = [&](const double* q) {
    int code = 0;
    if (q[0] < lower.x) code |= 1;
    if (q[0] > upper.x) code |= 2;
    if (q[1] < lower.y) code |= 4;
    if (q[1] > upper.y) code |= 8;
    return code;
  };
  // An end outside moves onto the edge it crosses, measured from the other end: from the far
  // end itself, a point 1e38 away, nothing near the board would survive the rounding.
  for (int round = 0; round < 8; ++round) {
    const int first = outcode(ends[0]), second = outcode(ends[1]);
    if ((first | second) == 0) break;
    // A shared bit puts both ends beyond the same edge, so the segment cannot touch the box.
    if ((first & second) != 0) return false;
    const int i = first != 0 ? 0 : 1;
    const int code = i == 0 ? first : second;
    double* q = ends[i];
    const double* o = ends[1 - i];
    // The other end does not share this bit, so the two ends differ on this axis and the division
    // below is never by zero.
    if (code & (4 | 8)) {
      const double y = (code & 8) ? upper.y : lower.y;
      q[0] = o[0] + (y - o[1]) * (q[0] - o[0]) / (q[1] - o[1]);
      q[1] = y;
    } else {
      const double x = (code & 2) ? upper.x : lower.x;
      q[1] = o[1] + (x - o[0]) * (q[1] - o[1]) / (q[0] - o[0]);
      q[0] = x;
    }
    moved[i] = true;
  }
  if ((outcode(ends[0]) | outcode(ends[1])) != 0) return false;
  if (moved[0]) a = b2Vec2(static_cast<float>(ends[0][0]), static_cast<float>(ends[0][1]));
  if (moved[1]) b = b2Vec2(static_cast<float>(ends[1][0]), static_cast<float>(ends[1][1]));
  return true;
}

// Undoes the body's transform: subtract the position, then rotate by -angle. With position (1,1)
// and a quarter turn, the point (1,3) becomes (2,0), up to rounding.
b2Vec2 toBodyLocal(b2Vec2 point, b2Vec2 position, float angle) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const b2Vec2 d = point - position;
  return b2Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
}

}  // namespace pf::slicing
