#pragma once

#include "geometry/PhysicsConfig.h"

// Marks where a cut's ray enters and leaves each body. A cut is cast twice, forward
// and backward, through the same callback: the forward cast sets the entry points,
// the backward one the exit points. A chord whose ends lie on one edge line (a graze)
// leaves the body not exited.
class RaycastCallback : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
};
