#pragma once

// The pure geometry of a cut, shared by the game board and the hint replay: the
// ordering and validation of a piece's outline, the split of a convex polygon along
// a chord, and the graze test of a ray cast. All in body-local metres.

#include <vector>

#include "geometry/PhysicsConfig.h"

namespace pf::slicing {

// Sorts `points` by x (a side effect the callers rely on not at all) and returns them
// counter-clockwise: the leftmost point A, the points below line AC from left to right,
// the rightmost point C, the points above from right to left.
std::vector<b2Vec2> arrangeVertices(std::vector<b2Vec2>& points);

// True when Box2D can take the outline exactly as given: 3..45 points, no edge of
// (near) zero length, positive area above 0.0001 m², convex (collinear corners pass),
// and no two points close enough for b2PolygonShape::Set to weld them - a weld would
// rebuild the hull from what is left or replace the piece by a 2 m box.
bool areVerticesAcceptable(const b2Vec2* points, int count);
inline bool areVerticesAcceptable(const std::vector<b2Vec2>& points) {
  return areVerticesAcceptable(points.data(), static_cast<int>(points.size()));
}

// The two sides of a convex polygon cut along the chord entry -> exit. Both start with
// the entry and exit points; every other vertex goes to `first` when it lies left of the
// chord (positive determinant), else to `second`. A vertex equal to entry or exit is
// skipped. `lastSide` is the determinant of the last vertex looked at (the bolted split
// shifts its first piece by its sign).
struct ChordSplit {
  std::vector<b2Vec2> first;
  std::vector<b2Vec2> second;
  float lastSide = 0.0f;
};
ChordSplit splitAlongChord(const b2Vec2* vertices, int count, b2Vec2 entry, b2Vec2 exit);

// The ray cast's graze test: entry and exit in the same quadrant around the centroid
// and both on the line of the first polygon edge that holds the entry point.
bool isGraze(const b2Vec2* vertices, int count, b2Vec2 centroid, b2Vec2 entry, b2Vec2 exit);

// Clips the segment a -> b to the rectangle [lower, upper] (in double precision); an end inside stays exactly
// as it was. False when no part of the segment lies inside or a coordinate is not finite. Single-precision
// ray casts along a segment with far-away ends place their hits metres off the bodies, so cuts are clipped
// before the cast.
bool clipSegment(b2Vec2& a, b2Vec2& b, b2Vec2 lower, b2Vec2 upper);

// World point into body-local coordinates of a body at `position` turned by `angle`.
b2Vec2 toBodyLocal(b2Vec2 point, b2Vec2 position, float angle);

}  // namespace pf::slicing
