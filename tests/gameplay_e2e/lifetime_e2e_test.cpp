// Sprites that leave the board through more than one door: whichever removal comes
// first, the later ones must find nothing left to remove.

#include "tests/gameplay_e2e/GameTest.h"

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace e2e {
namespace {

using pf::test::kTarget;
using pf::test::kTrigger;

constexpr int kIntroduced = pf::code(pf::Property::IntroducedObstacle);

// Level 2: a trigger sensor that is also the level's introduced obstacle, with a target
// box starting `boxY` points up (the sensor spans y 300..320) and a platform below.
pf::test::LevelBuilder introducedTrigger(int boxY) {
  pf::test::LevelBuilder level;
  const int box = level.rectClip(60, 60);
  const int sensor = level.rectClip(200, 20, 80, 200, 80);
  const int plank = level.rectClip(400, 20);
  level.box(box, -30, boxY, kTarget);
  level.element(sensor, -100, 300, pf::test::kObstacle, kTrigger, kIntroduced);
  level.platform(plank, -200, 100);
  return level;
}

int triggersOnBoard(HelloWorld* game) {
  int n = 0;
  for (b2Body* b = game->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s != nullptr && s->getColor() == kTrigger) ++n;
  }
  return n;
}

TEST_F(GameTest, AnIntroducedTriggerTakenBeforeTheFirstTouchIsNotRemovedAgain) {
  start(introducedTrigger(500), 2);
  driver->runUntilRest(600);
  ASSERT_TRUE(HelloWorldProbe::isBonusCutTaken(game()));
  ASSERT_EQ(triggersOnBoard(game()), 0);

  // The first touch dismisses the introduction; the trigger it names is already gone.
  driver->tap({600, 900});
  EXPECT_EQ(HelloWorldProbe::pendingRemovals(game()), 0u);
  driver->step(2);
  EXPECT_EQ(game()->getRemainingCuts(), 5);
}

TEST_F(GameTest, AnIntroducedTriggerDismissedAndTakenInOneFrameGoesOnce) {
  // The box starts inside the sensor: the contact begins in the very first step.
  std::string error;
  ASSERT_TRUE(introducedTrigger(290).write(data->path(), 2, &error)) << error;
  HelloWorld::setLevel(2);
  eng::Scene* scene = HelloWorld::scene();
  ASSERT_NE(scene, nullptr);
  eng::Director::getInstance()->runWithScene(scene);
  auto* layer = dynamic_cast<HelloWorld*>(scene->getChildren().front());
  ASSERT_NE(layer, nullptr);
  const int bodies = layer->getWorld()->GetBodyCount();
  // As at the end of a frame: from now on the board alone keeps its sprites alive.
  eng::PoolManager::getInstance()->drain();

  // Dismissed (as the back key does) before that step: the trigger waits on the
  // removal list when the contact also hands it to the bonus removal.
  layer->SetEventcallback();
  ASSERT_EQ(HelloWorldProbe::pendingRemovals(layer), 1u);
  driver->step(1);
  EXPECT_TRUE(HelloWorldProbe::isBonusCutTaken(layer));
  EXPECT_EQ(HelloWorldProbe::pendingRemovals(layer), 0u);
  EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies - 1);
  EXPECT_EQ(triggersOnBoard(layer), 0);
  driver->step(2);
  EXPECT_EQ(layer->getRemainingCuts(), 5);
}

}  // namespace
}  // namespace e2e
