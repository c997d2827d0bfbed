// The game layer's attached parts driven by real play: the HUD part from the registry,
// the trail layer's flags, and the hint cuts as values.

#include "tests/gameplay_e2e/GameTest.h"

#include "engine/director/Director.h"
#include "engine/scene/NodeRGBA.h"
#include "gameplay/GameHud.h"
#include "gameplay/TouchTrailLayer.h"
#include "level/LevelReader.h"

namespace e2e {
namespace {

using pf::test::kTarget;

// What the game layer told the HUD, in order.
class RecordingHud : public HudPart {
 public:
  // The log belongs to the test and is held by reference, so it must outlive the HUD. What was
  // recorded stays readable after the layer drops its part.
  explicit RecordingHud(std::vector<std::string>& log) : calls(log) {}
  void attach(eng::Node& layer) override {
    attachedTo = &layer;
    calls.push_back("attach");
  }
  void startLevel(int cuts, int target) override {
    calls.push_back("start " + std::to_string(cuts) + " " + std::to_string(target));
  }
  void resetProgressFill() override { calls.push_back("reset"); }
  void setCutIcon(int index, bool filled) override {
    calls.push_back("icon " + std::to_string(index) + (filled ? " on" : " off"));
  }
  // Only the last value is kept and nothing goes into the call list, so percent updates do not
  // disturb the exact list comparisons in the tests.
  void showPercent(int percent) override { lastPercent = percent; }
  void fillProgress(int value) override { calls.push_back("fill " + std::to_string(value)); }
  void blinkProgress() override { calls.push_back("blink"); }
  void showCoins(long long coins, const std::string&) override { lastCoins = coins; }
  bool acceptsInput() const override { return takesInput; }
  eng::Rect powerButtonRect() const override { return {}; }

  std::vector<std::string>& calls;
  eng::Node* attachedTo = nullptr;
  int lastPercent = -1;
  long long lastCoins = -1;
  bool takesInput = true;
};

// Level 2: target 70 %, 4 cuts; a 100 × 100 target box on a plank.
pf::test::LevelBuilder boxOnPlatform() {
  pf::test::LevelBuilder level;
  const int plank = level.rectClip(400, 20, 120, 90, 60);
  const int box = level.rectClip(100, 100);
  level.platform(plank, -200, 100);
  level.box(box, -50, 120, kTarget);
  // The hint numbered 2 is written before number 1, so a reader that sorted them would be noticed.
  level.hint(2, -10, 200, 10, -300);
  level.hint(1, -100, 200, 100, -300);
  return level;
}

// Holds the call list outside the HUD, because the layer owns the HUD and the test only borrows a
// pointer to it.
class PartsTest : public GameTest {
 protected:
  void useRecordingHud() {
    gameLayerParts().hud = [this](HelloWorld*) {
      auto part = std::make_unique<RecordingHud>(calls);
      // The raw pointer is taken before the return gives the ownership away. It is valid only as
      // long as the layer keeps this HUD.
      hud = part.get();
      return part;
    };
  }
  std::vector<std::string> calls;
  RecordingHud* hud = nullptr;
};

TEST_F(PartsTest, TheRegisteredHudIsToldTheCutsAndTheProgress) {
  useRecordingHud();
  start(boxOnPlatform(), 2);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(game()->getHud(), hud);
  EXPECT_EQ(hud->attachedTo, game());
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "attach");
  // The HUD is attached first and then told the level's 4 cuts and 70 % target, so attach must not
  // rely on those numbers.
  EXPECT_EQ(calls[1], "start 4 70");
  driver->runUntilRest(600);
  EXPECT_EQ(hud->lastPercent, 0);

  // Clearing here leaves only what the swipe causes. The comparison is exact, so a cut that drops
  // nothing must not touch the progress bar.
  calls.clear();
  driver->swipe({318, 300}, {322, 60});
  // The fourth icon (index 3) empties: one cut spent.
  EXPECT_EQ(calls, std::vector<std::string>{"icon 3 off"});

  calls.clear();
  game()->RestartGame();
  // There is no second attach: a restart keeps the same HUD and sets it up again for the level.
  EXPECT_EQ(calls, (std::vector<std::string>{"start 4 70", "reset"}));
}

TEST_F(PartsTest, AHudWhoseButtonsTakeNoInputSwallowsTheBackKey) {
  useRecordingHud();
  start(boxOnPlatform(), 2);
  // With input refused, the back key must change neither the state nor the time step. The second
  // press shows that nothing else was holding it back.
  hud->takesInput = false;
  game()->keyBackClicked();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_GAMESCENE);
  EXPECT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
  hud->takesInput = true;
  // No pause overlay is registered in this test, and the pause still takes hold: the state changes
  // and the time step drops to zero.
  game()->keyBackClicked();
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  EXPECT_EQ(HelloWorld::getTimeStamp(), 0.0f);
}

TEST_F(PartsTest, WithoutARegisteredHudTheLayersOwnRuns) {
  start(boxOnPlatform(), 2);
  auto* own = dynamic_cast<GameHud*>(game()->getHud());
  ASSERT_NE(own, nullptr);
  // The layer's own HUD consists of three nodes, each a direct child of the game layer under its
  // own tag.
  EXPECT_EQ(game()->getChildByTag(HelloWorld::kTagHud), own->leftLayer());
  EXPECT_EQ(game()->getChildByTag(HelloWorld::kTagHudRight), own->rightLayer());
  EXPECT_EQ(game()->getChildByTag(HelloWorld::kTagPauseMenu), own->menuLayer());
}

TEST_F(PartsTest, TheTrailLayerFollowsThePowerCutAndTheHintFlags) {
  start(boxOnPlatform(), 2);
  driver->runUntilRest(600);
  eng::Director* director = eng::Director::getInstance();
  // The director takes touches in window coordinates, so the board point is converted first. Begin
  // and end are built alike, which lets the end match its begin.
  auto at = [&](float x, float y) {
    const eng::Vec2 w = director->convertToUI({x, y});
    return std::vector<eng::TouchPoint>{{5, w.x, w.y}};
  };
  TouchTrailLayer* trail = game()->getTrailLayer();
  ASSERT_NE(trail, nullptr);

  game()->setHintRunning(true);
  director->handleTouchesBegin(at(100, 700));
  EXPECT_EQ(trail->activeBladeCount(), 0u) << "no blade while the hint replays";
  // The end is sent even though no blade was made, so this touch is not left open when the next
  // one begins.
  director->handleTouchesEnd(at(100, 700));

  game()->setHintRunning(false);
  game()->setPowerCutArmed(true);
  director->handleTouchesBegin(at(100, 700));
  ASSERT_EQ(trail->activeBladeCount(), 1u);
  // The blade is looked up as the last child of the trail layer, since it has just been added.
  const auto* blade = dynamic_cast<const eng::NodeRGBA*>(trail->getChildren().back());
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->getColor(), (eng::Color3B{255, 123, 25})) << "the power cut's blade is orange";
  director->handleTouchesEnd(at(100, 700));
}

TEST_F(PartsTest, HintCutsAreValuesEveryCallerMayReadAgain) {
  start(boxOnPlatform(), 2);
  // Reading the cuts twice used to hand the same records to two owners.
  const std::vector<FakeCuts> first = game()->getHintCuts();
  const std::vector<FakeCuts> second = game()->getHintCuts();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  // The cuts keep the order of the level file, 2 before 1. Whoever plays them in sequence has to
  // go by the number and not by the index.
  EXPECT_EQ(first[0].getCutNumber(), 2);
  EXPECT_EQ(first[1].getCutNumber(), 1);
  EXPECT_EQ(first[1].getStartPoint(), second[1].getStartPoint());
  EXPECT_EQ(first[0].getCutCount(), 2);

  // The reader is made apart from the running game and reads the same level, so its two lists do
  // not depend on the layer's.
  auto reader = LevelReader::create("Test_Levels", 2);
  ASSERT_NE(reader, nullptr);
  const auto a = reader->GetAllFakeCutsoftheLevel();
  const auto b = reader->GetAllFakeCutsoftheLevel();
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].getEndPoint(), b[0].getEndPoint());
  reader.reset();  // the copies outlive their reader
  // Reading an element after the reader is gone shows that the list does not point into it.
  EXPECT_EQ(a[1].getCutNumber(), 1);

  game()->RestartGame();
  EXPECT_EQ(game()->getHintCuts().size(), 2u) << "a restart keeps the level's cuts";
}

}  // namespace
}  // namespace e2e
