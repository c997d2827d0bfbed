#pragma once

// The conveyor: each wheel turns on a motor about a sensor pin at its centre; two
// wheels carry a belt of small links, an upper and a lower chain tied at both ends.

#include "geometry/PhysicsConfig.h"

class Body;
class PolygonSprite;

namespace eng {
class Node;
class Texture2D;
}  // namespace eng

namespace pf::conveyor {

// Pins `wheel` (made from `record`) at its picture's centre and drives it at one turn a
// second.
void attachWheelMotor(b2World& world, b2Body* wheel, const Body& record);

// The belt between the two wheels, drawn with `rope` on `board`. Logs and builds
// nothing when the wheels are too close for one link.
void buildBelt(b2World& world, eng::Node& board, const PolygonSprite& wheelA, const PolygonSprite& wheelB,
               eng::Texture2D* rope, int level);

}  // namespace pf::conveyor
