// The desktop game's script: what it accepts, and the line it names for what it refuses.

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include "apps/plankfall/ScriptDriver.h"

namespace {

// The swipe is written first but its frame is 20, so it comes third. The tap and the back key
// share frame 10 and keep the order in which they were written. The tap's line is 3 because the
// comment line is counted too, though it gives no command.
TEST(Script, ReadsEveryCommandAndOrdersThemByFrame) {
  std::vector<script::Command> c;
  std::string error;
  ASSERT_TRUE(
      script::parseScript("# a flow\n"
                          "20 swipe 300 500 340 100 8\n"
                          "10 tap 320 480   # pause\n"
                          "10 back\n"
                          "30 background\n31 foreground\n32 shot /tmp/a.png\n"
                          "40 expect state 500\n40 expect level 3\n40 expect coins -5\n50 quit\n",
                          "s", c, error))
      << error;
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].kind, script::Command::kTap);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].kind, script::Command::kBack);
  EXPECT_EQ(c[2].kind, script::Command::kSwipe);
  EXPECT_EQ(c[2].frames, 8);
  EXPECT_FLOAT_EQ(c[2].to.y, 100.0f);
  EXPECT_EQ(c[5].file, "/tmp/a.png");
  EXPECT_EQ(c[8].value, -5);
  EXPECT_EQ(c[9].kind, script::Command::kQuit);
}

TEST(Script, AMalformedLineIsNamedWithItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"tap 1 2\n", "s:1: a line starts with a frame number"},
      {"\n0 back\n", "s:2: a line starts with a frame number"},
      {"5\n", "s:1: a command follows the frame number"},
      {"5 tap 1\n", "s:1: tap takes X Y"},
      {"5 tap 1 y\n", "s:1: tap takes X Y"},
      {"5 swipe 1 2 3\n", "s:1: swipe takes X1 Y1 X2 Y2 [FRAMES]"},
      {"5 swipe 1 2 3 4 0\n", "s:1: swipe FRAMES is a whole number from 1 to 600"},
      {"5 back now\n", "s:1: back takes nothing more"},
      {"5 shot\n", "s:1: shot takes one FILE"},
      {"5 expect state\n", "s:1: expect takes state CODE"},
      {"5 expect score 3\n", "s:1: expect takes state, level or coins"},
      {"5 expect level three\n", "s:1: expect level needs a whole number"},
      {"1 back\n5 jump\n", "s:2: unknown command 'jump'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<script::Command> commands;
    std::string error;
    EXPECT_FALSE(script::parseScript(c.text, "s", commands, error));
    // rfind from position 0 is a test for the beginning, so a message may go on after the part
    // given here.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(Script, TheArgumentIsTakenOutAndAMissingFileIsNamed) {
  std::vector<std::string> args = {"--headless", "--script", "x.txt", "--frames", "3"};
  std::string path, error;
  ASSERT_TRUE(script::takeScriptArgument(args, path, error));
  EXPECT_EQ(path, "x.txt");
  // The flag and its value are both taken out and the rest keeps its order, ready for the next
  // reader of the arguments.
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "3"}));
  std::vector<std::string> bad = {"--script"};
  EXPECT_FALSE(script::takeScriptArgument(bad, path, error));
  std::vector<script::Command> commands;
  EXPECT_FALSE(script::loadScript("/nonexistent/flow.txt", commands, error));
  EXPECT_EQ(error.rfind("/nonexistent/flow.txt:0: cannot be read", 0), 0u) << error;
}

TEST(Script, OnlyARegularFileOfBoundedSizeIsRead) {
  pf::test::TempDir dir;
  const std::string fifo = (dir / "fifo");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (dir / "big");
  std::ofstream(big) << std::string(script::kMaxScriptBytes + 1, '#');
  const std::string atCap = (dir / "at-cap");
  // The command and its newline are 7 bytes, so the filler brings the file to the limit exactly,
  // one byte less than the refused one. The filler is a single comment line, which leaves the
  // script valid.
  std::ofstream(atCap) << "1 back\n" << std::string(script::kMaxScriptBytes - 7, '#');
  struct Case {
    std::string path;
    const char* error;  // null: read
  };
  const Case cases[] = {
      {"/dev/zero", "is not a regular file"},  // read without end before
      {dir.path().string(), "is a folder"},    // ran as an empty script before
      {fifo, "is not a regular file"},         // waited for a writer before
      {big, "is larger than 1024 KB"},        {atCap, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<script::Command> commands;
    std::string error;
    EXPECT_EQ(script::loadScript(c.path, commands, error), c.error == nullptr) << error;
    if (c.error) {
      EXPECT_EQ(error, c.path + ":0: " + c.error);
    }
  }
}

TEST(Script, AByteOrderMarkAndA64BitCoinCountAreRead) {
  pf::test::TempDir dir;
  const std::string path = (dir / "bom.script");
  // The mark is a literal of its own because a hex escape takes in every hex digit that follows:
  // joined to it, the 1 and 0 of the frame number would become part of the last byte.
  std::ofstream(path) << "\xEF\xBB\xBF"
                      << "10 back\n20 expect coins 3000000000\n";
  std::vector<script::Command> commands;
  std::string error;
  ASSERT_TRUE(script::loadScript(path, commands, error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, script::Command::kBack);
  // Three thousand million is above 2147483647, the most a signed 32-bit number holds, so the
  // value has to be read and kept in 64 bits.
  EXPECT_EQ(commands[1].value, 3000000000LL);
}

}  // namespace
