// Shipped levels played through the desktop game as a player would: from the level's screen,
// swipes through the director's touch input, on to the result screens. Each listed level is won
// by its stored hint cuts and not by its first wrong idea (the `wrong` lines of its source).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlankfallApp.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall-sim/Meter.h"
#include "apps/plankfall/PlayFlow.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/BoardRest.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "screens/results/LevelCompleted.h"
#include "services/GameEngine.h"
#include "tests/support/PackagedData.h"
#include "tests/support/TempDir.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The levels listed for `zone` in real_game_plays.txt.
std::vector<int> listedLevels(int zone) {
  std::istringstream lines(readFile(PF_REAL_GAME_PLAYS));
  const std::string key = "zone " + std::to_string(zone) + ":";
  std::vector<int> levels;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::istringstream numbers(line.substr(key.size()));
    for (int n; numbers >> n;) levels.push_back(n);
  }
  return levels;
}

class RealGamePlay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pf::test::packagedData().empty()) << "PF_DATA_DIR is not set";
    eng::FileUtils::getInstance()->setDataRoot(pf::test::packagedData().string());
  }
  void TearDown() override { close(); }

  // The desktop game opened straight into `level` on a new store.
  HelloWorld* open(int level) {
    close();
    save = std::make_unique<pf::test::TempDir>("pf_real_play");
    eng::UserDefault::setStoreDirectory(save->path().string());
    gameLayerParts() = GameLayerParts();
    driver = std::make_unique<pf::sim::GameDriver>();
    pf::play::PlayOptions options;
    options.level = level;
    options.levelGiven = true;
    app = std::make_unique<pf::play::PlayApp>(options);
    if (!app->applicationDidFinishLaunching()) return nullptr;
    driver->step(1);
    return HelloWorld::getLevel() == level ? driver->game() : nullptr;
  }
  void close() {
    driver.reset();
    app.reset();
    gameLayerParts() = GameLayerParts();
    eng::UserDefault::getInstance()->close();
    save.reset();
  }

  // Plays `cuts` as the simulator does (each once the board rests), then gives the game its
  // hand-over second to the result screens.
  void play(const std::vector<pf::sim::Cut>& cuts) {
    driver->runUntilRest(600);
    pf::sim::playCuts(*driver, cuts, driver->frames() + 60 * 60);
    driver->step(pf::rest::kPatienceFrames);
  }

  std::unique_ptr<pf::test::TempDir> save;
  std::unique_ptr<pf::sim::GameDriver> driver;
  std::unique_ptr<pf::play::PlayApp> app;
};

TEST_P(RealGamePlay, TheHintWinsAndTheWrongIdeaDoesNot) {
  const std::vector<int> levels = listedLevels(GetParam());
  if (levels.empty()) GTEST_SKIP() << "no level of zone " << GetParam() << " is listed";
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    const std::vector<pf::sim::WrongCut> wrong =
        pf::sim::wrongIdeasOf(readFile(std::filesystem::path(PF_LEVEL_SOURCES) / name));
    ASSERT_FALSE(wrong.empty()) << name << " has no wrong line";

    HelloWorld* game = open(level);
    ASSERT_NE(game, nullptr);
    play(pf::sim::hintCutsOf(*game));
    EXPECT_TRUE(game->isLevelWon()) << "the hint cuts do not win";
    EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
    auto* complete = dynamic_cast<LevelCompleted*>(game->getChildByTag(HelloWorld::kTagLevelComplete));
    EXPECT_TRUE(complete != nullptr && complete->isVisible()) << "no level-complete screen";

    // The source's cut is in board points; the hint cuts' frame has its origin at the middle.
    const pf::sim::WrongCut& w = wrong.front();
    game = open(level);
    ASSERT_NE(game, nullptr);
    play({{w.x1 - 320.0f, w.y1 - 480.0f, w.x2 - 320.0f, w.y2 - 480.0f}});
    EXPECT_FALSE(game->isLevelWon()) << "the wrong first idea wins";
    EXPECT_NE(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, RealGamePlay, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Zone" + std::to_string(info.param);
                         });

}  // namespace
