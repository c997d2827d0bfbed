// The conveyor belt as the game builds it, run frame by frame.

#include "tests/gameplay_e2e/GameTest.h"

#include "gameplay/BeltDrawing.h"

namespace e2e {
namespace {

bool isLink(b2Body* body) {
  const PolygonSprite* sprite = spriteOf(body);
  return sprite != nullptr && sprite->getColor() == pf::Colour::BeltLink;
}

bool joined(b2Body* a, b2Body* b) {
  for (b2JointEdge* edge = a->GetJointList(); edge != nullptr; edge = edge->next) {
    if (edge->other == b) return true;
  }
  return false;
}

// The ropes that close the belt pull its end links onto each other round the wheels; links
// joined to each other must pass through one another, as rope joints let them, or the ends
// jam against the rope.
TEST_F(GameTest, JoinedBeltLinksNeverTouch) {
  pf::test::LevelBuilder level;
  const int w = level.rectClip(64, 64, 90, 90, 110);
  level.element(w, -200, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  level.element(w, 100, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  start(level, 2);
  int ropes = 0;
  for (b2Joint* j = game()->getWorld()->GetJointList(); j != nullptr; j = j->GetNext()) {
    if (j->GetType() != e_distanceJoint) continue;
    ++ropes;
    EXPECT_TRUE(isLink(j->GetBodyA()) && isLink(j->GetBodyB()));
  }
  ASSERT_EQ(ropes, 2);

  int linkContacts = 0;
  for (int frame = 0; frame < 180; ++frame) {
    driver->step(1);
    for (b2Contact* c = game()->getWorld()->GetContactList(); c != nullptr; c = c->GetNext()) {
      b2Body* a = c->GetFixtureA()->GetBody();
      b2Body* b = c->GetFixtureB()->GetBody();
      if (!isLink(a) || !isLink(b)) continue;
      ++linkContacts;
      EXPECT_FALSE(c->IsTouching() && joined(a, b)) << "joined links touch at frame " << frame;
    }
  }
  // Links that are not joined still meet, so the check above has contacts to look at.
  EXPECT_GT(linkContacts, 0);
}

std::vector<pf::conveyor::BeltDrawing*> beltDrawings(eng::Node* board) {
  std::vector<pf::conveyor::BeltDrawing*> found;
  for (eng::Node* child : board->getChildren()) {
    if (auto* band = dynamic_cast<pf::conveyor::BeltDrawing*>(child)) found.push_back(band);
  }
  return found;
}

// The links hang slack between the wheels as gravity takes them; the player sees a band held
// taut round both wheels, moving as they turn, and no link. A restart draws it once again.
TEST_F(GameTest, TheBeltIsDrawnTautRoundItsWheels) {
  pf::test::LevelBuilder level;
  const int w = level.rectClip(64, 64, 90, 90, 110);
  level.element(w, -200, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  level.element(w, 100, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  start(level, 2);
  eng::Node* board = HelloWorldProbe::boardLayer(game());
  // Wheel centres (152, 232) and (452, 232), radius 32: the runs at y 264 and 200.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first play" : "after a restart");
    driver->step(120);
    const auto bands = beltDrawings(board);
    ASSERT_EQ(bands.size(), 1u);
    int links = 0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
      if (!isLink(b)) continue;
      ++links;
      EXPECT_FALSE(spriteOf(b)->isVisible());
    }
    EXPECT_GT(links, 0);
    const std::vector<eng::Vec2> before = bands[0]->platePositions();
    int upper = 0, lower = 0;
    for (const eng::Vec2& p : before) {
      if (p.x <= 152 || p.x >= 452) continue;
      EXPECT_NEAR(p.y, p.y > 232 ? 264.0f : 200.0f, 0.01f) << "plate at x " << p.x;
      ++(p.y > 232 ? upper : lower);
    }
    EXPECT_GT(upper, 10);
    EXPECT_GT(lower, 10);
    driver->step(5);
    EXPECT_NE(bands[0]->platePositions().front().x, before.front().x) << "the band moves with the wheels";
    if (round == 0) game()->RestartGame();
  }
}

}  // namespace
}  // namespace e2e
