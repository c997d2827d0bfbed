// The screen kit against the packaged data: every asset path it names loads, frames come out
// through an owning pointer, and what is missing is said once and handed back as null.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "framework/zvhResourceManager.h"
#include "services/GameEngine.h"
#include "services/ScreenKit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skips.h"

namespace {

// Runs the screen kit's loaders against real data by pointing the process-wide file root at the
// folder in PF_DATA_DIR for the length of one test. SetUp remembers the old root, switches it and
// then initialises the game engine; TearDown unwinds this, so the next test starts from the root
// it expects. The tests follow an asset from load, through frames copied or taken out of it, to
// deletion, then cover the failure paths by capturing the error log.
class ScreenKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* packaged = std::getenv("PF_DATA_DIR");
    PF_REQUIRE(packaged != nullptr, "PF_DATA_DIR names the packaged data folder");
    // Read before the next line overwrites it; TearDown has no other record of the old root.
    previousRoot_ = eng::FileUtils::getInstance()->getDataRoot();
    eng::FileUtils::getInstance()->setDataRoot(packaged);
    GameEngine::init();
  }
  void TearDown() override {
    GameEngine::getinstance()->UnLoadAssets();
    eng::PoolManager::getInstance()->drain();
    eng::FileUtils::getInstance()->setDataRoot(previousRoot_);
  }

 private:
  std::string previousRoot_;
};

TEST_F(ScreenKitTest, EveryAssetPathLoadsFromThePackagedData) {
  for (const char* path : {kit::kMainMenuAsset, kit::kHudAsset, kit::kResultAsset, kit::kEconomyAsset,
                           kit::kPauseAsset, kit::kTooltipAsset, kit::kSplashAsset, kit::kZoneAsset,
                           kit::kLevelBoardAsset, kit::kThemeBackgroundAsset}) {
    std::unique_ptr<zvhAsset> asset = kit::loadAsset(path);
    ASSERT_NE(asset, nullptr) << path;
    EXPECT_GT(asset->getFrameCount(), 0) << path;
    // Takes the owning pointer by reference and empties it, which is why the same variable can be
    // checked for null afterwards.
    kit::deleteAsset(asset);
    EXPECT_EQ(asset, nullptr);
  }
  // The tutorial asset is addressed by group and name through the resource manager, and is checked
  // for animations instead of frames.
  std::unique_ptr<zvhAsset> tutorial =
      zvhResourceManager::getInstance()->LoadZVHAsset(kit::kTutorialGroup, kit::kTutorialAsset);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_GT(tutorial->getAnimCount(), 0);
}

TEST_F(ScreenKitTest, FramesComeOutOfAnOwnedAssetAndAMissingFrameIsNull) {
  std::unique_ptr<zvhAsset> hud = kit::loadAsset(kit::kHudAsset);
  ASSERT_NE(hud, nullptr);
  // Copying comes first and leaves frame 0 in the asset, so the same index can still be taken
  // below.
  eng::Node* copy = kit::cloneFrame(hud, 0);
  ASSERT_NE(copy, nullptr);
  eng::Node* taken = kit::takeFrame(hud, 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(copy, taken);  // a copy is a node of its own
  EXPECT_EQ(taken->getParent(), nullptr);
  EXPECT_TRUE(taken->isVisible());
  // Indices start at 0, so the frame count is the first one past the end: with 5 frames, 4 is the
  // last valid index and 5 gives null.
  EXPECT_EQ(kit::takeFrame(hud, hud->getFrameCount()), nullptr);
  EXPECT_EQ(kit::cloneFrame(std::unique_ptr<zvhAsset>(), 0), nullptr);
  EXPECT_EQ(kit::frameBox(std::unique_ptr<zvhAsset>(), 0).size.width, 0.0f);
  kit::deleteAsset(hud);
}

TEST_F(ScreenKitTest, AMissingAssetOrMenuIsNullWithOneLineNamingIt) {
  pf::test::LogCapture log;
  EXPECT_EQ(kit::loadAsset("/Sprites/Nothing/Nothing/ZVNothing"), nullptr);
  EXPECT_EQ(kit::loadMenu("/Menus/Nothing/Nothing/ZVNothing"), nullptr);
  // Must stop the test on a mismatch, since entries 0 and 1 are indexed next; they follow the
  // order of the two calls.
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find("Menu_HD/Sprites/Nothing/Nothing/ZVNothing does not load"),
            std::string::npos)
      << log.errors()[0];
  EXPECT_NE(log.errors()[1].find("Menu_HD/Menus/Nothing/Nothing/ZVNothing does not load"), std::string::npos)
      << log.errors()[1];
}

TEST_F(ScreenKitTest, LabelsUseTheNamedFontsAndAMissingFontIsSaidOnce) {
  GameEngine::getinstance()->LoadFont();
  for (kit::Font font : {kit::Font::Credit, kit::Font::Level, kit::Font::Popup}) {
    ASSERT_NE(kit::font(font), nullptr);
    EXPECT_NE(kit::makeLabel(font, "42"), nullptr);
  }
  EXPECT_NE(kit::font(kit::Font::Credit), kit::font(kit::Font::Popup));

  // Unloading makes the fonts missing again; the capture starts afterwards, so it holds only what
  // the label calls below log.
  GameEngine::getinstance()->UnLoadAssets();
  pf::test::LogCapture log;
  // Two rounds over three fonts make six failed labels, against at most three logged lines.
  for (int round = 0; round < 2; ++round) {
    for (kit::Font font : {kit::Font::Credit, kit::Font::Level, kit::Font::Popup}) {
      EXPECT_EQ(kit::makeLabel(font, "42"), nullptr);
    }
  }
  // At most one line per font over the whole run, however often its labels are asked for.
  EXPECT_LE(log.errors().size(), 3u);
  for (const std::string& line : log.errors())
    EXPECT_NE(line.find("is not loaded"), std::string::npos) << line;
}

}  // namespace
