// The hint replay on its own world: every shipped level's replay finishes and hands back
// the game exactly as it was, and a hint that splits nothing does not strand the player.

#include "engine/platform/UserDefault.h"
#include "gameplay/HintWorld.h"
#include "overlays/PowerUpLayer.h"
#include "tests/overlays/OverlayFixture.h"

namespace {

using ovtest::OverlayTest;

HintWorld* replayOf(HelloWorld* game) {
  return dynamic_cast<HintWorld*>(game->getHintLayer());
}

// What the panel does once a hint use is granted.
void startHint(HelloWorld*) {
  eng::UserDefault::getInstance()->setIntegerForKey("HintCount", 1);
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  auto* panel = dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
  ASSERT_NE(panel, nullptr);
  HelloWorld::setLevel(std::max(HelloWorld::getLevel(), 3));  // the button's own rule
  panel->HintCallback(nullptr);
}

struct Snapshot {
  std::vector<ovtest::Pose> poses;
  int remaining, used;
};
// Starting a hint cancels the gesture, which also dismisses a level's introduced box
// (gone with the next game frame); the board is otherwise to stay as it is.
void settleGesture(pf::sim::GameDriver& driver, HelloWorld* game) {
  game->SetEventcallback();
  driver.step(1);
}

Snapshot snapshot(HelloWorld* game) {
  return {ovtest::poses(game->getWorld()), game->getRemainingCuts(), game->getCutsUsed()};
}
void expectUntouched(HelloWorld* game, const Snapshot& before) {
  const Snapshot after = snapshot(game);
  EXPECT_TRUE(after.poses == before.poses) << "the game's bodies moved";
  EXPECT_EQ(after.remaining, before.remaining);
  EXPECT_EQ(after.used, before.used);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  EXPECT_FALSE(game->isHintRunning());
  EXPECT_TRUE(game->isTouchEnabled());
  EXPECT_TRUE(game->getBoard()->isVisible());
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
}

TEST_F(OverlayTest, AHintThatSplitsNothingEndsByItselfAndLeavesTheGameUntouched) {
  start(pegLevel(/*hintMisses=*/true), 3);
  driver->runUntilRest(300);
  driver->step(90);  // level 3 opens the panel a second in, to introduce the hint
  settleGesture(*driver, game());
  const Snapshot before = snapshot(game());
  startHint(game());
  HintWorld* replay = replayOf(game());
  ASSERT_NE(replay, nullptr);
  ASSERT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_HINTLAYER);
  int frames = 0;
  while (GameEngine::getinstance()->getCurrentScene() == STATE_HINTLAYER && frames < 1200) {
    driver->step(1);
    ++frames;
  }
  // Loading 0.5 s, the cut 1.25 s, then 2 s at rest.
  EXPECT_LT(frames, 60 * 6);
  EXPECT_GE(frames, 60 * 3);
  EXPECT_FALSE(replay->isRunning());
  EXPECT_EQ(replay->getWorld(), nullptr) << "the replay's world is freed";
  expectUntouched(game(), before);
  // The game goes on: a cut still works.
  cutMiddle();
  driver->step(2);
  EXPECT_EQ(dynamicTargets(), 2);
}

TEST_F(OverlayTest, TheReplayWaitsForATapOnceFinished) {
  start(pegLevel(), 3);
  driver->runUntilRest(300);
  driver->step(90);  // level 3 opens the panel a second in, to introduce the hint
  settleGesture(*driver, game());
  const Snapshot before = snapshot(game());
  startHint(game());
  HintWorld* replay = replayOf(game());
  for (int i = 0; i < 1200 && !replay->isFinished(); ++i) driver->step(1);
  ASSERT_TRUE(replay->isFinished());
  EXPECT_EQ(replay->getStep(), 1);
  driver->step(300);  // no time-out once finished: the player reads the board
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_HINTLAYER);
  driver->pressBack();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_HINTLAYER);
  driver->tap({320, 480});
  driver->step(1);
  expectUntouched(game(), before);
}

// A board that stirs while a step's cut is still being drawn and settles before the cut: the step
// was started a second time, its cut made twice, and the replay counted a step too many.
TEST_F(OverlayTest, ABoardThatStirsDuringACutsLeadInPlaysTheStepOnce) {
  start(pegLevel(), 3);
  driver->runUntilRest(300);
  driver->step(90);  // level 3 opens the panel a second in, to introduce the hint
  settleGesture(*driver, game());
  startHint(game());
  HintWorld* replay = replayOf(game());
  ASSERT_NE(replay, nullptr);
  auto runners = [replay] {
    int n = 0;
    for (eng::Node* child : replay->getChildren()) n += child->getTag() == HintWorld::kTagCutRunner ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 600 && runners() == 0; ++i) driver->step(1);
  ASSERT_EQ(runners(), 1) << "the step's cut never started";
  // Awake and still, the box falls asleep again after half a second, before the cut comes.
  for (b2Body* body = replay->getWorld()->GetBodyList(); body != nullptr; body = body->GetNext())
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
  int most = 1;
  for (int i = 0; i < 1200 && !replay->isFinished(); ++i) {
    driver->step(1);
    most = std::max(most, runners());
  }
  ASSERT_TRUE(replay->isFinished());
  EXPECT_EQ(most, 1) << "the step's cuts were started again";
  EXPECT_EQ(replay->getStep(), replay->getCutTotal());
}

TEST_F(OverlayTest, TheReplayRebuildsAConveyorWithItsBelt) {
  pf::test::LevelBuilder level = pegLevel();
  const int wheel = level.rectClip(32, 32);
  level.element(wheel, -200, 40, pf::test::kElement, pf::test::kPlatform, 6);
  level.element(wheel, 150, 40, pf::test::kElement, pf::test::kPlatform, 6);
  start(level, 3);
  driver->step(90);
  settleGesture(*driver, game());
  const Snapshot before = snapshot(game());
  const int gameJoints = game()->getWorld()->GetJointCount();
  ASSERT_GT(gameJoints, 2) << "the game has its belt";
  startHint(game());
  HintWorld* replay = replayOf(game());
  driver->step(2);
  ASSERT_NE(replay->getWorld(), nullptr);
  EXPECT_EQ(replay->getWorld()->GetJointCount(), gameJoints);
  for (int i = 0; i < 1800 && !replay->isFinished() && replay->isRunning(); ++i) driver->step(1);
  EXPECT_TRUE(replay->isFinished());
  driver->tap({320, 480});
  driver->step(1);
  EXPECT_EQ(game()->getWorld()->GetJointCount(), gameJoints);
  EXPECT_EQ(snapshot(game()).remaining, before.remaining);
}

// One test per theme (thirty levels each), so that they run in parallel.
class ShippedHintTest : public OverlayTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { useData(ovtest::packagedData()); }
};

TEST_P(ShippedHintTest, EveryLevelsReplayFinishesAndHandsBackTheGameAsItWas) {
  const int first = GetParam() * 30 + 1;
  for (int level = first; level < first + 30; ++level) {
    if (!std::filesystem::exists(ovtest::packagedData() / "Test_Levels" / ("Level" + std::to_string(level))))
      continue;
    SCOPED_TRACE("level " + std::to_string(level));
    driver = std::make_unique<pf::sim::GameDriver>();
    ASSERT_TRUE(driver->start(level));
    driver->runUntilRest(1200);
    driver->step(90);
    settleGesture(*driver, game());
    const Snapshot before = snapshot(game());
    startHint(game());
    HintWorld* replay = replayOf(game());
    ASSERT_NE(replay, nullptr);
    for (int i = 0; i < 60 * 60 && !replay->isFinished() && replay->isRunning(); ++i) driver->step(1);
    EXPECT_TRUE(replay->isFinished())
        << "stopped at step " << replay->getStep() << " of " << replay->getCutTotal();
    EXPECT_GT(replay->getCutTotal(), 0);
    EXPECT_EQ(replay->getStep(), replay->getCutTotal());
    // The tap hands the game back at once; compare before the game's next step, which moves a
    // board that never rests (a running belt).
    driver->tap({320, 480});
    expectUntouched(game(), before);
    driver->step(1);
  }
}
INSTANTIATE_TEST_SUITE_P(Themes, ShippedHintTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Levels" + std::to_string(info.param * 30 + 1) + "To" +
                                  std::to_string(info.param * 30 + 30);
                         });

}  // namespace
