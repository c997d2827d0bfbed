// The HUD, the first-level tutorial and the power-ups' game-layer side on the real game
// layer, driven frame by frame.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "framework/ZVLabelFont.h"
#include "gameplay/GameHud.h"
#include "gameplay/HelloWorldProbe.h"
#include "screens/FitToView.h"
#include "tests/overlays/OverlayFixture.h"
#include "gameplay/HintWorld.h"
#include "overlays/PowerUpLayer.h"

namespace ovtest {
namespace {

// The first element (index 0) is the box the tutorial demonstrates on.
pf::test::LevelBuilder tutorialLevel() {
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(40, 20);
  const int box = level.rectClip(200, 100);
  level.box(box, -100, 120, pf::test::kTarget);
  level.platform(peg, -20, 100);
  level.hint(0, -2, -180, 2, -420);
  return level;
}

PowerUpLayer* panel() {
  return dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
}
int stored(const char* key) {
  return eng::UserDefault::getInstance()->getIntegerForKey(key);
}
void store(const char* key, int value) {
  eng::UserDefault::getInstance()->setIntegerForKey(key, value);
}

GameHud* hudOf(HelloWorld* game) {
  return dynamic_cast<GameHud*>(game->getHud());
}

TEST_F(OverlayTest, TheHudShowsTheBudgetTheTargetAndTheButtons) {
  start(pegLevel(), 5);
  GameHud* hud = hudOf(game());
  ASSERT_NE(hud, nullptr);
  const GameHud::Nodes& n = hud->getNodes();
  int filled = 0;
  for (int i = 0; i < HudPart::kMaxCutIcons; ++i) {
    ASSERT_NE(n.cutIconsFilled[i], nullptr);
    filled += n.cutIconsFilled[i]->isVisible() ? 1 : 0;
  }
  EXPECT_EQ(filled, game()->getCutBudget());
  ASSERT_NE(n.pauseAndPowerMenu, nullptr);
  ASSERT_NE(n.pauseButton, nullptr);
  ASSERT_NE(n.powerButton, nullptr);
  for (eng::Node* button : {n.pauseButton, n.powerButton}) {
    EXPECT_GE(button->getContentSize().width, 48.0f);
    EXPECT_GE(button->getContentSize().height, 48.0f);
  }
  ASSERT_NE(n.targetMarker, nullptr);
  EXPECT_NEAR(n.targetMarker->getPositionX(),
              n.progressBarRect.getMinX() + n.barWidth * game()->getTargetPercent() * 0.01f, 0.5f);

  // A cut empties the last icon; the fill grows as the target falls.
  cutMiddle();
  EXPECT_FALSE(n.cutIconsFilled[game()->getRemainingCuts()]->isVisible());
  driver->step(240);
  EXPECT_GT(n.progressFill->getScaleX(), 1.0f);
}

TEST_F(OverlayTest, ThePauseButtonPausesAndASwipeWhilePausedCutsNothing) {
  start(pegLevel(), 5);
  driver->tap({582, 58});
  EXPECT_EQ(state(), STATE_PAUSESCENE);
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 0.0f);
  cutMiddle();
  EXPECT_EQ(game()->getRemainingCuts(), game()->getCutBudget());
  EXPECT_EQ(dynamicTargets(), 1);
  back();
  EXPECT_EQ(state(), STATE_GAMESCENE);
}

TEST_F(OverlayTest, GoingToTheBackgroundInPlayLeavesTheGamePaused) {
  start(pegLevel(), 5);
  game()->pauseForBackground();
  EXPECT_EQ(state(), STATE_PAUSESCENE);
  EXPECT_TRUE(game()->getPauseLayer()->isVisible());
  // Coming back (and going away again) keeps it paused.
  game()->pauseForBackground();
  EXPECT_EQ(state(), STATE_PAUSESCENE);
}

TEST_F(OverlayTest, ThePowerButtonOpensAClosedPanelClosesAnOpenOneAndIgnoresPressesMidSlide) {
  start(pegLevel(), 5);
  driver->tap({58, 58});
  EXPECT_EQ(state(), STATE_HINTPOPUPLAYER);
  EXPECT_TRUE(game()->isPanelOpen());
  EXPECT_FALSE(hudOf(game())->acceptsInput()) << "the menu rests while the panel slides";
  game()->PowerUpcallback(nullptr);  // mid-slide: nothing
  EXPECT_TRUE(game()->isPanelOpen());
  driver->step(40);
  EXPECT_TRUE(hudOf(game())->acceptsInput());
  driver->tap({58, 58});
  driver->step(40);
  EXPECT_FALSE(game()->isPanelOpen());
  EXPECT_EQ(state(), STATE_GAMESCENE);
}

TEST_F(OverlayTest, AnExtraCutAddsCutsAndStopsAtSix) {
  struct Case {
    int remaining;
    int want;
    bool limit;
  };
  for (const Case c : {Case{5, 6, true}, Case{3, 4, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(c.remaining);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), 5);
    game()->setRemainingCuts(c.remaining);
    game()->ExtraSliceAnimCallbackSlices(nullptr);
    EXPECT_EQ(game()->getRemainingCuts(), c.want);
    EXPECT_EQ(game()->isExtraCutLimit(), c.limit);
    EXPECT_TRUE(hudOf(game())->getNodes().cutIconsFilled[c.want - 1]->isVisible());
  }
}

TEST_F(OverlayTest, AnExtraCutSoldOnTheFailedScreenResumesTheLevel) {
  start(pegLevel(), 5);
  game()->setRemainingCuts(0);
  game()->resumeLevelWithExtraSlice();
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(game()->getRemainingCuts(), 1);
  EXPECT_FALSE(game()->isLevelFailed());
  cutMiddle();
  EXPECT_EQ(game()->getRemainingCuts(), 0);
}

TEST_F(OverlayTest, TheFirstLevelTutorialRunsFromTheHandToFreePlay) {
  start(tutorialLevel(), 1);
  ASSERT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::DemonstrateSwipe));
  eng::Node* overlay = game()->getChildByTag(HelloWorld::kTagTutorialOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getChildrenCount(), 1u) << "the hand";
  driver->step(60);
  // The demonstration's strip follows the moving end marker.
  cutMiddle();
  EXPECT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::ExplainCuts));
  driver->step(70);
  overlay = game()->getChildByTag(HelloWorld::kTagTutorialOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getChildrenCount(), 3u) << "the highlight and two captions";
  // "Cuts Remaining" stands at the middle of the HUD panel's lower edge.
  const eng::Rect panel = hudOf(game())->getNodes().panelRect;
  bool captionSeen = false;
  for (eng::Node* child : overlay->getChildren()) {
    auto* label = dynamic_cast<ZVLabelFont*>(child);
    if (label == nullptr || label->getString() != "Cuts Remaining") continue;
    captionSeen = true;
    EXPECT_FLOAT_EQ(label->getPosition().x, panel.getMidX());
    EXPECT_FLOAT_EQ(label->getPosition().y, panel.getMinY());
  }
  EXPECT_TRUE(captionSeen);
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 0.0f) << "the world waits";
  driver->tap({320, 480});
  EXPECT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::ExplainTarget));
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
  EXPECT_EQ(game()->getChildByTag(HelloWorld::kTagTutorialOverlay), nullptr);
}

// The label with this text anywhere under `node` (a caption blinks: shown or not).
ZVLabelFont* labelUnder(eng::Node* node, const std::string& text) {
  if (node == nullptr) return nullptr;
  if (auto* label = dynamic_cast<ZVLabelFont*>(node); label != nullptr && label->getString() == text)
    return label;
  for (eng::Node* child : node->getChildren())
    if (ZVLabelFont* label = labelUnder(child, text)) return label;
  return nullptr;
}

// The window changes size while a tutorial caption shows: it stays at the foot of the HUD
// panel, which has moved with its corner.
TEST_F(OverlayTest, TheTutorialCaptionsFollowAResize) {
  struct Size {
    const char* name;
    float width, height;
  };
  const Size sizes[] = {{"500x1000", 500, 1000}, {"300x900", 300, 900}, {"1200x600", 1200, 600}};
  for (const Size& size : sizes) {
    {
      const char* caption = "Cuts Remaining";
      SCOPED_TRACE(size.name);
      driver = std::make_unique<pf::sim::GameDriver>();
      eng::Director::getInstance()->setFrameSize(640, 960);
      start(tutorialLevel(), 1);
      driver->step(60);
      cutMiddle();
      driver->step(70);
      ASSERT_EQ(game()->getTutorialStep(), static_cast<int>(pf::TutorialStep::ExplainCuts));
      eng::Director::getInstance()->setFrameSize(size.width, size.height);
      driver->step(2);
      ZVLabelFont* label = labelUnder(game(), caption);
      ASSERT_NE(label, nullptr);
      const eng::Rect panel = hudOf(game())->getNodes().panelRect;
      EXPECT_NEAR(label->getPosition().x, panel.getMidX(), 0.5f);
      EXPECT_NEAR(label->getPosition().y, panel.getMinY(), 0.5f);
      const eng::Rect v = fit::visibleRect();
      EXPECT_TRUE(v.containsPoint(label->getPosition()))
          << "at (" << label->getPosition().x << ", " << label->getPosition().y << "), visible ("
          << v.getMinX() << ".." << v.getMaxX() << ")";
    }
  }
}

// A solid box and a target box, each on its peg; the hint splits the target.
pf::test::LevelBuilder solidAndTarget() {
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(40, 20);
  const int box = level.rectClip(120, 100);
  level.platform(peg, -200, 100);
  level.box(box, -240, 120, pf::test::kSolid);
  level.platform(peg, 140, 100);
  level.box(box, 100, 120, pf::test::kTarget);
  level.hint(0, 158, -180, 162, -420);
  return level;
}

int piecesOf(HelloWorld* game, int colour) {
  int n = 0;
  for (b2Body* b = game->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    auto* s = reinterpret_cast<PolygonSprite*>(b->GetUserData().pointer);
    if (s != nullptr && s->getColor() == colour) ++n;
  }
  return n;
}

// Each power-up through the real panel on the level that introduces it: the
// introduction opens the panel, a tap on the button spends the free use, and the
// world shows the effect.
TEST_F(OverlayTest, EachPowerUpWorksOnItsIntroductionLevel) {
  const eng::Vec2 hintButton{58, 366}, extraButton{58, 266}, powerButton{58, 166};

  {
    SCOPED_TRACE("extra cut, level 4");
    store("ExtraSliceCount", 1);
    start(solidAndTarget(), 4);
    driver->step(120);
    ASSERT_TRUE(panel()->isVisible());
    const int before = game()->getRemainingCuts();
    const int owned = stored("ExtraSliceCount");
    driver->tap(extraButton);
    EXPECT_EQ(game()->getRemainingCuts(), before + 1);
    EXPECT_EQ(stored("ExtraSliceCount"), owned - 1);
    EXPECT_TRUE(hudOf(game())->getNodes().cutIconsFilled[before]->isVisible()) << "a new icon";
  }
  {
    SCOPED_TRACE("power cut, level 7");
    store("PowerCutCount", 1);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(solidAndTarget(), 7);
    driver->step(120);
    ASSERT_TRUE(panel()->isVisible());
    const int owned = stored("PowerCutCount");
    driver->tap(powerButton);
    EXPECT_TRUE(game()->isPowerCutArmed());
    EXPECT_EQ(stored("PowerCutCount"), owned - 1);
    driver->step(40);  // the panel closes at the next touch on the board
    ASSERT_EQ(piecesOf(game(), pf::test::kSolid), 1);
    driver->swipe({-180 + 320, 300}, {-178 + 320, 60});
    EXPECT_GE(piecesOf(game(), pf::test::kSolid), 2) << "the solid box is split";
    EXPECT_FALSE(game()->isPowerCutArmed());
  }
  {
    SCOPED_TRACE("hint, level 3");
    driver = std::make_unique<pf::sim::GameDriver>();
    start(solidAndTarget(), 3);
    driver->step(120);
    ASSERT_TRUE(panel()->isVisible());
    const std::vector<Pose> before = poses(game()->getWorld());
    store("HintCount", 1);
    driver->tap(hintButton);
    EXPECT_EQ(state(), STATE_HINTLAYER);
    EXPECT_EQ(stored("HintCount"), 0);
    EXPECT_FALSE(game()->getBoard()->isVisible());
    EXPECT_FALSE(game()->getPauseAndPowerMenu()->isVisible());
    // The back key and the (hidden) pause button leave the replay alone.
    back();
    driver->tap({582, 58});
    EXPECT_EQ(state(), STATE_HINTLAYER);
    auto* replay = dynamic_cast<HintWorld*>(game()->getHintLayer());
    ASSERT_NE(replay, nullptr);
    for (int i = 0; i < 1200 && !replay->isFinished(); ++i) driver->step(1);
    ASSERT_TRUE(replay->isFinished());
    driver->tap({320, 480});
    EXPECT_EQ(state(), STATE_GAMESCENE);
    EXPECT_TRUE(game()->getBoard()->isVisible());
    EXPECT_TRUE(game()->getPauseAndPowerMenu()->isVisible());
    const std::vector<Pose> after = poses(game()->getWorld());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x);
      EXPECT_EQ(after[i].y, before[i].y);
      EXPECT_EQ(after[i].angle, before[i].angle);
    }
  }
}

// The pause button runs the back key's routine in every state of the level screen.
TEST_F(OverlayTest, ThePauseButtonFollowsTheBackKeyInEachState) {
  start(pegLevel(), 5);
  const eng::Vec2 pause{582, 58};
  driver->tap(pause);
  EXPECT_EQ(state(), STATE_PAUSESCENE);
  // While paused the overlay swallows touches; the back key resumes.
  back();
  EXPECT_EQ(state(), STATE_GAMESCENE);
  // The panel open (2200): the routine gives the level back.
  driver->tap({58, 58});
  driver->step(40);
  ASSERT_EQ(state(), STATE_HINTPOPUPLAYER);
  driver->tap(pause);
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
}

TEST_F(OverlayTest, WithoutABoxFirstTheFirstLevelShowsNoHand) {
  // The platform comes first: there is no box to demonstrate on.
  start(pegLevel(), 1);
  eng::Node* overlay = game()->getChildByTag(HelloWorld::kTagTutorialOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getChildrenCount(), 0u);
  // The level still plays: a cut splits the box and moves the tutorial on.
  cutMiddle();
  EXPECT_EQ(game()->getRemainingCuts(), game()->getCutBudget() - 1);
}

}  // namespace
}  // namespace ovtest
