#pragma once

#include <box2d/box2d.h>

#include "formats/Codes.h"

namespace pf {

// Level outlines and their cut pieces have up to 45 vertices. A translation
// unit that saw Box2D's default of 8 would disagree on b2PolygonShape's layout.
inline constexpr int kMaxPolygonVertices = 45;
static_assert(b2_maxPolygonVertices == kMaxPolygonVertices,
              "Box2D must be built and included with the project's b2_user_settings.h");

// Box2D angles (radians, counter-clockwise) to node rotations (degrees, clockwise).
inline constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace pf
