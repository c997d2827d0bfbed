// The desktop game as a process: one game per settings store (a second one says so and exits; a
// killed one does not block the next), SIGTERM ending it cleanly, and the arguments it refuses
// before it opens anything.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "tests/screens_front/FrontFixture.h"

namespace front_test {
namespace {

// Starts the built game as a child process, either in the background with startGame or to its end
// with runGame. `running` holds the pid of a background game that has not been waited for yet, and
// is 0 otherwise.
class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<pf::test::TempDir>("pf_front_process");
    saveDir = dir->path() / "save";
  }
  void TearDown() override {
    // A test that stops at a failed assertion leaves its game running. It is killed and then
    // waited for, so that no zombie stays. The check for 0 matters because kill with pid 0 signals
    // the whole process group of the tests.
    if (running > 0) {
      ::kill(running, SIGKILL);
      ::waitpid(running, nullptr, 0);
    }
  }

  bool haveData() const { return std::filesystem::exists(packagedData() + "/About.txt"); }

  // Starts the game in the background (output into LOG); its pid.
  pid_t startGame(const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child sends both output streams to the log and then becomes the game through execl.
      // With no shell in between, the pid from fork is the game's own, which the lock file check
      // and the signals depend on. If execl fails, _exit ends the child with 127 without running
      // the test program's exit handlers.
      const int out = ::open((*dir / log).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(PF_PLANKFALL_PATH, PF_PLANKFALL_PATH, "--headless", "--mute", "--verbose", "--data",
              packagedData().c_str(), "--save-dir", saveDir.c_str(), "--frames", "100000",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    running = pid;
    return pid;
  }
  // Waits until the game has claimed the store (its pid in the lock file) and drawn frames.
  bool waitUntilPlaying(pid_t pid, const std::string& log) {
    // 400 tries 50 ms apart, about 20 s in all.
    for (int i = 0; i < 400; ++i) {
      std::ifstream lock(saveDir / eng::UserDefault::kLockFileName);
      std::string holder;
      // The pid is compared because a lock file left by an earlier game would name another
      // process. The log line is needed as well, since the store is claimed before anything is
      // necessarily drawn.
      if (lock >> holder && holder == std::to_string(pid) &&
          contents(log).find("first frame") != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits for the game to end; its exit status, or -1 when it had to be killed after `seconds`.
  int waitForExit(pid_t pid, int seconds) {
    // Twenty polls of 50 ms make a second. WNOHANG keeps waitpid from blocking, so the limit holds
    // even when the game hangs.
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        // The process has been reaped and the system may give its pid to another one, so TearDown
        // must not signal it any more.
        running = 0;
        // A death by signal is reported the way a shell does it: SIGKILL, signal 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The game is still alive here and `running` still holds its pid, so TearDown kills it.
    return -1;
  }
  // Runs the game to its end with the given arguments; the exit status, its output in `output`.
  int runGame(const std::string& args, std::string& output) {
    const std::string log = (*dir / "run.log");
    // The command goes through the shell, with paths in single quotes so that spaces in them do no
    // harm. `timeout` ends a game that hangs after 60 s with status 124, which none of the tests
    // expects.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 '") +
                                PF_PLANKFALL_PATH + "' --headless --mute --data '" + packagedData() + "' " +
                                args + " > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    output = contents("run.log");
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that is not there yet reads as an empty string, which lets waitUntilPlaying poll the
  // log from the start.
  std::string contents(const std::string& name) {
    std::ifstream in(*dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<pf::test::TempDir> dir;
  std::filesystem::path saveDir;
  pid_t running = 0;
};

TEST_F(GameProcess, ASecondGameOnTheSameStoreSaysSoAndExitsAndSigtermEndsTheFirstCleanly) {
  FRONT_REQUIRE_DATA();
  const pid_t first = startGame("first.log");
  ASSERT_TRUE(waitUntilPlaying(first, "first.log")) << contents("first.log");
  std::string output;
  // Status 2 is the refusal. The message has to name both the process that holds the store and the
  // folder.
  EXPECT_EQ(runGame("--save-dir '" + saveDir.string() + "' --frames 5", output), 2);
  EXPECT_NE(output.find("another game (process " + std::to_string(first) +
                        ") is using the settings store in " + saveDir.string()),
            std::string::npos)
      << output;
  // Another folder is another store.
  EXPECT_EQ(runGame("--save-dir '" + (dir->path() / "other").string() + "' --frames 5", output), 0) << output;

  ::kill(first, SIGTERM);
  // Zero means that the game handled the signal and left by itself. Had SIGTERM simply killed it,
  // waitForExit would give 128 + 15 = 143.
  EXPECT_EQ(waitForExit(first, 20), 0) << contents("first.log");
  EXPECT_NE(contents("first.log").find("host: asked to end"), std::string::npos);
}

TEST_F(GameProcess, AKilledGameDoesNotBlockTheNext) {
  FRONT_REQUIRE_DATA();
  const pid_t first = startGame("first.log");
  ASSERT_TRUE(waitUntilPlaying(first, "first.log")) << contents("first.log");
  ::kill(first, SIGKILL);
  // SIGKILL cannot be caught, so the game had no chance to release its store. Waiting here also
  // reaps it before the next one starts on the same folder.
  EXPECT_EQ(waitForExit(first, 20), 128 + SIGKILL);
  std::string output;
  EXPECT_EQ(runGame("--save-dir '" + saveDir.string() + "' --frames 5", output), 0) << output;
}

TEST_F(GameProcess, UnboundedOrEmptyInputsAreRefusedAtOnce) {
  FRONT_REQUIRE_DATA();
  const std::string save = "--save-dir '" + saveDir.string() + "' ";
  struct Case {
    std::string args;
    const char* message;
  };
  // /dev/zero never ends, so a game that tried to read the script whole would run into the timeout
  // and not return 2. The last case names its own empty save folder and so leaves out `save`.
  const Case cases[] = {
      {save + "--script /dev/zero", "/dev/zero:0: is not a regular file"},
      {save + "--script '" + dir->path().string() + "'", ":0: is a folder"},
      {"--save-dir ''", "--save-dir needs a folder, got an empty name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string output;
    EXPECT_EQ(runGame(c.args, output), 2);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

TEST_F(GameProcess, ADataFolderWithoutItsMenusOrFontsIsRefused) {
  FRONT_REQUIRE_DATA();
  namespace fs = std::filesystem;
  struct Case {
    const char* leftOut;  // every part of the data folder but these
    std::vector<std::string> keep;
    const char* message;
  };
  // An empty `keep` means everything except Fonts; otherwise only the names listed are linked.
  const Case cases[] = {
      {"all but the levels", {"Test_Levels"}, "the menus (Menu_HD/Menus) is missing"},
      {"the fonts", {}, "the font Fonts/Font_Credit/ZVFont is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftOut);
    const fs::path data = dir->path() / "data";
    // Clears the links of the previous case. remove_all deletes the links themselves and does not
    // follow them into the packaged data.
    fs::remove_all(data);
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(packagedData())) {
      const std::string name = entry.path().filename().string();
      const bool keep =
          c.keep.empty() ? name != "Fonts" : std::find(c.keep.begin(), c.keep.end(), name) != c.keep.end();
      if (keep) fs::create_symlink(entry.path(), data / name);
    }
    // Tried both from the normal start and straight into a level, since either way has to refuse
    // the folder.
    for (const char* level : {"", "--level 2 "}) {
      std::string output;
      // runGame already passes the packaged folder as --data, so this relies on the later --data
      // winning.
      const int status = runGame(std::string(level) + "--data '" + data.string() + "' --save-dir '" +
                                     saveDir.string() + "' --frames 30",
                                 output);
      EXPECT_NE(status, 0) << "a black screen that exits 0";
      EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
  }
}

}  // namespace
}  // namespace front_test
