// A level whose pieces cannot all be built (a damaged picture or outline of a target or of its
// platform) is never opened: not from level selection, not by next on the level-complete screen;
// the player is told so in the game's message box, over level selection.
// Left out, a missing target made the level a win at once, with three stars and coins.

#include <fstream>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/textures/TextureCache.h"
#include "screens/front/LevelScene.h"
#include "screens/results/PopupMessage.h"
#include "tests/screens/ScreensTest.h"
#include "tests/support/LogCapture.h"

namespace screens_test {
namespace {

// In declareClips' order: clip 0 is the peg (the platform), clip 1 the target box.
struct Damage {
  const char* what;
  const char* file;
};
const Damage kDamages[] = {
    {"target picture", "Clip1.png"},
    {"target outline", "ZVClip1"},
    {"platform picture", "Clip0.png"},
};

class DamagedLevel : public ScreensTest {
 protected:
  void damage(const char* file) {
    std::ofstream(data.path() / "Test_Levels" / "ClipFolder1" / file, std::ios::binary | std::ios::trunc)
        << "not what it should be";
    eng::TextureCache::getInstance()->removeAllTextures();
  }
  void expectNothingWon(int level) {
    const int key = Utils::GetLevelKeyNumber(level);
    EXPECT_EQ(reopenedStore()->getIntegerForKey(("Stars" + std::to_string(key)).c_str()), 0);
    EXPECT_FALSE(reopenedStore()->getBoolForKey(("IsUnlockedLevels" + std::to_string(level + 1)).c_str()));
  }
};

TEST_F(DamagedLevel, IsNotOpenedAndHandsOutNothing) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    write(pegLevel(), 2);
    damage(d.file);
    setBalance(1000);
    pf::test::LogCapture log;
    HelloWorld::setLevel(2);
    if (driver->start(2)) driver->step(600);  // were it opened, it could only be won without a cut
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(log.count("level 2 cannot be played and is not opened"), 1u);
    EXPECT_GE(log.count(d.file), 1u) << "the refusal names the file";
    EXPECT_EQ(storedBalance(), 1000);
    expectNothingWon(2);
    eng::Director::getInstance()->reset();
  }
}

TEST_F(DamagedLevel, NextOnTheLevelCompleteScreenTellsThePlayerOverLevelSelection) {
  write(pegLevel(), 1);
  write(pegLevel(), 2);
  eng::RefPtr<eng::Scene> levels;
  results::destinations().levelSelection = [&] {
    levels = eng::Scene::create();
    return levels.get();
  };
  start(1);
  damage("Clip1.png");  // level 2's target; level 1's textures are already made
  winPegLevel();
  driver->step(200);
  const long long balance = storedBalance();
  pf::test::LogCapture log;
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  driver->step(120);
  EXPECT_EQ(log.count("level 2 cannot be played and is not opened"), 1u);
  ASSERT_NE(levels.get(), nullptr) << "level selection is opened";
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), levels.get());
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  auto* box = dynamic_cast<PopupMessage*>(levels->getChildByTag(PopupMessage::kTag));
  ASSERT_NE(box, nullptr) << "the player is told, in the game's message box";
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(storedBalance(), balance);
  expectNothingWon(2);
}

TEST_F(DamagedLevel, LevelSelectionTellsThePlayerAndStays) {
  write(pegLevel(), 2);
  damage("ZVClip1");
  eng::UserDefault::getInstance()->setBoolForKey("IsUnlockedLevels2", true);
  LevelScene::setThemeData(100, 0);
  eng::Director::getInstance()->runWithScene(LevelScene::scene());
  driver->step(90);
  auto* levels =
      dynamic_cast<LevelScene*>(eng::Director::getInstance()->getRunningScene()->getChildren().empty()
                                    ? nullptr
                                    : eng::Director::getInstance()->getRunningScene()->getChildren().front());
  ASSERT_NE(levels, nullptr);
  pf::test::LogCapture log;
  eng::Node* button = levels->getButton(1);  // level 2
  ASSERT_NE(button, nullptr);
  const eng::Rect box = button->getBoundingBox();  // a frame laid at the centre: its box is the button
  driver->tap(button->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()}));
  driver->step(60);
  EXPECT_EQ(log.count("level 2 cannot be played and is not opened"), 1u);
  EXPECT_EQ(game(), nullptr);
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  EXPECT_NE(dynamic_cast<PopupMessage*>(levels->getChildByTag(PopupMessage::kTag)), nullptr)
      << "the player is told, in the game's message box";
  expectNothingWon(2);
}

}  // namespace
}  // namespace screens_test
