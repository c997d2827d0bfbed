/*
 * Pins down how outlines measured in points become Box2D bodies: fixture settings, angles,
 * scaling, refusals, bolts and sensors. The tests that need physics build a b2World of their own,
 * so the body and joint counts they check start from zero. Most checks read a body just after it
 * is created; only the bolted bar and the falling box are stepped, because holding still and
 * passing through show only over time. Lengths convert at 32 points to the metre throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/PolygonPhysics.h"

namespace {

// 100 / 32 = 3.125 and 40 / 32 = 1.25. The corners run counter-clockwise from the origin, and the
// refusal test reverses them to get a clockwise outline, so this order matters.
const std::vector<b2Vec2> kBoxMeters = {{0, 0}, {3.125f, 0}, {3.125f, 1.25f}, {0, 1.25f}};  // 100 × 40 points

// Static bodies are in the world's list too, so bolts are counted along with the element they
// hold.
int countBodies(b2World& world) {
  int n = 0;
  for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) ++n;
  return n;
}

int countJoints(b2World& world) {
  int n = 0;
  for (b2Joint* j = world.GetJointList(); j != nullptr; j = j->GetNext()) ++n;
  return n;
}

TEST(FixtureSettings, ObstacleTableByPropertyAndColour) {
  using P = pf::Property;
  using C = pf::Colour;
  // Property decides friction and restitution, colour decides the sensor flag; the Slippery
  // trigger row shows that neither disturbs the other. By default Box2D mixes friction as the root
  // of the product, so Slippery's 0 wins against any partner, and takes the larger restitution, so
  // Jumper's 2.0 holds against a loose body's 0.
  struct Case {
    P property;
    C colour;
    float friction, restitution;
    bool sensor;
  } cases[] = {
      {P::None, C::Target, 0.15f, 0.0f, false},
      {P::Slippery, C::None, 0.0f, 0.0f, false},
      {P::Sticky, C::None, 1.0f, 0.0f, false},
      {P::Jumper, C::None, 0.15f, 2.0f, false},
      {P::Bolted, C::None, 0.15f, 0.0f, false},          // bolted means nothing on an obstacle
      {static_cast<P>(5), C::None, 0.15f, 0.0f, false},  // a code without behaviour
      {P::IntroducedObstacle, C::None, 0.15f, 0.0f, false},
      {P::None, C::Trigger, 0.15f, 0.0f, true},
      {P::Slippery, C::Trigger, 0.0f, 0.0f, true},
  };
  // This world is never stepped, so the bodies can pile up at (1, 2) without pushing each other.
  b2World world(b2Vec2(0, -10));
  for (const Case& c : cases) {
    const pf::FixtureSettings s = pf::obstacleFixtureSettings(pf::code(c.property), pf::code(c.colour));
    b2Body* body = pf::createPolygonBody(&world, b2Vec2(1, 2), kBoxMeters.data(), 4, s);
    ASSERT_NE(body, nullptr);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetFriction(), c.friction) << "property " << pf::code(c.property);
    EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution) << "property " << pf::code(c.property);
    EXPECT_EQ(f->IsSensor(), c.sensor) << "colour " << pf::code(c.colour);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.01f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(f->GetFilterData().groupIndex, 0);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, b2_polygonRadius);
    // Obstacles come out dynamic as well; a caller that wants a fixed one must change the type
    // itself, as the trigger test does.
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(1, 2));
  }
  const pf::FixtureSettings loose = pf::looseFixtureSettings();
  EXPECT_FLOAT_EQ(loose.friction, 0.15f);
  EXPECT_FLOAT_EQ(loose.restitution, 0.0f);
  EXPECT_FLOAT_EQ(loose.density, 0.01f);
  EXPECT_FALSE(loose.sensor);
}

// The expected angles are 360 minus the rotation, in radians: 90 gives 270 degrees, or 3π/2.
// Rotation 0 gives a full 2π, the same pose as 0 but a different number.
TEST(BodyAngle, RotationTurnsIntoCounterClockwiseRadians) {
  EXPECT_NEAR(pf::bodyAngleForRotation(90.0f), 3.0f * static_cast<float>(M_PI) / 2.0f, 1e-5f);
  EXPECT_NEAR(pf::bodyAngleForRotation(0.0f), 2.0f * static_cast<float>(M_PI), 1e-5f);
  EXPECT_NEAR(pf::bodyAngleForRotation(270.0f), static_cast<float>(M_PI) / 2.0f, 1e-5f);
  // The sprite follows as −angle in degrees: 90 degrees clockwise again.
  const float shown = std::fmod(-pf::bodyAngleForRotation(90.0f) * 57.29578f + 720.0f, 360.0f);
  // fmod keeps the sign of its dividend, hence the added 720: −270 + 720 = 450, which leaves 90,
  // where −270 alone would stay −270.
  EXPECT_NEAR(shown, 90.0f, 1e-3f);
}

TEST(Outline, ClipPixelsScaledIntoMeters) {
  // The two scales differ so that swapped axes would show: 64 / 32 × 1.5 = 3, and 32 / 32 × 0.5 =
  // 0.5.
  const std::vector<b2Vec2> m = pf::outlineToMeters(Vector2dVector{{0, 0}, {64, 0}, {64, 32}}, 1.5f, 0.5f);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_FLOAT_EQ(m[1].x, 3.0f);
  EXPECT_FLOAT_EQ(m[2].x, 3.0f);
  EXPECT_FLOAT_EQ(m[2].y, 0.5f);
}

TEST(PolygonBody, RefusedOutlineLeavesNothingInTheWorld) {
  b2World world(b2Vec2(0, -10));
  // The outline turns right at (1, 1) and left at its other corners, which makes it concave.
  const std::vector<b2Vec2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  pf::OutlineVerdict verdict;
  EXPECT_EQ(
      pf::createPolygonBody(&world, b2Vec2(0, 0), lShape.data(), 6, pf::looseFixtureSettings(), &verdict),
      nullptr);
  EXPECT_EQ(verdict.fault, pf::OutlineFault::kNotConvex);
  EXPECT_EQ(pf::createPolygonBody(&world, b2Vec2(0, 0), nullptr, 0, pf::looseFixtureSettings()), nullptr);
  EXPECT_EQ(countBodies(world), 0);

  // Clockwise is turned round and kept.
  const std::vector<b2Vec2> cw(kBoxMeters.rbegin(), kBoxMeters.rend());
  b2Body* body =
      pf::createPolygonBody(&world, b2Vec2(0, 0), cw.data(), 4, pf::looseFixtureSettings(), &verdict);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(verdict.reversed);
  const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  EXPECT_EQ(shape->m_count, 4);
  // A 3.125 × 1.25 m box, not Box2D's 2 × 2 m stand-in.
  b2MassData mass;
  shape->ComputeMass(&mass, 1.0f);
  EXPECT_NEAR(mass.mass, 3.125f * 1.25f, 1e-5f);
}

TEST(BoltedBody, HundredByFortyAtTwoHundredThreeHundred) {
  // The bolts sit a tenth of the width in from each side at half height: 200 + 10, 200 + 90 and
  // 300 + 20.
  const pf::BoltPoints points = pf::boltPointsFor(200, 300, 100, 40);
  EXPECT_FLOAT_EQ(points.a.x, 210.0f);
  EXPECT_FLOAT_EQ(points.a.y, 320.0f);
  EXPECT_FLOAT_EQ(points.b.x, 290.0f);
  EXPECT_FLOAT_EQ(points.b.y, 320.0f);

  b2World world(b2Vec2(0, -10));
  b2Body* element = pf::createBoltedBody(&world, 200, 300, 100, 40, kBoxMeters);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetType(), b2_dynamicBody);
  // The body's origin is the box's lower left corner, not its centre: 200 / 32 = 6.25 and 300 / 32
  // = 9.375.
  EXPECT_NEAR(element->GetPosition().x, 6.25f, 1e-6f);
  EXPECT_NEAR(element->GetPosition().y, 9.375f, 1e-6f);
  const b2Fixture* ef = element->GetFixtureList();
  EXPECT_FLOAT_EQ(ef->GetFriction(), 0.15f);
  EXPECT_FLOAT_EQ(ef->GetDensity(), 0.01f);
  EXPECT_FALSE(ef->IsSensor());
  EXPECT_EQ(countBodies(world), 3);
  ASSERT_EQ(countJoints(world), 2);

  std::vector<b2Vec2> anchors;
  for (b2Joint* j = world.GetJointList(); j != nullptr; j = j->GetNext()) {
    ASSERT_EQ(j->GetType(), e_revoluteJoint);
    auto* rj = static_cast<b2RevoluteJoint*>(j);
    EXPECT_FALSE(rj->IsLimitEnabled());
    EXPECT_FALSE(rj->IsMotorEnabled());
    EXPECT_FALSE(rj->GetCollideConnected());
    // The bolt is body A and the element body B; the checks below rely on that order.
    EXPECT_EQ(rj->GetBodyB(), element);
    b2Body* bolt = rj->GetBodyA();
    EXPECT_EQ(bolt->GetType(), b2_staticBody);
    // The bolt sits on its anchor.
    EXPECT_NEAR(b2Distance(bolt->GetPosition(), rj->GetAnchorA()), 0.0f, 1e-6f);
    const b2Fixture* bf = bolt->GetFixtureList();
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bf->GetType(), b2Shape::e_circle);
    // 15 points / 32 = 0.46875 m.
    EXPECT_FLOAT_EQ(bf->GetShape()->m_radius, 0.46875f);
    EXPECT_EQ(static_cast<const b2CircleShape*>(bf->GetShape())->m_p, b2Vec2(0, 0));
    EXPECT_FLOAT_EQ(bf->GetDensity(), 1.2f);
    EXPECT_FLOAT_EQ(bf->GetFriction(), 0.0f);
    EXPECT_FLOAT_EQ(bf->GetRestitution(), 0.0f);
    EXPECT_TRUE(bf->IsSensor());
    EXPECT_EQ(bf->GetFilterData().maskBits, 0xFFFF);
    anchors.push_back(32.0f * rj->GetAnchorA());
  }
  ASSERT_EQ(anchors.size(), 2u);
  // Sorting by x keeps the test independent of the order in which the world lists its joints.
  const bool firstIsA = anchors[0].x < anchors[1].x;
  const b2Vec2 a = firstIsA ? anchors[0] : anchors[1], b = firstIsA ? anchors[1] : anchors[0];
  EXPECT_NEAR(a.x, 210.0f, 1e-3f);
  EXPECT_NEAR(a.y, 320.0f, 1e-3f);
  EXPECT_NEAR(b.x, 290.0f, 1e-3f);
  EXPECT_NEAR(b.y, 320.0f, 1e-3f);

  // Held in place under gravity for two seconds.
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f, 8, 6);
  // The tolerance is looser than before stepping, as the joint solver may let the bar drift
  // slightly. Unpinned, it would have fallen about 20 m (½ × 10 × 2²).
  EXPECT_NEAR(element->GetPosition().x, 6.25f, 0.01f);
  EXPECT_NEAR(element->GetPosition().y, 9.375f, 0.01f);
}

TEST(BoltedBody, RefusedOutlineCreatesNoBolts) {
  b2World world(b2Vec2(0, -10));
  const std::vector<b2Vec2> collinear = {{0, 0}, {1, 1}, {2, 2}};
  // Points on one line enclose no area. The refusal must also leave no static bolts behind, since
  // the caller gets only a null to go by.
  EXPECT_EQ(pf::createBoltedBody(&world, 0, 0, 100, 40, collinear), nullptr);
  EXPECT_EQ(countBodies(world), 0);
  EXPECT_EQ(countJoints(world), 0);
}

TEST(PolygonBody, TriggerSensorReportsContactWithoutColliding) {
  // A trigger platform under a falling box: the box passes through, and the
  // contact listener still sees the touch.
  struct Listener : b2ContactListener {
    int begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
  } listener;
  b2World world(b2Vec2(0, -10));
  world.SetContactListener(&listener);
  const std::vector<b2Vec2> plank = {{-5, -0.25f}, {5, -0.25f}, {5, 0.25f}, {-5, 0.25f}};
  b2Body* trigger =
      pf::createPolygonBody(&world, b2Vec2(0, 0), plank.data(), 4, pf::obstacleFixtureSettings(0, 5));
  // Left dynamic, the trigger would fall at the same rate as the box and the two would never meet.
  trigger->SetType(b2_staticBody);
  const std::vector<b2Vec2> box = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  b2Body* falling = pf::createPolygonBody(&world, b2Vec2(0, 2), box.data(), 4, pf::looseFixtureSettings());
  for (int i = 0; i < 90; ++i) world.Step(1.0f / 60.0f, 8, 6);
  EXPECT_GE(listener.begins, 1);
  // A solid plank would stop the box near y 0.75 (0.25 + 0.5). Below −1 its top edge is already
  // under the plank's lower face at −0.25.
  EXPECT_LT(falling->GetPosition().y, -1.0f);
}

}  // namespace
