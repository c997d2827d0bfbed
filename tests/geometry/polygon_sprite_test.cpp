/*
 * Checks the polygon sprites against a real Box2D world: outlines and settings go in as a Body
 * record, and the tests read back the body, its fixture, the bolts and the texture mapping.
 * Positions, outlines and areas are in points, while Box2D works in metres at 32 points to the
 * metre, so many expected values are a point value divided by 32. Sprites made through the factory
 * calls are left to the autorelease pool, which has to be drained before the textures they use are
 * released. The last two tests need no world and drive the filled polygon directly, including the
 * shared border sprites it reads from globals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "geometry/PolygonSprite.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr pf::ElementType kLoose = pf::ElementType::Loose;

// Hands back a texture holding the reference that new gave it, so the caller must release it. The
// pixels are one opaque white block, since these tests read coordinates and not colours.
eng::Texture2D* makeTexture(int w, int h) {
  auto* tex = new eng::Texture2D();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
  EXPECT_TRUE(tex->initWithRgba(w, h, std::move(pixels), true));
  return tex;
}

// Keeps the points in the order given, so the winding of the literal in a test is the winding the
// factory receives.
VertexRecordList clipOutline(const std::vector<std::pair<float, float>>& points) {
  VertexRecordList list;
  for (const auto& [x, y] : points) {
    VertexRecord v;
    v.x = x;
    v.y = y;
    list.push_back(v);
  }
  return list;
}

// Gives each test its own empty world and one 100 by 40 texture, the size that the expected areas
// and texture coordinates are worked out from.
class PolygonSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { texture = makeTexture(100, 40); }
  void TearDown() override {
    // Drained first so that pooled sprites let go while the world and the texture still exist. The
    // world is a member and is destroyed only after TearDown.
    eng::PoolManager::getInstance()->drain();
    texture->release();
  }

  // Builds an unscaled element whose outline is the whole picture, wound counter-clockwise. The
  // angle is not set here; tests that need one set it on the returned record.
  Body record(pf::ElementType type, pf::Colour colour, pf::Property property, float x = 200, float y = 300) {
    Body b;
    b.setType(pf::code(type));
    b.setColor(pf::code(colour));
    b.setProperty(pf::code(property));
    b.setXops(x);
    b.setYops(y);
    b.setWidth(1.0f);
    b.setHeight(1.0f);
    b.setTexture(texture);
    b.setTemporaryVertices(clipOutline({{0, 0}, {100, 0}, {100, 40}, {0, 40}}));
    return b;
  }

  // Box2D keeps its bodies in a linked list, so the count comes from walking it. Bolts are bodies
  // too and are included.
  int bodyCount() const {
    int n = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) ++n;
    return n;
  }
  int jointCount() {
    int n = 0;
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) ++n;
    return n;
  }

  // Gravity acts only when a test calls Step. Where none does, bodies stay exactly where they were
  // created and can be compared with the record.
  b2World world{b2Vec2(0.0f, -10.0f)};
  eng::Texture2D* texture = nullptr;
};

TEST_F(PolygonSpriteTest, ObstacleSettingsByPropertyAndColour) {
  using P = pf::Property;
  using C = pf::Colour;
  // One row per combination, with the fixture values it must produce. Friction and restitution
  // follow the property, while the sensor flag follows the colour: the Trigger row has no property
  // and still becomes a sensor.
  struct Case {
    P property;
    C colour;
    float friction, restitution;
    bool sensor;
  } cases[] = {{P::None, C::None, 0.15f, 0.0f, false},
               {P::Slippery, C::None, 0.0f, 0.0f, false},
               {P::Sticky, C::None, 1.0f, 0.0f, false},
               {P::Jumper, C::None, 0.15f, 2.0f, false},
               {P::IntroducedObstacle, C::None, 0.15f, 0.0f, false},
               {P::None, C::Trigger, 0.15f, 0.0f, true}};
  for (const Case& c : cases) {
    // The obstacles pile up at the same spot in one world. That is harmless because the world is
    // never stepped and each pass reads the body through its own sprite.
    Polygon* p = Polygon::createBasePolygon(&world, record(pf::ElementType::Obstacle, c.colour, c.property));
    ASSERT_NE(p, nullptr);
    b2Body* body = p->getBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    const b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), c.friction) << "property " << pf::code(c.property);
    EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution) << "property " << pf::code(c.property);
    EXPECT_EQ(f->IsSensor(), c.sensor);
    // The link from body back to sprite is what lets code that walks the world's bodies find the
    // node to move.
    EXPECT_EQ(spriteOf(body), p);
    EXPECT_TRUE(p->getoriginal());
    EXPECT_EQ(p->getColor(), c.colour);
    EXPECT_EQ(p->getBodyType(), c.property);
    EXPECT_EQ(p->getBorderCode(), 0);  // obstacles (type 0) draw no border
    // 200 / 32 = 6.25 and 300 / 32 = 9.375, so the body's origin is the record's position and not
    // the middle of the box.
    EXPECT_NEAR(body->GetPosition().x, 6.25f, 1e-6f);
    EXPECT_NEAR(body->GetPosition().y, 9.375f, 1e-6f);
    EXPECT_DOUBLE_EQ(p->getArea(), 4000.0);
  }
}

// The Jumper property makes an obstacle bounce with restitution 2, but a loose element keeps
// restitution 0 and the ordinary friction. The property is still stored and can be read from both
// the sprite and its record.
TEST_F(PolygonSpriteTest, LooseJumperIsAnOrdinaryLooseElementThatRemembersItsProperty) {
  Polygon* p =
      Polygon::createPolygon(&world, record(kLoose, pf::Colour::Target, pf::Property::Jumper), false);
  ASSERT_NE(p, nullptr);
  const b2Fixture* f = p->getBody()->GetFixtureList();
  EXPECT_EQ(p->getBody()->GetType(), b2_dynamicBody);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.15f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
  EXPECT_FLOAT_EQ(f->GetDensity(), 0.01f);
  EXPECT_FALSE(f->IsSensor());
  // The plain numbers are the stored codes: 3 for Jumper, 1 for Target. The border code follows
  // the colour.
  EXPECT_EQ(p->getBodyType(), 3);
  EXPECT_EQ(p->getColor(), 1);
  EXPECT_EQ(p->getBorderCode(), 1);
  EXPECT_EQ(p->getPhyBody().getProperty(), 3);
  EXPECT_FALSE(p->getsliceEntered());
  EXPECT_FALSE(p->getsliceExited());
  EXPECT_EQ(bodyCount(), 1);
}

// The record asks for Risky, but Bolted overrides the colour, and the border follows the
// overridden colour.
TEST_F(PolygonSpriteTest, BoltedElementIsPinnedAndNeutral) {
  Polygon* p = Polygon::createPolygon(&world, record(kLoose, pf::Colour::Risky, pf::Property::Bolted), false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getColor(), pf::Colour::Neutral);
  EXPECT_EQ(p->getBorderCode(), pf::Colour::Neutral);
  EXPECT_EQ(p->getBodyType(), pf::Property::Bolted);
  // Three bodies are the element and one for each of its two bolts. Each joint has the bolt as
  // body A and the element as body B.
  EXPECT_EQ(bodyCount(), 3);
  ASSERT_EQ(jointCount(), 2);
  std::vector<float> xs;
  for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
    EXPECT_EQ(j->GetBodyB(), p->getBody());
    EXPECT_EQ(spriteOf(j->GetBodyB()), p);
    EXPECT_EQ(spriteOf(j->GetBodyA()), nullptr) << "a bolt has no sprite";
    // The bolts sit at half height, 300 + 40 / 2 = 320, and 10 points in from either end of the
    // 100-point box: 200 + 10 = 210 and 200 + 90 = 290.
    EXPECT_NEAR(j->GetAnchorA().y * 32.0f, 320.0f, 1e-3f);
    xs.push_back(j->GetAnchorA().x * 32.0f);
  }
  // Sorted so that the checks don't depend on the order in which the world lists its joints.
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 210.0f, 1e-3f);
  EXPECT_NEAR(xs[1], 290.0f, 1e-3f);
  // One simulated second. A free body would drop about 5 metres under this gravity, so staying
  // within 0.01 shows that the joints hold it.
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 6);
  EXPECT_NEAR(p->getBody()->GetPosition().y, 9.375f, 0.01f);
}

// The node, placed as the game layer syncs it, must cover exactly the body's
// fixture in the world: rotation 90 means turned 90 degrees clockwise about
// the element's origin (its picture's lower-left corner).
TEST_F(PolygonSpriteTest, RotationNinetyIsDrawnTurnedClockwise) {
  Body r = record(kLoose, pf::Colour::Target, pf::Property::None);
  r.setAngle(90.0f);
  Polygon* p = Polygon::createPolygon(&world, r, false);
  ASSERT_NE(p, nullptr);
  b2Body* body = p->getBody();
  // Records count degrees clockwise and Box2D counts radians counter-clockwise, so 90 becomes 360
  // - 90 = 270 degrees, or 3 pi / 2.
  EXPECT_NEAR(body->GetAngle(), 3.0f * static_cast<float>(M_PI) / 2.0f, 1e-5f);

  p->setPosition(body->GetPosition().x * 32.0f, body->GetPosition().y * 32.0f);
  // Node rotation is clockwise in degrees, hence the minus sign and the factor 180 / pi. The
  // body's 270 degrees become -270, the same direction as 90 clockwise. The transform is read only
  // after position and rotation are both set.
  p->setRotation(-body->GetAngle() * 57.29578f);
  const eng::AffineTransform t = p->nodeToParentTransform();
  const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
  for (int i = 0; i < shape->m_count; ++i) {
    // Inside this loop the name world means the vertex's place in points and hides the fixture's
    // b2World.
    const b2Vec2 world = 32.0f * body->GetWorldPoint(shape->m_vertices[i]);
    const eng::Vec2 local(shape->m_vertices[i].x * 32.0f, shape->m_vertices[i].y * 32.0f);
    const eng::Vec2 drawn = t.apply(local);
    EXPECT_NEAR(drawn.x, world.x, 1e-2f) << i;
    EXPECT_NEAR(drawn.y, world.y, 1e-2f) << i;
  }
  // Clockwise: the picture's right end (100, 0) now points down from the origin.
  const eng::Vec2 rightEnd = t.apply(eng::Vec2(100.0f, 0.0f));
  // Turning (100, 0) clockwise by 90 degrees gives (0, -100); added to the origin (200, 300), that
  // is (200, 200).
  EXPECT_NEAR(rightEnd.x, 200.0f, 1e-2f);
  EXPECT_NEAR(rightEnd.y, 200.0f, 1e-2f);
}

TEST_F(PolygonSpriteTest, ClockwiseOutlineIsTurnedRoundAndKept) {
  pf::test::LogCapture log;
  Body r = record(kLoose, pf::Colour::Target, pf::Property::None);
  r.setTemporaryVertices(clipOutline({{0, 40}, {100, 40}, {100, 0}, {0, 0}}));
  Polygon* p = Polygon::createPolygon(&world, r, false);
  ASSERT_NE(p, nullptr);
  const auto* shape = static_cast<const b2PolygonShape*>(p->getBody()->GetFixtureList()->GetShape());
  EXPECT_EQ(shape->m_count, 4);
  // This order has a signed area of -4000, so a positive result shows the winding was dealt with.
  // Four corners make two triangles, hence six triangle vertices, and the empty log shows the
  // outline was not refused.
  EXPECT_DOUBLE_EQ(p->getArea(), 4000.0);
  EXPECT_EQ(p->getTriangleVertexCount(), 6);
  EXPECT_TRUE(log.lines().empty());
}

// Each bad outline is tried both as an obstacle and as a loose element. A refusal must return
// null, leave no body or joint behind and log the level, the element and the reason.
TEST_F(PolygonSpriteTest, RefusedOutlinesLeaveTheElementOutWithOneLogLine) {
  pf::test::LogCapture log;
  struct Case {
    const char* name;
    VertexRecordList outline;
    // Kept as the raw property code. The row with 4 is a bolted element, which shows that a
    // refused outline leaves no bolts in the world either.
    int property;
    const char* reason;
  } cases[] = {
      {"LShape", clipOutline({{0, 0}, {100, 0}, {100, 20}, {50, 20}, {50, 40}, {0, 40}}), 0, "not convex"},
      {"Collinear", clipOutline({{0, 0}, {50, 20}, {100, 40}}), 0, "zero area"},
      {"TwoVertices", clipOutline({{0, 0}, {100, 0}}), 0, "fewer than 3 vertices"},
      {"Empty", {}, 0, "fewer than 3 vertices"},
      {"RepeatedVertex", clipOutline({{0, 0}, {100, 0}, {100, 0}, {100, 40}}), 0, "degenerate edge"},
      {"BoltedLShape", clipOutline({{0, 0}, {100, 0}, {100, 20}, {50, 20}, {50, 40}, {0, 40}}), 4,
       "not convex"},
  };
  // 46 points on an ellipse with radii 50 and 20, one over the limit of 45. The shape is convex
  // and fits the picture, so the vertex count is the sole reason to refuse it.
  VertexRecordList tooMany;
  for (int i = 0; i < 46; ++i) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / 46.0f;
    VertexRecord v;
    v.x = 50.0f + 50.0f * std::cos(a);
    v.y = 20.0f + 20.0f * std::sin(a);
    tooMany.push_back(v);
  }
  for (const Case& c : cases) {
    for (pf::ElementType type : {pf::ElementType::Obstacle, kLoose}) {
      // Cleared on every pass so that the check for exactly one line counts this refusal alone.
      log.clear();
      Body r = record(type, pf::Colour::Target, static_cast<pf::Property>(c.property));
      r.setTemporaryVertices(c.outline);
      Polygon* p = type == pf::ElementType::Obstacle
                       ? Polygon::createBasePolygon(&world, r, ElementRef{7, 3})
                       : Polygon::createPolygon(&world, r, false, ElementRef{7, 3});
      EXPECT_EQ(p, nullptr) << c.name;
      EXPECT_EQ(bodyCount(), 0) << c.name;
      EXPECT_EQ(jointCount(), 0) << c.name;
      // ASSERT and not EXPECT, because the next check reads the first line and must not run on an
      // empty log.
      ASSERT_EQ(log.lines().size(), 1u) << c.name;
      EXPECT_EQ(log.lines()[0], std::string("Level 7 element 3 left out: bad outline (") + c.reason + ")")
          << c.name;
    }
  }
  log.clear();
  Body r = record(kLoose, pf::Colour::Target, pf::Property::None);
  r.setTemporaryVertices(tooMany);
  EXPECT_EQ(Polygon::createPolygon(&world, r, false, ElementRef{12, 0}), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Level 12 element 0 left out: bad outline (more than 45 vertices)");
}

TEST_F(PolygonSpriteTest, ScaledElementStretchesOutlineAndTextureMapping) {
  Body r = record(kLoose, pf::Colour::Target, pf::Property::None, 0, 0);
  r.setWidth(1.5f);
  r.setHeight(0.5f);
  Polygon* p = Polygon::createPolygon(&world, r, false);
  ASSERT_NE(p, nullptr);
  // Width 100 * 1.5 = 150 and height 40 * 0.5 = 20, so the area is that of the stretched box,
  // 3000, and not the picture's 4000.
  EXPECT_DOUBLE_EQ(p->getArea(), 150.0 * 20.0);
  EXPECT_FLOAT_EQ(p->getPolygonScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(p->getPolygonScaleY(), 0.5f);
  // The far corner (150, 20) of the stretched box samples the picture's
  // top-right corner: u = 1, v = 1 - 1 = 0.
  const Vector2dVector& pts = p->getTrianglePoints();
  const Vector2dVector& uv = p->getTextureCoordinates();
  ASSERT_EQ(pts.size(), uv.size());
  // Without this flag the test would pass even if no triangle vertex lay at the far corner, as the
  // checks in the loop would never run.
  bool seen = false;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (std::fabs(pts[i].x - 150.0f) < 1e-3f && std::fabs(pts[i].y - 20.0f) < 1e-3f) {
      EXPECT_NEAR(uv[i].x, 1.0f, 1e-5f);
      EXPECT_NEAR(uv[i].y, 0.0f, 1e-5f);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST_F(PolygonSpriteTest, PieceSpriteForAnExistingBody) {
  // These vertices are in metres, unlike the record outlines. A leg of 1 is 32 points, which gives
  // the area 0.5 * 32 * 32 = 512.
  const std::vector<b2Vec2> piece = {{0, 0}, {1, 0}, {0, 1}};
  b2Body* body =
      PolygonSprite::createBodyForWorld(&world, b2Vec2(2, 3), 1.0f, piece.data(), 3, 0.01f, 0.15f, 0.0f);
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->GetAngle(), 0.0f);  // the angle argument is not used
  PolygonSprite* s = PolygonSprite::spriteWithTexture(texture, body, false, 2, 2, 4, 1.0f, 1.0f, true);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->getoriginal());
  EXPECT_TRUE(s->isUprightTexture());
  EXPECT_EQ(s->getBorderCode(), 2);
  EXPECT_EQ(s->getTriangleVertexCount(), 3);
  EXPECT_NEAR(s->getArea(), 0.5 * 32.0 * 32.0, 1e-6);
  // Upright: v is not flipped. The point (32, 0) samples (0.32, 0).
  for (size_t i = 0; i < s->getTrianglePoints().size(); ++i) {
    const Vector2d pt = s->getTrianglePoints()[i];
    // With the upright mapping v is y / 40, so (0, 32) samples v = 0.8. The flipped mapping of
    // ordinary elements would give 1 - 0.8 = 0.2.
    EXPECT_NEAR(s->getTextureCoordinates()[i].x, pt.x / 100.0f, 1e-6f);
    EXPECT_NEAR(s->getTextureCoordinates()[i].y, pt.y / 40.0f, 1e-6f);
  }
  // Centroid of the triangle, and the anchor derived from it.
  EXPECT_NEAR(s->getcentriod().x, 1.0f / 3.0f, 1e-5f);
  // The centroid lies 32 / 3, about 10.67 points, along each axis. Divided by the picture size,
  // that gives an anchor of about (0.107, 0.267).
  EXPECT_NEAR(s->getAnchorPoint().x, (32.0f / 3.0f) / 100.0f, 1e-5f);
  EXPECT_NEAR(s->getAnchorPoint().y, (32.0f / 3.0f) / 40.0f, 1e-5f);
  // The anchor must not move the drawing off the body.
  EXPECT_EQ(s->getAnchorPointInPoints(), eng::Vec2(0, 0));

  // A missing body is answered with null and not with a sprite that has no body.
  EXPECT_EQ(PolygonSprite::spriteWithTexture(texture, nullptr, false, 1, 1, 0, 1, 1, false), nullptr);
}

// The call takes points and moves node and body together: -640 / 32 = -20 and -960 / 32 = -30. The
// angle is read beforehand because the move must carry it over unchanged.
TEST_F(PolygonSpriteTest, SetPositionAbcMovesBodyAndKeepsAngle) {
  Body r = record(kLoose, pf::Colour::Target, pf::Property::None);
  r.setAngle(30.0f);
  Polygon* p = Polygon::createPolygon(&world, r, false);
  ASSERT_NE(p, nullptr);
  const float angle = p->getBody()->GetAngle();
  p->setPositionABC(eng::Vec2(-640.0f, -960.0f));
  EXPECT_EQ(p->getPosition(), eng::Vec2(-640.0f, -960.0f));
  EXPECT_FLOAT_EQ(p->getBody()->GetPosition().x, -20.0f);
  EXPECT_FLOAT_EQ(p->getBody()->GetPosition().y, -30.0f);
  EXPECT_FLOAT_EQ(p->getBody()->GetAngle(), angle);
}

// The two lists trace the same square in opposite directions, so the sign of the winding must not
// reach the result.
TEST_F(PolygonSpriteTest, CalcAreaOfTheSquareInBothWindings) {
  EXPECT_DOUBLE_EQ(PolygonSprite::CalcArea({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 100.0);
  EXPECT_DOUBLE_EQ(PolygonSprite::CalcArea({{0, 10}, {10, 10}, {10, 0}, {0, 0}}), 100.0);
}

TEST_F(PolygonSpriteTest, PolygonKeepsItsTextureAlive) {
  const unsigned before = texture->getReferenceCount();
  {
    eng::RefPtr<PRFilledPolygon> polygon =
        PRFilledPolygon::filledPolygonWithPointsAndTexture({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, texture);
    ASSERT_TRUE(polygon);
    EXPECT_GT(texture->getReferenceCount(), before);
    // Drops the pool's reference while the RefPtr still holds the polygon. Leaving the scope then
    // frees the polygon, and the texture's count can return to its starting value.
    eng::PoolManager::getInstance()->drain();
  }
  EXPECT_EQ(texture->getReferenceCount(), before);
}

TEST(FilledPolygon, PointsTrianglesAndTextureCoordinates) {
  eng::Texture2D* tex = makeTexture(256, 128);
  PRFilledPolygon* p =
      PRFilledPolygon::filledPolygonWithPointsAndTexture({{0, 0}, {128, 0}, {128, 32}, {0, 32}}, tex);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getOutlineCount(), 4);
  EXPECT_EQ(p->getTriangleVertexCount(), 6);
  EXPECT_EQ(p->getBorderCode(), 0);
  EXPECT_FLOAT_EQ(p->getTextureScaleX(), 1.0f);
  for (size_t i = 0; i < p->getTrianglePoints().size(); ++i) {
    const Vector2d pt = p->getTrianglePoints()[i];
    if (pt == Vector2d(128, 32)) {
      // u = 128 / 256 = 0.5, and v is flipped: 1 - 32 / 128 = 0.75.
      EXPECT_FLOAT_EQ(p->getTextureCoordinates()[i].x, 0.5f);
      EXPECT_FLOAT_EQ(p->getTextureCoordinates()[i].y, 0.75f);
    }
  }
  // A different texture remaps at once.
  eng::Texture2D* wide = makeTexture(512, 128);
  p->setTexture(wide);
  for (size_t i = 0; i < p->getTrianglePoints().size(); ++i) {
    EXPECT_FLOAT_EQ(p->getTextureCoordinates()[i].x, p->getTrianglePoints()[i].x / 512.0f);
  }
  // Three collinear points: nothing to draw.
  p->setPoints({{0, 0}, {1, 1}, {2, 2}});
  // The outline is kept even though it yields no triangles, so the two counts can differ.
  EXPECT_EQ(p->getTriangleVertexCount(), 0);
  EXPECT_EQ(p->getOutlineCount(), 3);
  eng::PoolManager::getInstance()->drain();
  wide->release();
  tex->release();
}

TEST(FilledPolygon, BorderOfATriangleDrawsThreeSegmentsTheLastClosing) {
  eng::Texture2D* tex = makeTexture(64, 64);
  eng::Texture2D* lineTex = makeTexture(32, 8);
  eng::RefPtr<eng::Sprite> line = eng::Sprite::createWithTexture(lineTex);
  ASSERT_TRUE(line);
  // The global gets the bare pointer, and the RefPtr above keeps the sprite alive while the global
  // is in use.
  gLineSpriteRisky = line.get();

  // Made with new and not through the pooled factory, so this test owns the reference and releases
  // it at the end. Border code 2 selects the risky line sprite.
  auto* p = new PRFilledPolygon();
  ASSERT_TRUE(p->initWithPointsAndTexture({{0, 0}, {64, 0}, {0, 64}}, tex, 1.0f, 1.0f, 2));
  p->visit();
  EXPECT_EQ(p->getBorderSegmentsDrawn(), 3);
  // The sprite was last placed for the closing segment (0, 64) -> (0, 0).
  EXPECT_EQ(line->getPosition(), eng::Vec2(0, 64));
  // The closing segment is 64 long and the line picture 32 wide, so the scale is 2. At -90 degrees
  // the picture's right end points up; anchored there at (0, 64), the strip runs down to (0, 0).
  EXPECT_FLOAT_EQ(line->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(line->getRotation(), -90.0f);
  EXPECT_EQ(line->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));

  // No border code, or a missing border sprite: no segments.
  p->setBorderCode(0);
  p->visit();
  EXPECT_EQ(p->getBorderSegmentsDrawn(), 0);
  p->setBorderCode(1);
  // Code 1 uses this sprite. The risky one is still set, so a count of zero also shows that no
  // other border sprite is used in its place.
  gLineSpriteGreen = nullptr;
  p->visit();
  EXPECT_EQ(p->getBorderSegmentsDrawn(), 0);

  // After clean-up the triangulation is gone and nothing is drawn.
  p->setBorderCode(2);
  // Code 2 and its sprite are both in place again, so only the lost triangulation can account for
  // zero segments.
  p->cleanup();
  EXPECT_EQ(p->getTriangleVertexCount(), 0);
  p->visit();
  EXPECT_EQ(p->getBorderSegmentsDrawn(), 0);

  // Cleared before the sprite is let go, so that the global doesn't point at a freed sprite in
  // whatever runs next.
  gLineSpriteRisky = nullptr;
  p->release();
  line.reset();
  eng::PoolManager::getInstance()->drain();
  lineTex->release();
  tex->release();
}

}  // namespace
