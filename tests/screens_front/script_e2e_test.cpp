// The desktop game from process start, driven by --script: the logo, the main menu, zone and
// level selection and a level in play, the back key on every screen, locked levels and zones,
// and the sound and music switches across a restart.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/UserDefault.h"
#include "tests/screens_front/FrontFixture.h"

namespace front_test {
namespace {

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<pf::test::TempDir>("pf_front_script");
    saveDir = dir->path() / "save";
  }

  // Runs the game on the script; the exit status (0: every expectation held). The log is
  // reported when the status is not the one expected.
  int play(const std::string& name, const std::string& text, int expected = 0) {
    const std::string path = *dir / (name + ".script");
    std::ofstream(path) << text;
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                PF_PLANKFALL_PATH + "' --headless --mute --data '" + packagedData() +
                                "' --save-dir '" + saveDir.string() + "' --script '" + path + "' > '" +
                                (*dir / (name + ".log")) + "' 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
      std::ifstream log(*dir / (name + ".log"));
      std::string line;
      while (std::getline(log, line)) ADD_FAILURE() << name << ": " << line;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool storedBool(const char* key) {
    eng::UserDefault::setStoreDirectory(saveDir.string());
    const bool value = eng::UserDefault::getInstance()->getBoolForKey(key);
    eng::UserDefault::getInstance()->close();
    return value;
  }

  std::unique_ptr<pf::test::TempDir> dir;
  std::filesystem::path saveDir;
};

// The main menu takes over at the logo screen's eighth step, 8 s (480 frames) in; fades take
// half a second; zone selection opens its door's levels 2 s after it opens.
constexpr const char* kToLevelOne = R"(
470 expect state 100
500 expect state 200
505 tap 320 560
560 expect state 300
660 expect state 400
700 tap 88 780
760 expect state 500
760 expect level 1
)";

TEST_F(Script, FromTheLogoToLevelOneAndPausedByTheBackKey) {
  const std::string script = std::string(kToLevelOne) + R"(
800 back
801 expect state 800
820 back
821 expect state 500
830 quit
)";
  EXPECT_EQ(play("to_level_one", script), 0);
}

TEST_F(Script, TheBackKeyLeadsFromLevelSelectionBackToTheMenuAndItsExitPopup) {
  EXPECT_EQ(play("back_chain", R"(
500 expect state 200
505 tap 320 560
660 expect state 400
700 back
701 expect state 300
750 back
800 expect state 200
810 back
811 expect state 1600
820 back
821 expect state 200
830 quit
)"),
            0);
}

TEST_F(Script, LockedLevelsAndZonesCannotBeEntered) {
  EXPECT_EQ(play("locked", R"(
505 tap 320 560
660 expect state 400
# level 2 on board 1, level 16 under the lock panel of board 2
700 tap 204 780
760 expect state 400
770 tap 88 410
830 expect state 400
# theme two: every level locked
840 back
900 tap 320 530
1040 expect state 400
1080 tap 88 780
1140 expect state 400
1150 quit
)"),
            0);
}

TEST_F(Script, SoundAndMusicSwitchesSurviveARestart) {
  EXPECT_EQ(play("switch_off", R"(
500 expect state 200
505 tap 320 330
510 expect state 900
520 tap 230 500
530 tap 410 500
540 quit
)"),
            0);
  EXPECT_FALSE(storedBool("sound"));
  EXPECT_FALSE(storedBool("music"));
  EXPECT_EQ(play("second_launch", R"(
500 expect state 200
510 quit
)"),
            0);
  EXPECT_FALSE(storedBool("sound"));
  EXPECT_FALSE(storedBool("music"));
}

TEST_F(Script, ExitConfirmedEndsTheProcessCleanly) {
  EXPECT_EQ(play("exit", R"(
500 expect state 200
510 back
520 tap 440 385
# never reached: the game has ended
900 expect state 12345
)"),
            0);
  EXPECT_TRUE(storedBool("ISFirstLaunch"));
}

TEST_F(Script, AShotIsWrittenAndAShotThatCannotBeWrittenFailsTheRun) {
  const std::string shot = *dir / "menu.png";
  EXPECT_EQ(play("shot", "500 expect state 200\n500 shot " + shot + "\n510 quit\n"), 0);
  std::ifstream png(shot, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  const std::string nowhere = (dir->path() / "no-such-folder" / "menu.png").string();
  EXPECT_EQ(play("no_shot", "500 shot " + nowhere + "\n510 expect state 200\n520 quit\n", 2), 2);
  std::ifstream log(*dir / "no_shot.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("no_shot.script:1: shot " + nowhere + " could not be written"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace front_test
