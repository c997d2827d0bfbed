#pragma once

#include <vector>

#include "geometry/PhysicsConfig.h"

// b2PolygonShape::Set takes any point set: it welds close points, replaces what
// is left of a degenerate input by a 2 m box and keeps only the convex hull.
// Every outline handed to it must therefore already be what Box2D keeps:
// 3 to 45 vertices, no two within the weld distance, strictly convex and
// counter-clockwise. These checks guard level outlines and cut pieces alike.
namespace pf {

enum class OutlineFault {
  kNone,
  kTooFewVertices,
  kTooManyVertices,
  kNotFinite,
  kDegenerateEdge,    // two neighbours within the weld distance
  kVerticesTooClose,  // two other vertices within the weld distance
  kZeroArea,
  kCollinearVertices,  // a vertex Box2D's hull would drop
  kNotConvex,
};

// Short text for log lines, e.g. "not convex".
const char* outlineFaultText(OutlineFault fault);

struct OutlineVerdict {
  OutlineFault fault = OutlineFault::kNone;
  bool reversed = false;  // the outline was clockwise and has been turned round
  bool ok() const { return fault == OutlineFault::kNone; }
};

// Box2D welds vertices closer than this (0.5 * b2_linearSlop), in metres.
inline constexpr float kWeldDistance = 0.5f * b2_linearSlop;

// Checks an outline in metres. A clockwise outline that is otherwise sound is
// reversed in place; on any fault the points are left as they were.
OutlineVerdict prepareOutline(std::vector<b2Vec2>& vertices);

// Sets shape from the outline only if prepareOutline accepts it (the checked,
// possibly reversed copy is what Box2D gets). Returns the verdict.
OutlineVerdict setPolygonShape(b2PolygonShape& shape, const b2Vec2* vertices, int count);

}  // namespace pf
