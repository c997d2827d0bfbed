#pragma once

#include <box2d/box2d.h>

namespace pf {

// Level outlines and their cut pieces have up to 45 vertices. A translation
// unit that saw Box2D's default of 8 would disagree on b2PolygonShape's layout.
inline constexpr int kMaxPolygonVertices = 45;
static_assert(b2_maxPolygonVertices == kMaxPolygonVertices,
              "Box2D must be built and included with the project's b2_user_settings.h");

// 32 screen points per physics metre.
inline constexpr float kPointsPerMeter = 32.0f;
inline constexpr float kMetersPerPoint = 0.03125f;

}  // namespace pf
