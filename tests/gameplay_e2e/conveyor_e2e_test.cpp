// The conveyor belt as the game builds it, run frame by frame.

#include "tests/gameplay_e2e/GameTest.h"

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

}  // namespace
}  // namespace e2e
