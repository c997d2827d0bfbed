/*
 * Builds the Box2D bodies for level elements and cut pieces from outlines in metres.
 * createPolygonBody makes a single dynamic body with one polygon fixture; createBoltedBody uses it
 * for the element and pins that to two static bolts. Outlines are checked before any body is
 * created, so a refusal leaves the world unchanged. The bodies belong to the world, and callers
 * receive plain pointers.
 */
#include "geometry/PolygonPhysics.h"

namespace pf {

FixtureSettings looseFixtureSettings() {
  return FixtureSettings{};
}

// The property picks at most one change to the default friction or bounce, while the colour alone
// decides the sensor flag, so a trigger can also be slippery.
FixtureSettings obstacleFixtureSettings(int property, int colour) {
  FixtureSettings s;
  if (property == Property::Slippery) s.friction = 0.0f;
  if (property == Property::Sticky) s.friction = 1.0f;
  if (property == Property::Jumper) s.restitution = 2.0f;
  s.sensor = colour == Colour::Trigger;
  return s;
}

float bodyAngleForRotation(float rotationDegrees) {
  // Subtracting from a full turn reverses the direction: 90 degrees becomes 270, about 4.712
  // radians. A rotation of 0 gives a full turn, not 0, which is the same orientation but a
  // different number for code that compares angles.
  return (360.0f - rotationDegrees) * 0.017453292f;
}

std::vector<b2Vec2> outlineToMeters(const Vector2dVector& clipOutline, float scaleX, float scaleY) {
  std::vector<b2Vec2> meters;
  meters.reserve(clipOutline.size());
  for (const Vector2d& p : clipOutline) {
    // The scale applies to the outline before the unit change, because a Box2D shape has no scale
    // of its own.
    meters.emplace_back(p.x * scaleX * kMetersPerPoint, p.y * scaleY * kMetersPerPoint);
  }
  return meters;
}

std::vector<b2Vec2> outlineToMeters(const VertexRecordList& clipOutline, float scaleX, float scaleY) {
  std::vector<b2Vec2> meters;
  meters.reserve(clipOutline.size());
  for (const VertexRecord& p : clipOutline) {
    meters.emplace_back(p.x * scaleX * kMetersPerPoint, p.y * scaleY * kMetersPerPoint);
  }
  return meters;
}

void applyDefaultFilter(b2FixtureDef& def) {
  def.filter.categoryBits = 0x0001;
  def.filter.maskBits = 0xFFFF;
  def.filter.groupIndex = 0;
}

b2Body* createPolygonBody(b2World* world, const b2Vec2& position, const b2Vec2* vertices, int count,
                          const FixtureSettings& settings, OutlineVerdict* verdict, float angle) {
  b2PolygonShape shape;
  const OutlineVerdict checked = setPolygonShape(shape, vertices, count);
  // The verdict is written before the world is looked at, so a null result with an ok verdict
  // means that the world was null.
  if (verdict != nullptr) *verdict = checked;
  if (world == nullptr || !checked.ok()) return nullptr;

  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.position = position;
  bodyDef.angle = angle;
  b2Body* body = world->CreateBody(&bodyDef);

  b2FixtureDef fixtureDef;
  // CreateFixture clones the shape, so pointing at a local variable is fine.
  fixtureDef.shape = &shape;
  fixtureDef.density = settings.density;
  fixtureDef.friction = settings.friction;
  fixtureDef.restitution = settings.restitution;
  fixtureDef.isSensor = settings.sensor;
  applyDefaultFilter(fixtureDef);
  body->CreateFixture(&fixtureDef);
  return body;
}

BoltPoints boltPointsFor(float x, float y, float width, float height) {
  BoltPoints points;
  // For x = 100 and width 200 the bolts sit at 120 and 280, both at the same height.
  points.a.Set(x + width * 10.0f / 100.0f, y + height * 0.5f);
  points.b.Set(x + width * 90.0f / 100.0f, y + height * 0.5f);
  return points;
}

namespace {

b2Body* createBolt(b2World* world, const b2Vec2& pointInPoints) {
  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.position = kMetersPerPoint * pointInPoints;
  b2Body* bolt = world->CreateBody(&bodyDef);

  b2CircleShape circle;
  circle.m_radius = kBoltRadiusMeters;
  b2FixtureDef fixtureDef;
  fixtureDef.shape = &circle;
  fixtureDef.density = 1.2f;
  fixtureDef.friction = 0.0f;
  fixtureDef.restitution = 0.0f;
  // A sensor reports overlaps but pushes nothing, so the bolt doesn't shove the element it sits
  // inside.
  fixtureDef.isSensor = true;
  applyDefaultFilter(fixtureDef);
  bolt->CreateFixture(&fixtureDef);
  return bolt;
}

void pin(b2World* world, b2Body* bolt, b2Body* element, const b2Vec2& pointInPoints) {
  b2RevoluteJointDef jointDef;
  // Initialize works out each body's local anchor from this world point and the current
  // transforms, so both bodies must already be positioned.
  jointDef.Initialize(bolt, element, kMetersPerPoint * pointInPoints);
  jointDef.collideConnected = false;
  jointDef.enableLimit = false;
  jointDef.enableMotor = false;
  world->CreateJoint(&jointDef);
}

}  // namespace

b2Body* createBoltedBody(b2World* world, float x, float y, float width, float height,
                         const std::vector<b2Vec2>& outlineMeters) {
  if (world == nullptr) return nullptr;
  // Check the outline before anything exists, so a refused one leaves no bolts.
  b2PolygonShape probe;
  if (!setPolygonShape(probe, outlineMeters.data(), static_cast<int>(outlineMeters.size())).ok())
    return nullptr;

  const BoltPoints points = boltPointsFor(x, y, width, height);
  b2Body* boltA = createBolt(world, points.a);
  b2Body* boltB = createBolt(world, points.b);
  // The probe has accepted this same outline, so the element is expected to exist when it is
  // pinned below.
  b2Body* element = createPolygonBody(world, kMetersPerPoint * b2Vec2(x, y), outlineMeters.data(),
                                      static_cast<int>(outlineMeters.size()), looseFixtureSettings());
  pin(world, boltA, element, points.a);
  // One revolute joint would leave the element free to swing; a second one at another point stops
  // that. Only the element is returned, and the bolts can be reached through its joints.
  pin(world, boltB, element, points.b);
  return element;
}

}  // namespace pf
