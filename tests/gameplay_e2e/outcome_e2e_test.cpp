// Win and loss decisions, the stored stars, the result hand-overs and the screen-state
// routing of the game layer, played frame by frame.

#include "tests/gameplay_e2e/GameTest.h"

#include "app/PlankfallApp.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

namespace e2e {
namespace {

using pf::test::kRisky;
using pf::test::kTarget;

// Level 2 (target 70 %): a target box of `fallingW` × `fallingH` hangs in the air and
// falls off at once; one of `restW` × `restH` rests on a platform.
pf::test::LevelBuilder fallingShare(int fallingW, int fallingH, int restW, int restH) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(120, 20);
  const int falling = level.rectClip(fallingW, fallingH, 220, 120, 80);
  const int resting = level.rectClip(restW, restH);
  // The plank spans x -60 to 60 with its top at y 120, exactly where the resting box starts. The
  // falling box begins at x -318, so even at 173 wide it ends at -145 and misses the plank.
  level.platform(plank, -60, 100);
  level.box(falling, -318, 500, kTarget);
  level.box(resting, -restW / 2, 120, kTarget);
  return level;
}

// Level 2 is stored under number 102 and level 31 under 201, so the callers pass whole keys that
// already hold that number.
int storedInt(const std::string& key) {
  return eng::UserDefault::getInstance()->getIntegerForKey(key.c_str());
}

TEST_F(GameTest, ATargetPieceBelowTheBoardWinsAtTheTarget) {
  // 6920 of 10000 fall: 69.2 % rounds up to the 70 % target.
  RecordingOverlay* complete = nullptr;
  // This has to be registered before start(), because the layer builds its overlays while it is
  // being set up. The assignment inside the return keeps a pointer for the test and hands the same
  // overlay to the layer.
  gameLayerParts().levelComplete = [&](HelloWorld*) { return complete = RecordingOverlay::create(); };
  pf::test::LevelBuilder level = fallingShare(173, 40, 77, 40);
  // A risky box dropped from higher up falls off after the win.
  level.box(level.rectClip(50, 50, 200, 40, 40), 250, 900, kRisky);
  start(level, 2);
  // 173 × 40 plus 77 × 40 is 6920 + 3080 = 10000. The risky box's 50 × 50 is not in the sum, so
  // only target boxes count towards the share.
  ASSERT_DOUBLE_EQ(game()->getTotalArea(), 10000.0);
  ASSERT_NE(complete, nullptr);
  EXPECT_FALSE(complete->isVisible());
  driver->runUntilRest(600);
  EXPECT_TRUE(game()->isLevelWon());
  EXPECT_FALSE(game()->isLevelFailed());
  // Winning with all four cuts left: three stars for level 2 (key 102).
  EXPECT_EQ(storedInt("Stars102"), 3);
  EXPECT_EQ(storedInt("Current_Stars102"), 3);
  // A three-star win does not raise this mark. Wins with one or two stars do, as the test of the
  // improvement keys shows.
  EXPECT_EQ(storedInt("NeedImprovment102"), 0);
  // The hand-over comes one second later.
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  // This holds only because runUntilRest returns less than a second after the win. A longer run
  // would already include the hand-over.
  EXPECT_TRUE(complete->shows.empty());
  // Sixty frames of 1/60 s make up the second, and one more makes sure the delay has run out.
  driver->step(61);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
  // One entry is recorded per show, so the comparison also proves that the overlay was shown only
  // once. The value is the out-of-cuts flag, which is false for a win.
  ASSERT_EQ(complete->shows, std::vector<bool>{false});
  // A null result means the overlay is not registered for touches, so it is checked before the
  // value is read.
  const int* priority = eng::Director::getInstance()->getTouchDispatcher()->findPriority(complete);
  ASSERT_NE(priority, nullptr);
  EXPECT_EQ(*priority, -128);
  // The risky box has fallen off since the win, and that changes nothing.
  bool riskyFell = false;
  // Positions are in metres and 32 points make one, so the limit of -480 points is -15 m. The
  // risky body must still be in the world to be found here: had it been removed, riskyFell would
  // stay false.
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    if (s != nullptr && s->getColor() == kRisky) riskyFell = b->GetPosition().y * 32.0f < -480.0f;
  }
  EXPECT_TRUE(riskyFell);
  EXPECT_FALSE(game()->isLevelFailed());
}

TEST_F(GameTest, JustBelowTheTargetTheLevelGoesOn) {
  // 6900 of 10000: exactly 69 %, short of 70.
  start(fallingShare(100, 69, 100, 31), 2);
  // 100 × 69 plus 100 × 31 gives 10000, so the fallen share is a whole 69 %. Together with the
  // 69.2 % case this pins the rounding: a fraction above 69 reaches 70, and 69 itself does not.
  ASSERT_DOUBLE_EQ(game()->getTotalArea(), 10000.0);
  driver->runUntilRest(600);
  EXPECT_FALSE(game()->isLevelWon());
  EXPECT_FALSE(game()->isLevelFailed());
  // The fallen piece has left the world, and the one on the plank remains. The progress value is
  // what is still up, 100 - 69 = 31.
  EXPECT_EQ(countPieces(kTarget), 1);
  EXPECT_EQ(HelloWorldProbe::progressValue(game()), 31);
}

TEST_F(GameTest, TwoPiecesBelowTheBoardInOneFrameAreHandledInTwo) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  const int small = level.rectClip(50, 50);
  const int big = level.rectClip(100, 50);
  // The plank covers x -200 to 200. The small boxes span -300 to -250 and 250 to 300, so both miss
  // it, start at the same height and fall in step.
  level.platform(plank, -200, 100);
  level.box(small, -300, 500, kTarget);
  level.box(small, 250, 500, kTarget);
  level.box(big, -50, 120, kTarget);
  start(level, 2);
  // Both fall side by side and cross the bottom in the same step.
  int frame = 0;
  std::vector<int> removedAt;
  int before = countPieces(kTarget);
  // The frame limit ends the loop if a piece never leaves, and the size check below then reports
  // it.
  while (frame < 400 && removedAt.size() < 2) {
    driver->step(1);
    ++frame;
    const int now = countPieces(kTarget);
    // One entry is added per piece lost, so two removals in a single frame would record the same
    // number twice and fail the comparison below.
    for (int i = now; i < before; ++i) removedAt.push_back(frame);
    before = now;
  }
  ASSERT_EQ(removedAt.size(), 2u);
  // The layer takes one fallen piece per frame. If the first goes in frame n, the second waits for
  // n + 1 even though both are already below the bottom.
  EXPECT_EQ(removedAt[1], removedAt[0] + 1);
  EXPECT_FALSE(game()->isLevelWon());  // 50 % fallen
}

TEST_F(GameTest, AFallenRiskyBoxFailsAndLaterFallsChangeNothing) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  const int box = level.rectClip(80, 80);
  level.platform(plank, -200, 100);
  level.box(box, -40, 120, kTarget);
  // The risky box ends at x -220, 20 points short of the plank, while the target box stays on it.
  // The failure can therefore come only from the risky fall.
  level.box(box, -300, 600, kRisky);
  start(level, 2);
  driver->runUntilRest(600);
  EXPECT_TRUE(game()->isLevelFailed());
  EXPECT_FALSE(game()->isOutOfCuts());
  EXPECT_FALSE(game()->isLevelWon());
  // Capturing starts after the failure, so the log holds only what the delayed hand-over writes.
  pf::test::LogCapture log;
  driver->step(61);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
  // No levelFailed part is registered here. The state still moves on to STATE_LEVELOVER, and the
  // gap is logged once without counting as an error.
  EXPECT_EQ(log.count("no level-failed screen"), 1u);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameTest, OutOfCutsWithASettledBoardFails) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  const int box = level.rectClip(200, 100);
  level.platform(plank, -200, 100);
  // The box covers level x -100 to 100, which is 220 to 420 in touch coordinates (level x plus
  // 320). The cuts at 250, 290, 350 and 390 leave pieces about 30, 40, 60, 40 and 30 wide, all
  // above the plank.
  level.box(box, -100, 120, kTarget);
  start(level, 2);
  driver->runUntilRest(600);
  // Four thin vertical cuts; every piece stays on the platform.
  for (float x : {250.0f, 290.0f, 350.0f, 390.0f}) {
    // The level must still be open before each cut, the fourth included: having one cut left is
    // not yet a loss.
    ASSERT_FALSE(game()->isLevelFailed());
    driver->swipe({x - 1, 260}, {x + 1, 60});
    // Each cut waits for the board to settle, so the next swipe meets the pieces where the plan
    // expects them.
    driver->runUntilRest(3000);
  }
  EXPECT_EQ(game()->getRemainingCuts(), 0);
  // The loss needs both an empty budget and a settled board, and these frames give the layer time
  // to decide it.
  driver->step(2);
  EXPECT_TRUE(game()->isLevelFailed());
  EXPECT_TRUE(game()->isOutOfCuts());
  EXPECT_TRUE(HelloWorldProbe::isBoardSettled(game()));
}

TEST_F(GameTest, AfterTheSoldExtraCutARiskyFallShowsTheFellOffScreenNotOutOfCuts) {
  RecordingOverlay* failed = nullptr;
  gameLayerParts().levelFailed = [&](HelloWorld*) { return failed = RecordingOverlay::create(); };
  pf::test::LevelBuilder level;
  level.platform(level.rectClip(400, 20), -200, 100);
  level.box(level.rectClip(200, 100), -100, 120, kTarget);
  // A risky box balanced on a peg at the right: cut down its middle, both halves tip off.
  level.platform(level.rectClip(20, 20), 200, 100);
  // The box spans x 160 to 260 and the peg 200 to 220, so both are centred on 210 and the box
  // balances.
  level.box(level.rectClip(100, 40), 160, 120, kRisky);
  start(level, 2);
  ASSERT_NE(failed, nullptr);
  driver->runUntilRest(600);
  // Emptying the budget directly leaves the risky box whole for the sold cut. The board is already
  // at rest, so the loss follows at once.
  game()->setRemainingCuts(0);
  // One frame more than the 61 used after a known outcome, because the loss itself still has to be
  // decided here.
  driver->step(62);
  ASSERT_TRUE(game()->isOutOfCuts());
  ASSERT_EQ(failed->shows, std::vector<bool>{true});

  // What the failed screen does once the cut is paid for: it leaves, and the level goes on.
  failed->setVisible(false);
  failed->setTouchEnabled(false);
  game()->resumeLevelWithExtraSlice();
  EXPECT_FALSE(game()->isLevelFailed());
  EXPECT_FALSE(game()->isOutOfCuts());
  // Level x 210 is touch x 530, the middle of the box. Each half is about 50 wide with its centre
  // some 25 points from the middle, well outside the peg's half width of 10, so both tip.
  driver->swipe({529, 200}, {531, 60});
  // Zero shows that the resume granted exactly one cut and that the swipe spent it. A swipe that
  // missed would leave one.
  ASSERT_EQ(game()->getRemainingCuts(), 0) << "the sold cut split the risky box";
  driver->runUntilRest(1200);
  EXPECT_TRUE(game()->isLevelFailed());
  // The budget is empty again, yet the cause must be the fall. The flag therefore cannot be worked
  // out from the number of cuts left alone.
  EXPECT_FALSE(game()->isOutOfCuts()) << "the risky box fell";
  driver->step(61);
  EXPECT_EQ(failed->shows, (std::vector<bool>{true, false}));
}

TEST_F(GameTest, StarsAndImprovementKeysFollowTheCutsLeft) {
  // The hanging box alone brings 69.2 %, which is short of level 31's 80 %, so the resting box has
  // to fall as well.
  const pf::test::LevelBuilder level = fallingShare(173, 40, 77, 40);
  std::string error;
  ASSERT_TRUE(level.write(data->path(), 31, &error)) << error;
  ASSERT_TRUE(driver->start(31));
  // Level 31 (target 80 %): make the target reachable by letting everything fall.
  struct Attempt {
    int cutsLeft;
    int stars, best, needImprovement;
  };
  // A two-star win marks the level for improvement with 2 (the three-star best stays).
  for (const Attempt& a : {Attempt{0, 1, 1, 1}, Attempt{2, 3, 3, 1}, Attempt{1, 2, 3, 2}}) {
    // The restart comes before setRemainingCuts because it deals out the cuts again. The stored
    // best and the improvement mark survive it, so the order of the attempts matters.
    game()->RestartGame();
    game()->setRemainingCuts(a.cutsLeft);
    // Cut the resting box loose from its platform so all target area falls.
    driver->step(1);
    // The platform is moved after a single frame, while the box on it is still awake. In Box2D,
    // moving a static body does not wake a sleeping one that rests on it.
    b2World* world = game()->getWorld();
    for (b2Body* b = world->GetBodyList(); b != nullptr; b = b->GetNext()) {
      // Only static bodies with a sprite are moved, about 1600 points left and down. SetTransform
      // leaves the body list as it is, so the walk can go on.
      if (b->GetType() == b2_staticBody && spriteOf(b) != nullptr) b->SetTransform({-50, -50}, 0);
    }
    driver->runUntilRest(900);
    ASSERT_TRUE(game()->isLevelWon()) << a.cutsLeft;
    // Traced through the attempts: 0 cuts left gives 1 star and mark 1; 2 left gives 3 stars,
    // raises the best to 3 and leaves the mark at 1; 1 left gives 2 stars, keeps the best and sets
    // the mark to 2.
    EXPECT_EQ(storedInt("Current_Stars201"), a.stars);
    EXPECT_EQ(storedInt("Stars201"), a.best);
    EXPECT_EQ(storedInt("NeedImprovment201"), a.needImprovement);
  }
}

TEST_F(GameTest, ALevelWithoutTargetAreaIsWonAtOnce) {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20);
  const int box = level.rectClip(80, 80);
  level.platform(plank, -200, 100);
  level.box(box, -40, 120, pf::test::kNeutral);
  // The message is written while the level starts, so capturing has to begin before start().
  pf::test::LogCapture log;
  start(level, 2);
  EXPECT_EQ(game()->getTotalArea(), 0.0);
  // The win is already decided when start() returns, without a fall or a cut. The neutral box adds
  // nothing to the target area.
  EXPECT_TRUE(game()->isLevelWon());
  EXPECT_FALSE(game()->isLevelFailed());
  EXPECT_EQ(log.count("no target area"), 1u);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameTest, AMissingLevelKeepsThePlayerWhereTheyWere) {
  eng::Scene* levelScreen = eng::Scene::create();
  eng::Director::getInstance()->runWithScene(levelScreen);
  driver->step(1);
  HelloWorld::setLevel(9);
  pf::test::LogCapture log;
  EXPECT_EQ(HelloWorld::scene(), nullptr);
  // As a screen hands the game scene to the director, unchecked.
  eng::Director::getInstance()->replaceScene(HelloWorld::scene());
  // A scene change would take effect with a frame, so one is run before checking that the old
  // screen is still there.
  driver->step(1);
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), levelScreen);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELSCENE);
  EXPECT_EQ(log.count("level 9 cannot be read; it is not opened"), 2u);
  EXPECT_EQ(log.count("Level9/ZVLevel is missing or empty"), 2u);
  EXPECT_EQ(log.count("replaceScene: null scene"), 1u);
  // scene() was called twice and logs two lines each time, and the director adds one for the null
  // scene: 2 + 2 + 1 = 5.
  EXPECT_EQ(log.errors().size(), 5u);
}

TEST_F(GameTest, GoToNextLevelBuildsTheNextLevelInPlaceOrKeepsTheOld) {
  pf::test::LevelBuilder second;
  const int box = second.rectClip(90, 90);
  const int plank = second.rectClip(400, 20);
  second.platform(plank, -200, 100);
  second.box(box, -45, 120, kTarget);
  second.box(box, 100, 120, kTarget);
  std::string error;
  ASSERT_TRUE(second.write(data->path(), 3, &error)) << error;
  start(fallingShare(173, 40, 77, 40), 2);
  driver->runUntilRest(600);
  ASSERT_TRUE(game()->isLevelWon());

  // The pointer is kept to prove that the same layer is rebuilt and not replaced by a new one.
  HelloWorld* layer = game();
  HelloWorld::setLevel(3);
  ASSERT_TRUE(layer->GoToNextLevel());
  EXPECT_EQ(game(), layer);
  EXPECT_FALSE(layer->isLevelWon());
  EXPECT_EQ(countPieces(kTarget), 2);
  // The win and the cuts of level 2 are not carried over: level 3 starts with its full budget.
  EXPECT_EQ(layer->getRemainingCuts(), 4);

  HelloWorld::setLevel(4);  // no such file
  pf::test::LogCapture log;
  EXPECT_FALSE(layer->GoToNextLevel());
  EXPECT_EQ(log.count("Level4/ZVLevel is missing or empty"), 1u);
  EXPECT_EQ(log.count("level 4 cannot be read; it is not opened"), 1u);
  EXPECT_EQ(log.errors().size(), 2u);
  // A failed move puts the level number back from 4 to 3, so the number and the board still on
  // screen agree.
  EXPECT_EQ(HelloWorld::getLevel(), 3);
  EXPECT_EQ(countPieces(kTarget), 2);
}

TEST_F(GameTest, ConveyorBeltNeedsTwoWheels) {
  pf::test::LevelBuilder level;
  const int wheel = level.rectClip(64, 64, 90, 90, 110);
  level.element(wheel, -200, 200, pf::test::kElement, pf::test::kPlatform,
                pf::code(pf::Property::ConveyorWheel));
  {
    pf::test::LogCapture log;
    start(level, 2);
    EXPECT_EQ(log.count("one conveyor wheel"), 1u);
    EXPECT_TRUE(log.errors().empty());
  }
  // A single wheel is logged but still gives a conveyor, one that turns without a belt.
  EXPECT_TRUE(HelloWorldProbe::hasConveyor(game()));
  // The wheel, its static hub, and the motor joint: no links.
  EXPECT_EQ(bodyCount(), 2);
  EXPECT_EQ(jointCount(), 1);
  driver->step(30);

  pf::test::LevelBuilder belt;
  const int w = belt.rectClip(64, 64, 90, 90, 110);
  belt.element(w, -200, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  // The wheels start at x -200 and 100, which gives the run c = 300 used below. 64 π / 2 is about
  // 100.5, and 400.5 / 10.5 = 38.1 is cut down to 38.
  belt.element(w, 100, 200, pf::test::kElement, pf::test::kPlatform, pf::code(pf::Property::ConveyorWheel));
  std::string error;
  ASSERT_TRUE(belt.write(data->path(), 3, &error)) << error;
  ASSERT_TRUE(driver->start(3));
  // D = 64, run c = 300: n = int((300 + 64 π / 2) / 10.5) = 38 links per chain.
  int links = 0;
  for (b2Body* b = game()->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = spriteOf(b);
    // Links are told apart from the wheels by their colour; bodies without a sprite are skipped.
    if (s != nullptr && s->getColor() == pf::Colour::BeltLink) ++links;
  }
  EXPECT_EQ(links, 2 * 38);
  int ropes = 0;
  for (b2Joint* j = game()->getWorld()->GetJointList(); j != nullptr; j = j->GetNext()) {
    if (j->GetType() == e_distanceJoint) ++ropes;
  }
  EXPECT_EQ(ropes, 2);
  driver->step(60);
}

// --- the back key and the background -----------------------------------------------------------

TEST_F(GameTest, BackKeyPausesAndResumesThroughThePauseOverlay) {
  auto* pauseOverlay = static_cast<eng::Layer*>(nullptr);
  gameLayerParts().pauseOverlay = [&](HelloWorld*) {
    pauseOverlay = eng::Layer::create();
    return pauseOverlay;
  };
  start(fallingShare(100, 69, 100, 31), 2);
  ASSERT_NE(pauseOverlay, nullptr);
  ASSERT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  driver->step(5);
  // Box2D keeps the newest body at the head of the list. None is added or removed during the
  // pause, so the later read looks at the same body.
  const float y = game()->getWorld()->GetBodyList()->GetPosition().y;

  driver->pressBack();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  EXPECT_TRUE(pauseOverlay->isVisible());
  // The pause works through the time step: at zero the frames still run, but the world does not
  // advance, which is why the height below can be compared exactly.
  EXPECT_EQ(HelloWorld::getTimeStamp(), 0.0f);
  EXPECT_NE(eng::Director::getInstance()->getTouchDispatcher()->findPriority(pauseOverlay), nullptr);
  EXPECT_EQ(*eng::Director::getInstance()->getTouchDispatcher()->findPriority(pauseOverlay), -128);
  driver->step(10);
  EXPECT_EQ(game()->getWorld()->GetBodyList()->GetPosition().y, y);

  {
    pf::test::LogCapture log;
    // The same key resumes when the state is STATE_PAUSESCENE. It must undo all of the pause:
    // state, visibility, touch registration and time step.
    driver->pressBack();
    EXPECT_EQ(log.count("STATE_PAUSESCENE112"), 1u);
  }
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  EXPECT_FALSE(pauseOverlay->isVisible());
  EXPECT_FALSE(eng::Director::getInstance()->getTouchDispatcher()->isRegistered(pauseOverlay));
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 1.0f / 60.0f);
}

TEST_F(GameTest, GoingToTheBackgroundDuringPlayPauses) {
  gameLayerParts().pauseOverlay = [](HelloWorld*) { return eng::Layer::create(); };
  start(fallingShare(100, 69, 100, 31), 2);
  PlankfallApp app;
  app.applicationDidEnterBackground();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  EXPECT_TRUE(game()->getPauseLayer()->isVisible());
  // Coming back restarts the animation but not the play. The pause stays up until the player
  // leaves it.
  app.applicationWillEnterForeground();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
}

TEST_F(GameTest, BackKeyAfterTheOutcomeOrDuringTheHintOpensNothing) {
  gameLayerParts().pauseOverlay = [](HelloWorld*) { return eng::Layer::create(); };
  start(fallingShare(173, 40, 77, 40), 2);
  driver->runUntilRest(600);
  ASSERT_TRUE(game()->isLevelWon());
  // The state is still STATE_GAMESCENE in the second before the hand-over, so the state alone
  // would let the pause open. The decided outcome has to stop it.
  driver->pressBack();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  EXPECT_FALSE(game()->getPauseLayer()->isVisible());

  // The state is set by hand, without a replay, to reach the back key's branch for the hint.
  GameEngine::getinstance()->setCurrentScene(STATE_HINTLAYER);
  {
    pf::test::LogCapture log;
    driver->pressBack();
    EXPECT_EQ(log.count("STATE_HINTLAYER112"), 1u);
  }
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_HINTLAYER);
  // While the replay runs the game world does not move.
  game()->setHintRunning(false);
}

}  // namespace
}  // namespace e2e
