// Swipes through the director's touch input on small fixture levels: what a cut splits,
// what it costs, and what it leaves alone.

#include "tests/gameplay_e2e/GameTest.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "apps/plankfall-sim/Soak.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "gameplay/TouchTrailLayer.h"
#include "tests/support/LogCapture.h"

namespace e2e {
namespace {

using pf::test::kPlatform;
using pf::test::kSolid;
using pf::test::kTarget;
using pf::test::kTrigger;

// Level 2: target 70 %, 4 cuts. A 100 × 100 target box rests on a platform; in layer
// points the box spans x 270..370, y 120..220 and the platform x 120..520, y 100..120.
pf::test::LevelBuilder boxOnPlatform(int boxColour = kTarget) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20, 120, 90, 60);
  const int box = level.rectClip(100, 100);
  level.platform(plank, -200, 100);
  level.box(box, -50, 120, boxColour);
  return level;
}

TEST_F(GameTest, SwipeAcrossABoxSplitsItAndSpendsOneCut) {
  start(boxOnPlatform(), 2);
  driver->runUntilRest(600);
  ASSERT_EQ(countPieces(kTarget), 1);
  const double area = game()->getTotalArea();
  EXPECT_DOUBLE_EQ(area, 10000.0);

  {
    pf::test::LogCapture log;
    driver->swipe({318, 300}, {322, 60});
    EXPECT_EQ(log.count("remainednumberofCut3"), 1u);
    EXPECT_TRUE(log.errors().empty());
  }
  EXPECT_EQ(game()->getRemainingCuts(), 3);
  EXPECT_EQ(game()->getCutsUsed(), 1);
  EXPECT_EQ(HelloWorld::inPlay().remainingCuts, 3);
  // The cut original waits, static and off screen, for the next frame's clean-up.
  EXPECT_EQ(countPieces(kTarget), 2);
  EXPECT_EQ(HelloWorldProbe::pendingRemovals(game()), 1u);

  driver->step(1);
  EXPECT_EQ(HelloWorldProbe::pendingRemovals(game()), 0u);
  EXPECT_EQ(countPieces(kTarget), 2);
  double pieces = 0;
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s != nullptr && s->getColor() == kTarget) {
      EXPECT_FALSE(s->getoriginal());
      EXPECT_EQ(b->GetType(), b2_dynamicBody);
      pieces += s->getArea();
    }
  }
  EXPECT_NEAR(pieces, area, 1.0);
  // The platform was crossed as well, but platforms are not cut.
  EXPECT_EQ(countPieces(kPlatform), 0);
}

// A cut exactly through two opposite corners of a box (or within 0.01 point of them) splits it
// into two triangles: the corners the cut passes count as its ends (it left the box whole).
TEST_F(GameTest, ACutThroughTwoOppositeCornersSplitsTheBoxIntoTwoTriangles) {
  for (const float off : {0.0f, 0.01f, -0.01f}) {
    SCOPED_TRACE(off);
    start(boxOnPlatform(), 2);
    driver->runUntilRest(600);
    b2Body* box = nullptr;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      if (auto* s = spriteOf(b); s != nullptr && s->getColor() == kTarget) box = b;
    }
    ASSERT_NE(box, nullptr);
    const auto* shape = static_cast<const b2PolygonShape*>(box->GetFixtureList()->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    // Opposite corners in layer points, the cut running past both.
    const b2Vec2 a = 32.0f * box->GetWorldPoint(shape->m_vertices[0]);
    const b2Vec2 c = 32.0f * box->GetWorldPoint(shape->m_vertices[2]);
    b2Vec2 along = c - a;
    along.Normalize();
    const b2Vec2 normal(-along.y, along.x);
    const b2Vec2 from = a - 30.0f * along + off * normal;
    const b2Vec2 to = c + 30.0f * along + off * normal;
    driver->swipe({from.x, from.y}, {to.x, to.y});
    driver->step(1);
    int triangles = 0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto* s = spriteOf(b);
      if (s == nullptr || s->getColor() != kTarget) continue;
      EXPECT_EQ(static_cast<const b2PolygonShape*>(b->GetFixtureList()->GetShape())->m_count, 3);
      ++triangles;
    }
    EXPECT_EQ(triangles, 2);
    eng::Director::getInstance()->reset();
  }
}

// A swipe whose ends lie far off the board cuts as its part on the board does: single-precision
// ray casts along a segment 1e38 points long once placed the hits anywhere, and the pieces
// invented area (a negative fallen share).
TEST_F(GameTest, ASwipeWithFarAwayEndsCutsLikeItsPartOnTheBoard) {
  struct Case {
    const char* name;
    eng::Vec2 from, to;
  };
  const Case cases[] = {
      {"far start above", {318.0f + 5e36f, 3e38f}, {318.0f, 60.0f}},
      {"both ends far to the sides", {1e38f, 175.0f}, {-1e38f, 170.0f}},
      {"far end below", {318.0f, 300.0f}, {322.0f + 4e35f, -2.4e37f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(boxOnPlatform(), 2);
    driver->runUntilRest(600);
    driver->swipe(c.from, c.to);
    driver->step(1);
    ASSERT_EQ(countPieces(kTarget), 2);
    double area = 0.0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto* sprite = spriteOf(b);
      if (sprite == nullptr || sprite->getColor() != kTarget) continue;
      area += sprite->getArea();
      // Each piece is a part of the 100 x 100 box at x 270..370, y 120..220.
      const b2Vec2 at = b->GetWorldCenter();
      EXPECT_NEAR(at.x * pf::kPointsPerMeter, 320.0f, 50.0f);
      EXPECT_NEAR(at.y * pf::kPointsPerMeter, 170.0f, 50.0f);
    }
    EXPECT_NEAR(area, 10000.0, 1.0);
    EXPECT_LE(game()->getAreaOnBoard(), game()->getTotalArea() + 1.0);
  }
}

TEST_F(GameTest, OneSwipeAcrossTwoBoxesSpendsOneCut) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(500, 20);
  const int box = level.rectClip(100, 100);
  level.platform(plank, -250, 100);
  level.box(box, -180, 120, kTarget);
  level.box(box, 60, 120, kTarget);
  start(level, 2);
  driver->runUntilRest(600);

  driver->swipe({60, 170}, {600, 175});
  EXPECT_EQ(countPieces(kTarget), 4);
  EXPECT_EQ(game()->getRemainingCuts(), 3);
  EXPECT_EQ(game()->getCutsUsed(), 1);
}

TEST_F(GameTest, GrazeTapAndSolidBoxesSplitNothing) {
  // A target box with one corner cut off: the short edge lies wholly in one quadrant
  // around the centre.
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  pf::test::Clip chamfered;
  chamfered.w = 100;
  chamfered.h = 100;
  chamfered.outline = {{0, 0}, {100, 0}, {100, 90}, {90, 100}, {0, 100}};
  const int box = level.addClip(chamfered);
  const int solid = level.rectClip(60, 60, 90, 90, 90);
  level.platform(plank, -200, 100);
  level.box(box, -50, 120, kTarget);
  level.box(solid, -180, 120, kSolid);
  start(level, 2);
  driver->runUntilRest(600);
  const int bodies = bodyCount();

  // Along the cut-off corner's edge, wherever the box came to rest.
  b2Body* target = nullptr;
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s != nullptr && s->getColor() == kTarget) target = b;
  }
  ASSERT_NE(target, nullptr);
  const b2Vec2 p = 32.0f * target->GetWorldPoint(b2Vec2(100.0f / 32, 90.0f / 32));
  const b2Vec2 q = 32.0f * target->GetWorldPoint(b2Vec2(90.0f / 32, 100.0f / 32));
  const b2Vec2 d = q - p;
  driver->swipe({p.x - d.x, p.y - d.y}, {q.x + d.x, q.y + d.y});
  // A tap casts nothing, nor does a finger that moved only a few points.
  driver->tap({320, 170});
  driver->swipe({318, 170}, {321, 172});
  // Colour 4 resists an ordinary cut.
  driver->swipe({178, 300}, {182, 40});
  driver->step(1);
  EXPECT_EQ(bodyCount(), bodies);
  EXPECT_EQ(game()->getRemainingCuts(), 4);
  EXPECT_EQ(game()->getCutsUsed(), 0);

  // The same box cut for real by a swipe straight down: its two ends share an x.
  driver->swipe({320, 300}, {320, 60});
  EXPECT_EQ(countPieces(kTarget), 2);
  driver->step(1);

  // An armed power cut that misses everything stays armed; the next one that cuts
  // splits the solid box and is used up.
  game()->setPowerCutArmed(true);
  driver->swipe({560, 300}, {562, 40});
  EXPECT_TRUE(game()->isPowerCutArmed());
  driver->swipe({178, 300}, {182, 40});
  EXPECT_EQ(countPieces(kSolid), 2);
  EXPECT_FALSE(game()->isPowerCutArmed());
  EXPECT_EQ(game()->getRemainingCuts(), 2);
}

TEST_F(GameTest, TheLastCutStillSplitsAndCutsNeverGoBelowZero) {
  start(boxOnPlatform(), 2);
  driver->runUntilRest(600);
  game()->setRemainingCuts(1);

  driver->swipe({300, 300}, {302, 60});
  EXPECT_EQ(countPieces(kTarget), 2);
  EXPECT_EQ(game()->getRemainingCuts(), 0);
  driver->step(1);

  // Out of cuts: the swipe is cast but splits nothing.
  driver->swipe({340, 300}, {342, 60});
  driver->step(1);
  EXPECT_EQ(countPieces(kTarget), 2);
  EXPECT_EQ(game()->getRemainingCuts(), 0);
  EXPECT_EQ(game()->getCutsUsed(), 1);
}

TEST_F(GameTest, ACancelledTouchCutsLikeALiftedFinger) {
  start(boxOnPlatform(), 2);
  driver->runUntilRest(600);
  eng::Director* director = eng::Director::getInstance();
  auto at = [&](float x, float y) {
    const eng::Vec2 w = director->convertToUI({x, y});
    return std::vector<eng::TouchPoint>{{77, w.x, w.y}};
  };
  director->handleTouchesBegin(at(318, 300));
  director->handleTouchesMove(at(320, 180));
  ASSERT_EQ(game()->getTrailLayer()->activeBladeCount(), 1u);
  director->handleTouchesCancel(at(322, 60));
  EXPECT_EQ(countPieces(kTarget), 2);
  EXPECT_EQ(game()->getRemainingCuts(), 3);
  EXPECT_EQ(game()->getTrailLayer()->activeBladeCount(), 0u);
  // The blade drains and removes itself.
  driver->step(120);
  EXPECT_TRUE(game()->getTrailLayer()->getChildren().empty());
}

TEST_F(GameTest, ATriggerAddsOneCutOnce) {
  // A box falls through two trigger sensors, one above the other.
  pf::test::LevelBuilder level;
  const int box = level.rectClip(60, 60);
  const int sensor = level.rectClip(200, 20, 80, 200, 80);
  const int plank = level.rectClip(400, 20);
  level.box(box, -30, 700, kTarget);
  level.element(sensor, -100, 500, pf::test::kObstacle, kTrigger);
  level.element(sensor, -100, 300, pf::test::kObstacle, kTrigger);
  level.platform(plank, -200, 100);
  start(level, 2);
  const int bodies = bodyCount();
  driver->runUntilRest(900);

  EXPECT_TRUE(HelloWorldProbe::isBonusCutTaken(game()));
  EXPECT_EQ(game()->getRemainingCuts(), 5);
  // The first trigger touched is gone; the second stays.
  EXPECT_EQ(bodyCount(), bodies - 1);
  int triggers = 0;
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s != nullptr && s->getColor() == kTrigger) {
      ++triggers;
      EXPECT_GT(b->GetPosition().y * 32.0f, 250.0f);
      EXPECT_LT(b->GetPosition().y * 32.0f, 350.0f);
    }
  }
  EXPECT_EQ(triggers, 1);
}

TEST_F(GameTest, StickyWeldsAndBoltPinsFormInTheFrameAfterTheContact) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  const int box = level.rectClip(80, 80);
  const int bar = level.rectClip(200, 30);
  level.platform(plank, -200, 100, pf::code(pf::Property::Sticky));
  level.box(box, -40, 120, kTarget);
  level.element(bar, -100, 500, pf::test::kElement, kTarget, pf::code(pf::Property::Bolted));
  std::string error;
  ASSERT_TRUE(level.write(data->path(), 2, &error)) << error;

  HelloWorld::setLevel(2);
  eng::Scene* scene = HelloWorld::scene();
  ASSERT_NE(scene, nullptr);
  eng::Director::getInstance()->runWithScene(scene);
  auto* layer = dynamic_cast<HelloWorld*>(scene->getChildren().front());
  ASSERT_NE(layer, nullptr);
  // Built, not yet stepped: only the bolted bar's two bolt joints exist (the bar and
  // its bolts are joined, so they never report a contact).
  EXPECT_EQ(layer->getWorld()->GetJointCount(), 2);

  driver->step(1);
  // The box touched the sticky platform during the step; the weld was made after it,
  // never inside the contact callback.
  EXPECT_EQ(HelloWorldProbe::pendingWelds(layer), 0u);
  EXPECT_EQ(HelloWorldProbe::pendingPins(layer), 0u);
  int welds = 0, revolutes = 0;
  for (b2Joint* j = layer->getWorld()->GetJointList(); j != nullptr; j = j->GetNext()) {
    if (j->GetType() == e_weldJoint) ++welds;
    if (j->GetType() == e_revoluteJoint) ++revolutes;
  }
  EXPECT_GE(welds, 1);
  EXPECT_EQ(revolutes, 2);
  // The bolted bar is drawn neutral whatever the file said.
  EXPECT_EQ(countPieces(pf::test::kNeutral), 1);
}

// A sliver cut off a box's corner falls onto a sticky platform and is not welded to it: its
// inertia is tiny against the weld's lever arm (the weld is anchored at the platform's origin,
// metres away), and the joint solve once flung it thousands of points off the board, and on
// other boards to 1e12 m, turning the platform and everything touching it to NaN.
TEST_F(GameTest, ASliverFallingOnAStickyPlatformIsNotWeldedAndNothingBlowsUp) {
  for (const float leg : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(leg);
    pf::test::LevelBuilder level;
    level.platform(level.rectClip(400, 20), -200, 100, pf::code(pf::Property::Sticky));
    level.platform(level.rectClip(200, 20), -200, 300);
    level.box(level.rectClip(100, 100), -70, 320, kTarget);  // x 250..350, y 320..420
    start(level, 2);
    driver->runUntilRest(600);
    // Across the overhanging lower right corner (350, 320), about `leg` points in along each edge.
    const float c = 350.0f - leg - 320.0f;
    driver->swipe({330.0f, 330.0f - c}, {370.0f, 370.0f - c});
    ASSERT_EQ(countPieces(kTarget), 2);
    for (int frame = 0; frame < 300; ++frame) {
      driver->step(1);
      std::string broken;
      ASSERT_TRUE(pf::sim::checkWorld(*game(), broken)) << "frame " << frame << ": " << broken;
      for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        const b2Vec2 at = b->GetWorldCenter();
        ASSERT_LT(std::abs(at.x * pf::kPointsPerMeter - 320.0f), 600.0f) << "frame " << frame;
        ASSERT_LT(at.y * pf::kPointsPerMeter, 1000.0f) << "frame " << frame;
      }
    }
    EXPECT_EQ(countPieces(kTarget), 2);
  }
}

TEST_F(GameTest, CuttingABoltedBarBetweenItsBoltsHangsEachPieceOnOneBolt) {
  pf::test::LevelBuilder level;
  const int bar = level.rectClip(200, 30);
  level.element(bar, -100, 500, pf::test::kElement, kTarget, pf::code(pf::Property::Bolted));
  start(level, 2);
  driver->runUntilRest(300);
  driver->swipe({318, 600}, {322, 420});
  EXPECT_EQ(countPieces(pf::test::kNeutral), 2);
  EXPECT_EQ(game()->getRemainingCuts(), 3);
  driver->step(1);
  EXPECT_EQ(HelloWorldProbe::pendingPins(game()), 0u);
  driver->step(119);
  // The original's bolt joints went with it; each piece touched one bolt and was pinned
  // to it in the frame after.
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s == nullptr || s->getColor() != pf::test::kNeutral) continue;
    int joints = 0;
    for (b2JointEdge* e = b->GetJointList(); e != nullptr; e = e->next) ++joints;
    EXPECT_EQ(joints, 1);
    EXPECT_GT(b->GetPosition().y * 32.0f, 380.0f);
  }
}

// The bolts stay where the level put them while the box is cut and hangs on them; a
// restart draws them once more, not twice.
TEST_F(GameTest, BoltedBarShowsItsTwoBoltsAtTheBoltPointsThroughCutsAndRestarts) {
  const std::vector<uint8_t> grey(30 * 30 * 4, 180);
  std::filesystem::create_directories(data->path() / "Border");
  ASSERT_TRUE(eng::Image::savePng((data->path() / "Border" / "bolt.png").string(), 30, 30, grey.data()));
  pf::test::LevelBuilder level;
  const int bar = level.rectClip(200, 30);
  level.element(bar, -100, 500, pf::test::kElement, kTarget, pf::code(pf::Property::Bolted));
  start(level, 2);

  auto boltsAt = [this]() {
    std::vector<eng::Vec2> at;
    for (eng::Node* child : HelloWorldProbe::boardLayer(game())->getChildren()) {
      if (child->getTag() == HelloWorld::kTagBoltPicture) at.push_back(child->getPosition());
    }
    return at;
  };
  // A tenth in from each side, half-way up: (220 + 20, 500 + 15) and (220 + 180, 515).
  const float bottom = game()->getVisibleRect().getMinY();
  auto expectBolts = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<eng::Vec2> at = boltsAt();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_FLOAT_EQ(at[0].x, 240.0f);
    EXPECT_FLOAT_EQ(at[1].x, 400.0f);
    EXPECT_FLOAT_EQ(at[0].y, bottom + 515.0f);
    EXPECT_FLOAT_EQ(at[1].y, bottom + 515.0f);
  };
  expectBolts("built");

  driver->runUntilRest(300);
  driver->swipe({318, 600}, {322, 420});
  driver->step(60);
  EXPECT_EQ(countPieces(pf::test::kNeutral), 2);
  expectBolts("cut");

  game()->RestartGame();
  expectBolts("restarted");
}

TEST_F(GameTest, RestartLeavesNoBodyOfThePreviousAttempt) {
  pf::test::LevelBuilder level = boxOnPlatform();
  const int bar = level.rectClip(200, 30);
  level.element(bar, -100, 500, pf::test::kElement, kTarget, pf::code(pf::Property::Bolted));
  start(level, 2);
  const int bodies = bodyCount();
  const int joints = jointCount();  // bolt joints and the pins made in the first frame
  driver->runUntilRest(600);
  driver->swipe({318, 300}, {322, 60});
  driver->swipe({300, 600}, {302, 420});
  driver->step(30);
  ASSERT_GT(bodyCount(), bodies);

  game()->RestartGame();
  ASSERT_NE(game()->getWorld(), nullptr);
  EXPECT_EQ(bodyCount(), bodies);
  EXPECT_EQ(game()->getRemainingCuts(), 4);
  EXPECT_EQ(game()->getCutsUsed(), 0);
  EXPECT_EQ(game()->getRestartCount(), 1);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  // Every sprite on the board belongs to a body of the new world.
  int sprites = 0;
  for (eng::Node* child : HelloWorldProbe::boardLayer(game())->getChildren()) {
    auto* s = dynamic_cast<PolygonSprite*>(child);
    if (s == nullptr) continue;
    ++sprites;
    bool found = false;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext())
      found |= b == s->getBody();
    EXPECT_TRUE(found);
    EXPECT_TRUE(s->getoriginal());
  }
  int withSprite = 0;
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    if (spriteOf(b) != nullptr) ++withSprite;
  }
  EXPECT_EQ(sprites, withSprite);
  driver->step(1);
  EXPECT_EQ(jointCount(), joints);
  // And the level plays again.
  driver->runUntilRest(600);
  driver->swipe({318, 300}, {322, 60});
  EXPECT_EQ(game()->getRemainingCuts(), 3);
}

}  // namespace
}  // namespace e2e
