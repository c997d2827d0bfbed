#pragma once

#include <vector>

#include "geometry/OutlineCheck.h"
#include "geometry/PhysicsConfig.h"
#include "geometry/Vector2d.h"
#include "formats/VertexRecord.h"

// Box2D bodies of level elements and cut pieces, without any drawing.
namespace pf {

struct FixtureSettings {
  float density = 0.01f;
  float friction = 0.15f;
  float restitution = 0.0f;
  bool sensor = false;
};

// Loose elements, bolted ones and cut pieces.
FixtureSettings looseFixtureSettings();
// Fixed obstacles: slippery (property 1), sticky (2), jumper (3); a trigger
// (colour 5) is a sensor.
FixtureSettings obstacleFixtureSettings(int property, int colour);

// Node rotation (degrees, clockwise) to body angle (radians, counter-clockwise),
// as the level set-up has always computed it: 90 becomes 3π/2.
float bodyAngleForRotation(float rotationDegrees);

// A clip outline in clip pixels, scaled by the element's scales and turned into
// metres relative to the body origin.
std::vector<b2Vec2> outlineToMeters(const Vector2dVector& clipOutline, float scaleX, float scaleY);
std::vector<b2Vec2> outlineToMeters(const VertexRecordList& clipOutline, float scaleX, float scaleY);

// Every fixture here collides with everything: category 1, mask 0xFFFF, group 0.
void applyDefaultFilter(b2FixtureDef& def);

// A dynamic body at position (metres), turned by angle (radians), with one
// polygon fixture. Null, and no body left in the world, when the outline is one
// Box2D cannot take as given; verdict (if asked for) says why.
b2Body* createPolygonBody(b2World* world, const b2Vec2& position, const b2Vec2* vertices, int count,
                          const FixtureSettings& settings, OutlineVerdict* verdict = nullptr,
                          float angle = 0.0f);

// The two bolt points (in points) of an element at (x, y) whose picture is
// width × height points: a tenth in from each side, half-way up.
struct BoltPoints {
  b2Vec2 a;
  b2Vec2 b;
};
BoltPoints boltPointsFor(float x, float y, float width, float height);

inline constexpr float kBoltRadiusMeters = 0.46875f;

// The bolted element: two static sensor bolts and the dynamic element body
// pinned to them by revolute joints. The outline must have passed
// prepareOutline; null (nothing created) otherwise.
b2Body* createBoltedBody(b2World* world, float x, float y, float width, float height,
                         const std::vector<b2Vec2>& outlineMeters);

}  // namespace pf
