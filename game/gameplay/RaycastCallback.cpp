/*
 * Each hit is stored on the sprite in body-local coordinates, the first as entry and a later one
 * as exit, and returning 1 keeps the ray at full length so that bodies further along are reported
 * too.
 */
#include "gameplay/RaycastCallback.h"

#include "gameplay/SliceGeometry.h"
#include "geometry/PolygonSprite.h"

float RaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float) {
  b2Body* body = fixture->GetBody();
  auto* sprite = spriteOf(body);
  // A body without a sprite ends this cast here.
  if (sprite == nullptr) return 0.0f;

  const b2Vec2 local = pf::slicing::toBodyLocal(point, body->GetPosition(), body->GetAngle());
  if (!sprite->getsliceEntered()) {
    sprite->setsliceEntered(true);
    sprite->setentryPoint(local);
    return 1.0f;
  }
  if (sprite->getsliceExited()) return 1.0f;

  sprite->setexitPoint(local);
  const b2Shape* shape = fixture->GetShape();
  if (shape->GetType() == b2Shape::e_polygon) {
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    if (pf::slicing::isGraze(polygon->m_vertices, polygon->m_count, sprite->getcentriod(),
                             sprite->getentryPoint(), local)) {
      // The hit becomes the new entry, and returning before the exited flag is set keeps the body
      // out of the cut list.
      sprite->setentryPoint(local);
      return 1.0f;
    }
  }
  sprite->setsliceExited(true);
  return 1.0f;
}
