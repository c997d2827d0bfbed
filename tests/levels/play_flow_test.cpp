// The desktop play flow: a won level hands over to the level-complete screen, a lost one to
// the level-failed screen, after the game's one-second hand-over.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/GameEngine.h"
#include "app/PlankfallApp.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "apps/plankfall/PlayFlow.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "screens/results/LevelCompleted.h"
#include "screens/results/LevelFailed.h"
#include "services/ZVInApp.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackagedData.h"
#include "tests/support/TempDir.h"

namespace {

using pf::test::kRisky;
using pf::test::kTarget;

// Plays small made-up levels through the real app object and looks at which screen, scene and
// level follow, then checks the argument parser and the game program's refusals. The fixture
// writes its levels into a temporary folder and points the process-wide file, save and layer
// singletons at fresh state, so it must run before launch(). launch() then builds the driver and
// the app and takes one step, after which the tests swipe, wait for rest and inspect the game. The
// last test starts the built program as a child process instead and reads its output and exit
// status.
class PlayFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::test::linkPackagedAssets(data.path()));
    eng::FileUtils::getInstance()->setDataRoot(data.path().string());
    eng::UserDefault::setStoreDirectory(save.path().string());
    // The parts are shared by the whole process, so they are cleared here as well as in TearDown;
    // otherwise one test's layer state would reach the next.
    gameLayerParts() = GameLayerParts();
    // Levels 1 to 3: a box on a peg that a cut down its middle tips off. Level 3 also
    // has a risky box on a peg of its own at the right.
    for (int n : {1, 2, 3}) {
      pf::test::LevelBuilder level;
      const int peg = level.rectClip(30, 20);
      const int box = level.rectClip(120, 60);
      // x counts from the middle of the 640-point board and y from its bottom edge. The peg covers
      // x -15 to 15 with its top at 320, just where the box begins. Each half of a cut box has its
      // centre 30 points out, beyond the peg, so it tips.
      level.platform(peg, -15, 300);
      level.box(box, -60, 320, kTarget);
      if (n == 3) {
        level.platform(level.rectClip(20, 20), 210, 300);
        level.box(level.rectClip(100, 40, 200, 40, 40), 170, 320, kRisky);
      }
      std::string error;
      ASSERT_TRUE(level.write(data.path(), n, &error)) << error;
    }
  }
  void TearDown() override {
    // The driver goes first; the app is destroyed with the fixture's members, after the store is
    // closed.
    driver.reset();
    gameLayerParts() = GameLayerParts();
    eng::UserDefault::getInstance()->close();
  }

  // Step order matters: the driver exists before the app starts, and the game is looked up only
  // after one step has run.
  void launch(int level) {
    driver = std::make_unique<pf::sim::GameDriver>();
    pf::play::PlayOptions options;
    options.level = level;
    options.levelGiven = true;
    app = std::make_unique<pf::play::PlayApp>(options);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    driver->step(1);
    ASSERT_NE(driver->game(), nullptr);
  }

  // On the board the box spans x 260 to 380 and y 320 to 380, so this nearly upright line crosses
  // it at x 320 and starts and ends clear of it.
  void cutMiddle() { driver->swipe({318, 420}, {322, 250}); }

  pf::test::TempDir data{"pf_play_data"};
  pf::test::TempDir save{"pf_play_save"};
  std::unique_ptr<pf::sim::GameDriver> driver;
  std::unique_ptr<pf::play::PlayApp> app;
};

TEST_F(PlayFlow, AWinHandsOverToTheLevelCompleteScreen) {
  launch(2);
  HelloWorld* game = driver->game();
  // The box settles on its peg before the cut, so the halves fall from a resting position.
  driver->runUntilRest(600);
  cutMiddle();
  driver->runUntilRest(900);
  ASSERT_TRUE(game->isLevelWon());
  // The game's own hand-over comes a second after the win.
  driver->step(70);
  // The cast gives null both when no child has the tag and when it is of another class, so the
  // next check covers both.
  auto* complete = dynamic_cast<LevelCompleted*>(game->getChildByTag(HelloWorld::kTagLevelComplete));
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(complete->isVisible());
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELOVER);
  EXPECT_EQ(HelloWorld::getLevel(), 3) << "the next level is unlocked and current";
}

TEST_F(PlayFlow, ALossHandsOverToTheLevelFailedScreen) {
  launch(3);
  HelloWorld* game = driver->game();
  driver->runUntilRest(600);
  driver->swipe({538, 420}, {542, 250});  // down the risky box's middle
  driver->runUntilRest(900);
  ASSERT_TRUE(game->isLevelFailed());
  driver->step(70);
  auto* failed = dynamic_cast<LevelFailed*>(game->getChildByTag(HelloWorld::kTagLevelFailed));
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->isFellOffShown());
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_LEVELFAILEDSCENE);
  // A loss leaves the current level alone, whereas the win above moved it from 2 to 3.
  EXPECT_EQ(HelloWorld::getLevel(), 3);
}

TEST_F(PlayFlow, AMissingFirstLevelOpensLevelOne) {
  // The capture must be in place before launch(), which is when the message is logged.
  pf::test::LogCapture logs;
  launch(40);
  EXPECT_EQ(HelloWorld::getLevel(), 1);
  EXPECT_EQ(logs.count("level 40 cannot be opened; opening level 1"), 1u);
}

TEST(PlayArguments, TakesItsOwnAndLeavesTheRest) {
  std::vector<std::string> args = {"--mute",   "--level", "6",       "--swipe",        "30:100,700,540,200",
                                   "--frames", "90",      "--swipe", "50:1.5,2,3,4:20"};
  pf::play::PlayOptions options;
  std::string error;
  ASSERT_TRUE(pf::play::takePlayArguments(args, options, error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"--mute", "--frames", "90"}));
  EXPECT_EQ(options.level, 6);
  ASSERT_EQ(options.swipes.size(), 2u);
  EXPECT_EQ(options.swipes[0].frame, 30);
  EXPECT_FLOAT_EQ(options.swipes[0].to.x, 540);
  EXPECT_EQ(options.swipes[0].frames, 12);
  EXPECT_FLOAT_EQ(options.swipes[1].from.x, 1.5f);
  EXPECT_EQ(options.swipes[1].frames, 20);

  for (const char* bad :
       {"--level", "--level 0", "--level x", "--swipe 0:1,2,3,4", "--swipe 5:1,2,3", "--swipe 5:1,2,3,4:0",
        "--swipe 5", "--swipe 5:1,2,3,4,5", "--level 91", "--swipe 5:inf,2,3,4", "--swipe 5:1,nan,3,4",
        "--swipe 5:1,2,1e39,4", "--swipe 5:1,2,3,-INFINITY"}) {
    std::vector<std::string> words;
    std::string w = bad;
    for (size_t start = 0, space; start <= w.size(); start = space + 1) {
      space = w.find(' ', start);
      if (space == std::string::npos) space = w.size();
      words.push_back(w.substr(start, space - start));
    }
    pf::play::PlayOptions o;
    EXPECT_FALSE(pf::play::takePlayArguments(words, o, error)) << bad;
  }
}

// Runs a shell command line of the game; its exit status (-1 when it did not exit) and, in `out`,
// what it printed.
int runGame(const std::string& command, std::string& out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The desktop game as a player starts it, headless, on data folders it cannot play: it says what
// is wrong and exits with an error (it once showed an empty window, and exited 0 headless).
TEST(GameStart, ADataFolderItCannotPlayStopsItWithAMessage) {
  pf::test::TempDir root("pf_game_start");
  const std::filesystem::path empty = root.path() / "empty";
  const std::filesystem::path damaged = root.path() / "damaged";
  const std::filesystem::path file = root.path() / "data.txt";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(damaged / "Test_Levels" / "Level1");
  std::ofstream(damaged / "Test_Levels" / "Level1" / "ZVLevel") << "not a level";
  std::ofstream(file) << "x";
  struct Case {
    std::filesystem::path data;
    const char* message;
  };
  for (const Case& c :
       {Case{empty, "level 1 cannot be read from the data folder"},
        Case{damaged, "level 1 cannot be read from the data folder"}, Case{file, "is not a folder"}}) {
    SCOPED_TRACE(c.data.string());
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(PF_GAME_PATH) + " --headless --mute --frames 30 --save-dir " +
                                (root.path() / "save").string() + " --data " + c.data.string() + " 2>&1";
    std::string out;
    const int status = runGame(command, out);
    ASSERT_GE(status, 0) << out;
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// Without a sound card ALSA wrote nine lines of its own to stderr while SDL looked for one; the
// game says once that it plays without sound (or, with a device, once which one it uses).
TEST(GameStart, TheSoundDeviceIsReportedInOneLine) {
  pf::test::TempDir root("pf_game_sound");
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa " + std::string(PF_GAME_PATH) +
                              " --headless --frames 5 --save-dir " + (root.path() / "save").string() +
                              " 2>&1";
  std::string out;
  EXPECT_EQ(runGame(command, out), 0) << out;
  EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
  size_t lines = 0;
  for (size_t at = out.find("AudioEngine:"); at != std::string::npos; at = out.find("AudioEngine:", at + 1))
    ++lines;
  EXPECT_LE(lines, 1u) << out;
}

}  // namespace
