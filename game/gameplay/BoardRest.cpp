/*
 * Reduces each body that has a sprite to a RestState and asks whether it keeps the board busy; a
 * single one that does ends the search. Patience then turns that answer, frame by frame, into a
 * decision for boards that stay awake without moving.
 */
#include "gameplay/BoardRest.h"

#include "formats/Codes.h"
#include "geometry/PolygonSprite.h"

namespace pf::rest {

bool counts(const RestState& body) {
  if (body.isStatic || body.property == Property::ConveyorWheel) return false;
  return !(body.property == Property::Bolted && body.held);
}

bool keepsBoardMoving(const RestState& body, float bottom) {
  // Box2D's metres are turned into board points, the unit of `bottom`.
  return counts(body) && body.awake && body.y * kPointsPerMeter > bottom;
}

RestState restStateOf(const b2Body& body, int property) {
  return {body.GetType() == b2_staticBody,
          property,
          body.GetJointList() != nullptr,
          body.GetPosition().y,
          body.IsAwake(),
          isStill(body)};
}

bool isStill(const b2Body& body) {
  const float turn = body.GetAngularVelocity();
  // Comparing squares saves a root and makes the sign of the turn irrelevant.
  return body.GetLinearVelocity().LengthSquared() <= b2_linearSleepTolerance * b2_linearSleepTolerance &&
         turn * turn <= b2_angularSleepTolerance * b2_angularSleepTolerance;
}

bool boardAtRest(const b2World& world, float bottom) {
  for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    const PolygonSprite* sprite = spriteOf(body);
    if (sprite != nullptr && keepsBoardMoving(restStateOf(*body, sprite->getBodyType()), bottom))
      return false;
  }
  return true;
}

bool Patience::settled(bool atRest, bool still, float dt) {
  // Rest and real movement both clear the count; only frames awake but still add to it, about 360
  // of them at 60 a second. A dt of 0 adds nothing.
  if (atRest || !still) {
    busy = 0.0f;
    return atRest;
  }
  busy += dt;
  return spent();
}

}  // namespace pf::rest
