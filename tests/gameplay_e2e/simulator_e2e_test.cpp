// The headless simulator as the level designers run it: the built binary on a fixture
// data folder, its JSON on stdout.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/LevelBuilder.h"
#include "tests/support/TempDir.h"

namespace {

struct SimRun {
  int status = -1;
  std::string out;
};

SimRun runSim(const std::string& args) {
  SimRun run;
  const std::string command = std::string(PF_SIM_PATH) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 200 × 100 target box balanced on a 40-point peg; cut through the middle, each
    // half tips off its side of the peg.
    pf::test::LevelBuilder level;
    const int peg = level.rectClip(40, 20);
    const int box = level.rectClip(200, 100);
    level.platform(peg, -20, 100);
    level.box(box, -100, 120, pf::test::kTarget);
    level.hint(0, -2, -180, 2, -420);
    std::string error;
    ASSERT_TRUE(level.write(data.path(), 2, &error)) << error;
  }
  std::string dataArg() const { return "--data " + data.path().string(); }
  pf::test::TempDir data{"pf_sim_data"};
};

TEST_F(SimulatorTest, HintCutsWinAndTheSameRunGivesTheSameBytes) {
  const SimRun first = runSim(dataArg() + " --level 2 --hint");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("\"outcome\":\"won\""), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\"out_of_cuts\":false"), std::string::npos);
  EXPECT_NE(first.out.find("\"stars\":3"), std::string::npos);
  EXPECT_NE(first.out.find("\"cuts_used\":1"), std::string::npos);
  EXPECT_NE(first.out.find("\"fallen_percent\":"), std::string::npos);
  EXPECT_NE(first.out.find("\"frames\":"), std::string::npos);
  EXPECT_NE(first.out.find("\"pieces\":["), std::string::npos);
  EXPECT_EQ(first.out.back(), '\n');
  EXPECT_EQ(first.out.find('\n'), first.out.size() - 1);  // one line

  for (int i = 0; i < 2; ++i) EXPECT_EQ(runSim(dataArg() + " --level 2 --hint").out, first.out);

  // The same cut from a file and from the command line plays the same game.
  const std::string cutsPath = (data.path() / "cuts.txt").string();
  std::ofstream(cutsPath) << "# the middle\n\n-2 -180 2 -420\n";
  EXPECT_EQ(runSim(dataArg() + " --level 2 --cuts " + cutsPath).out, first.out);
  EXPECT_EQ(runSim(dataArg() + " --level 2 --cut -2,-180,2,-420").out, first.out);
}

TEST_F(SimulatorTest, WithoutCutsOrFramesTheOutcomeIsUndecided) {
  const SimRun resting = runSim(dataArg() + " --level 2");
  ASSERT_EQ(resting.status, 0);
  EXPECT_NE(resting.out.find("\"outcome\":\"undecided\""), std::string::npos) << resting.out;
  EXPECT_NE(resting.out.find("\"cuts_used\":0"), std::string::npos);
  EXPECT_NE(resting.out.find("\"pieces\":[{\"colour\":1,"), std::string::npos) << resting.out;

  const SimRun cutShort = runSim(dataArg() + " --level 2 --hint --max-frames 5");
  EXPECT_NE(cutShort.out.find("\"outcome\":\"undecided\""), std::string::npos) << cutShort.out;
  EXPECT_NE(cutShort.out.find("\"frames\":5,"), std::string::npos) << cutShort.out;
}

TEST_F(SimulatorTest, CutsThatBringNothingDownFailOutOfCuts) {
  // Four slivers off the ends: each falls, the rest stays balanced on the peg, and once
  // the budget is spent and nothing moves the level is lost.
  const std::string cutsPath = (data.path() / "cuts.txt").string();
  std::ofstream(cutsPath) << "-90 -150 -89 -450\n90 -150 89 -450\n-80 -150 -79 -450\n80 -150 79 -450\n";
  const SimRun run = runSim(dataArg() + " --level 2 --cuts " + cutsPath);
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\"outcome\":\"failed\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"out_of_cuts\":true"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"cuts_used\":4"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"stars\":0"), std::string::npos);
}

TEST_F(SimulatorTest, BadInputIsRefusedWithAStatus) {
  EXPECT_EQ(runSim(dataArg() + " --level 7").status, 1);  // no such level file
  EXPECT_EQ(runSim(dataArg()).status, 2);
  EXPECT_EQ(runSim(dataArg() + " --level 2 --hint --cut 1,2,3,4").status, 2);
  EXPECT_EQ(runSim(dataArg() + " --level 2 --cut 1,2,3").status, 2);
  const std::string cutsPath = (data.path() / "bad.txt").string();
  std::ofstream(cutsPath) << "1 2 3 4\n1 2 three 4\n";
  EXPECT_EQ(runSim(dataArg() + " --level 2 --cuts " + cutsPath).status, 2);
  EXPECT_EQ(runSim(dataArg() + " --level 2 --cuts /nonexistent/cuts.txt").status, 2);
  for (const char* bad :
       {" --level 0", " --level 91", " --level 2 --cut inf,2,3,4", " --level 2 --cut 1,nan,3,4",
        " --level 2 --cut 1,2,1e39,4", " --level 2 --cuts /dev/zero"}) {
    EXPECT_EQ(runSim(dataArg() + bad).status, 2) << bad;
  }
  // A FIFO is refused without waiting for a writer (it hung the run).
  const std::string fifo = (data.path() / "cuts.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const SimRun piped = runSim(dataArg() + " --level 2 --cuts " + fifo);
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.out, "");
  // A folder is no cuts file (it once read as no cuts at all).
  const SimRun folder = runSim(dataArg() + " --level 2 --cuts " + data.path().string());
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.out, "");
}

// The determinism table: written by one run, it holds on the next; a table that disagrees, or
// lists a level that is not there, fails the check, and a level missing from the table is named.
TEST_F(SimulatorTest, TheTransformTableHoldsRunToRunAndCatchesADifference) {
  const SimRun table = runSim(dataArg() + " --transform-hashes --levels 2");
  ASSERT_EQ(table.status, 0) << table.out;
  // Without --levels every level present is listed, past the gap where level 1 would be.
  EXPECT_EQ(runSim(dataArg() + " --transform-hashes").out, table.out);
  const size_t line = table.out.find("\n2 ");
  ASSERT_NE(line, std::string::npos) << table.out;
  const std::string hash = table.out.substr(line + 3, 16);
  auto check = [&](const std::string& text) {
    const std::string path = (data.path() / "table.txt").string();
    std::ofstream(path) << text;
    return runSim(dataArg() + " --check-transform-hashes " + path);
  };
  const SimRun same = check(table.out);
  EXPECT_EQ(same.status, 0) << same.out;
  EXPECT_NE(same.out.find("1 levels as in the table, 0 different"), std::string::npos) << same.out;

  std::string changed = hash;
  changed[15] = changed[15] == '0' ? '1' : '0';
  const SimRun different = check("2 " + changed + "\n");
  EXPECT_EQ(different.status, 1);
  EXPECT_NE(different.out.find("level 2: " + hash), std::string::npos) << different.out;

  EXPECT_EQ(check("2 " + hash + "\n3 " + hash + "\n").status, 1);  // level 3 is not there
  EXPECT_EQ(check("2 nothex\n").status, 2);

  // A level added since the table was written is named and left unchecked.
  pf::test::LevelBuilder more;
  more.platform(more.rectClip(40, 20), -20, 100);
  std::string error;
  ASSERT_TRUE(more.write(data.path(), 1, &error)) << error;
  const SimRun added = check("2 " + hash + "\n");
  EXPECT_EQ(added.status, 0) << added.out;
  EXPECT_NE(added.out.find("not in the table (not checked): 1"), std::string::npos) << added.out;
}

}  // namespace
