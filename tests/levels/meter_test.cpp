// The difficulty meter on small levels made for it, its table and its gates.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "apps/plankfall-sim/Meter.h"
#include "apps/plankfall-sim/Verifier.h"
#include "tests/levels/SimLevelTest.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using pf::test::kRisky;
using pf::test::kTarget;

constexpr int kLevel = pf::test::kToolLevel;

// Rates boards that the tests write themselves. The compiled level goes into the base fixture's
// data folder, the source text into a folder of its own; the meter takes the wrong ideas and the
// source hash from the latter.
class Meter : public pf::test::SimLevelTest {
 protected:
  void SetUp() override {
    // The base has to run first: it sets the data root and starts the engine that the rating uses.
    SimLevelTest::SetUp();
    options.levels = {kLevel};
    options.sourceDir = sources.path().string();
    // The search limits are kept small, and the tests expect these very numbers back as
    // r.sequences and r.jitterTries.
    options.sequences = 6;
    options.jitterTries = 4;
    options.expansions = 2;
  }

  void writeSource(const std::string& text) {
    // The name has to match kLevel. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before a rating starts.
    std::ofstream(sources.path() / "level02.txt", std::ios::binary) << text;
  }

  // The pegged box with its hint down the middle.
  static pf::test::LevelBuilder pegged() {
    // Hides the base's function of the same name, which builds the board without a hint, and adds
    // the cut to it.
    pf::test::LevelBuilder level = SimLevelTest::pegged();
    hintDownTheMiddle(level);
    return level;
  }

  pf::test::TempDir sources{"pf_meter_sources"};
  pf::sim::MeterOptions options;
};

TEST_F(Meter, RatesAOneCutBoardTheSameOnOneWorkerAsOnMany) {
  std::string error;
  ASSERT_TRUE(pegged().write(data.path(), kLevel, &error)) << error;
  // The first wrong idea skims the box's top (nothing falls), the second is the hint itself.
  writeSource("# test board\nwrong from=20,770 to=200,772\nwrong from=98,810 to=102,670\n");
  // The runs to compare use 2 and 5 workers. The options are shared by the whole test, so later
  // calls keep the last value set.
  options.workers = 2;
  const std::vector<pf::sim::LevelRating> one = pf::sim::rateLevels(options);
  options.workers = 5;
  const std::vector<pf::sim::LevelRating> many = pf::sim::rateLevels(options);
  ASSERT_EQ(one.size(), 1u);
  // Compared as table text, which checks every column the table holds at once.
  EXPECT_EQ(pf::sim::formatRatingCsv(one), pf::sim::formatRatingCsv(many));

  const pf::sim::LevelRating& r = one.front();
  EXPECT_TRUE(r.readable);
  EXPECT_TRUE(r.full);
  EXPECT_EQ(r.budget, 4);
  EXPECT_EQ(r.target, 70);
  EXPECT_TRUE(r.hintWon);
  EXPECT_EQ(r.hintStars, 3);
  EXPECT_EQ(r.fewestCuts, 1);
  EXPECT_EQ(r.bestStars, 3);
  // Cuts down the box win, flat ones do not: a share, not all or nothing, and one idea.
  EXPECT_GT(r.singleCuts, 200);
  EXPECT_GT(r.singleWins, 0);
  EXPECT_LT(r.singleWins, r.singleCuts);
  EXPECT_GE(r.winningFirstCuts, 1);
  // A single cut has one possible order, so no order can lose where the hint wins.
  EXPECT_EQ(r.orders, 1);
  EXPECT_EQ(r.ordersLost, 0);
  EXPECT_EQ(r.wrongIdeas, 2);
  // The second idea repeats the hint, which wins, and the first drops nothing, so exactly one of
  // the two wins.
  EXPECT_EQ(r.wrongWins, 1);
  EXPECT_EQ(r.jitterTries, 4);
  // The hint has one cut: on time and at once.
  EXPECT_EQ(r.timings, 2);
  EXPECT_EQ(r.timingsWon, 2);
  EXPECT_GT(r.outcomeSeconds, 0.0);
  EXPECT_LT(r.outcomeSeconds, 10.0);
  EXPECT_EQ(r.sequences, 6);
  // The hash comes from the source file, so that file must not be rewritten between the rating and
  // this line.
  EXPECT_EQ(r.sourceHash, pf::sim::levelSourceHash(sources.path().string(), kLevel));
  EXPECT_EQ(r.fingerprint.size(), 8u);

  // The table reads back as written, and the cheap run measures the same hint figures.
  std::vector<pf::sim::LevelRating> back;
  ASSERT_TRUE(pf::sim::parseRatingCsv(pf::sim::formatRatingCsv(one), back, error)) << error;
  EXPECT_EQ(pf::sim::formatRatingCsv(back), pf::sim::formatRatingCsv(one));
  options.cheap = true;
  const pf::sim::LevelRating cheap = pf::sim::rateLevels(options).front();
  EXPECT_FALSE(cheap.full);
  EXPECT_EQ(cheap.jitterWinsA, r.jitterWinsA);
  EXPECT_EQ(cheap.jitterWinsB, r.jitterWinsB);
  EXPECT_EQ(cheap.timingsWon, r.timingsWon);
  // Exact equality of a floating-point time: the same board must play out identically in the cheap
  // run and the full one.
  EXPECT_EQ(cheap.outcomeSeconds, r.outcomeSeconds);
  // The cheap run skips the search over single cuts, which leaves its count at zero.
  EXPECT_EQ(cheap.singleCuts, 0);
}

TEST_F(Meter, TheOrderOfTwoCutsAndTheFingerprintOfAMovedBoard) {
  // A risky box on the target, and a hint of two cuts.
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(30, 20);
  const int box = level.rectClip(120, 60);
  const int small = level.rectClip(40, 40);
  level.platform(peg, -235, 700);
  level.box(box, -280, 720, kTarget);
  level.box(small, -240, 780, kRisky);
  level.hint(0, -222, 330, -218, 190);
  // A flat cut at board height 780, the line where the small box rests on the big one.
  level.hint(1, -300, 300, 300, 301);
  std::string error;
  ASSERT_TRUE(level.write(data.path(), kLevel, &error)) << error;
  options.cheap = true;
  // Kept by value, because the returned vector is a temporary and the level file is overwritten
  // further down.
  const pf::sim::LevelRating r = pf::sim::rateLevels(options).front();
  EXPECT_EQ(r.hintCuts, 2);
  // On time, at once, and the second cut early and late.
  EXPECT_EQ(r.timings, 4);

  // The same board a little to the right keeps its fingerprint; another board does not.
  pf::test::LevelBuilder moved;
  // Every piece and the first hint cut are shifted 10 points to the right. The second hint cut is
  // left out, so an equal fingerprint also shows that the hint is not part of it.
  const int peg2 = moved.rectClip(30, 20);
  const int box2 = moved.rectClip(120, 60);
  const int small2 = moved.rectClip(40, 40);
  moved.platform(peg2, -225, 700);
  moved.box(box2, -270, 720, kTarget);
  moved.box(small2, -230, 780, kRisky);
  moved.hint(0, -212, 330, -208, 190);
  ASSERT_TRUE(moved.write(data.path(), kLevel, &error)) << error;
  EXPECT_EQ(pf::sim::rateLevels(options).front().fingerprint, r.fingerprint);
  // The pegged board lacks the small risky box, which is enough to change the fingerprint.
  ASSERT_TRUE(pegged().write(data.path(), kLevel, &error)) << error;
  EXPECT_NE(pf::sim::rateLevels(options).front().fingerprint, r.fingerprint);
}

TEST_F(Meter, ACutThatMovesNothingIsAJam) {
  // A flat cut through the top of the box on its peg: the slice stays on the rest.
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(30, 20);
  const int box = level.rectClip(120, 60);
  level.platform(peg, -235, 700);
  level.box(box, -280, 720, kTarget);
  // On the board this runs from (20, 770) to (200, 771). The box covers x 40 to 160 and y 720 to
  // 780, so the cut crosses its full width and leaves a slice about 10 points thick.
  level.hint(0, -300, 290, -120, 291);
  std::string error;
  ASSERT_TRUE(level.write(data.path(), kLevel, &error)) << error;
  options.cheap = true;
  pf::sim::LevelRating r = pf::sim::rateLevels(options).front();
  EXPECT_FALSE(r.hintWon);
  EXPECT_EQ(r.jams, 1);
  // The same level file is replaced, and the next rating must pick up the new board, whose only
  // cut topples both halves.
  ASSERT_TRUE(pegged().write(data.path(), kLevel, &error)) << error;
  r = pf::sim::rateLevels(options).front();
  EXPECT_TRUE(r.hintWon);
  EXPECT_EQ(r.jams, 0);
}

TEST(MeterSource, WrongIdeasAreReadFromTheSource) {
  // The cut line must not be taken for a wrong idea, and the second wrong line gives to= before
  // from=, which must not swap the ends.
  const std::vector<pf::sim::WrongCut> w = pf::sim::wrongIdeasOf(
      "art theme100\ntarget box at=320,300\ncut from=1,2 to=3,4\nwrong from=10,20 to=30,40\nwrong to=5,6 from=7,8\n");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].x1, 10);
  EXPECT_EQ(w[0].y2, 40);
  EXPECT_EQ(w[1].x1, 7);
  EXPECT_EQ(w[1].x2, 5);
  // A text that can't be parsed gives an empty list, not an error.
  EXPECT_TRUE(pf::sim::wrongIdeasOf("no such { statement").empty());
}

// A table row that passes every gate.
pf::sim::LevelRating passing(int level) {
  // The values clear the gates by a known margin, so that a test can break one of them alone. No
  // sourceHash is set, which matters only when a source folder is given.
  pf::sim::LevelRating r;
  r.level = level;
  r.readable = r.full = true;
  r.budget = 4;
  r.target = 70;
  r.hintCuts = 3;
  r.hintWon = true;
  r.hintStars = 2;
  r.jitterTries = 30;
  r.jitterWinsA = r.jitterWinsB = 20;
  r.timings = r.timingsWon = 6;
  r.outcomeSeconds = 3.0;
  r.singleCuts = 1000;
  r.singleWins = 0;
  r.fewestCuts = 3;
  r.bestStars = 2;
  r.sequences = 40;
  r.sequenceWins = 5;
  r.sequenceThreeStars = 1;
  r.orders = 6;
  r.ordersLost = 2;
  char print[16];
  // The unsigned product wraps around, and because the factor is odd, different levels still get
  // different values. Eight hex digits and the closing zero fit the buffer.
  std::snprintf(print, sizeof print, "%08x", level * 2654435761u);
  r.fingerprint = print;
  return r;
}

std::set<std::string> gatesFailedBy(const std::vector<pf::sim::LevelRating>& table, int level,
                                    const std::string& sources = {}) {
  std::set<std::string> gates;
  // Keeps only the given level's failures; the set drops repeats and order. With no source folder,
  // the default, a row without a source hash is not reported as stale.
  for (const pf::sim::GateFailure& f : pf::sim::checkGates(table, sources)) {
    if (f.level == level) gates.insert(f.gate);
  }
  return gates;
}

TEST(MeterGates, EachGateNamesTheLevelThatFailsIt) {
  std::vector<pf::sim::LevelRating> zone;
  for (int n = 1; n <= 15; ++n) zone.push_back(passing(n));
  // The untouched table must pass as a whole, or a failure below could not be put down to the
  // change made there.
  EXPECT_TRUE(pf::sim::checkGates(zone, "").empty());

  // Pairs of cases mark where a gate tips. Of 1000 single cuts 20 may win and 21 may not, a limit
  // of 2%. Of 40 sequences 4 may reach three stars but not 5, a limit of 10%. Of 30 jitter tries
  // 15 wins are enough and 14 are not, which is half. The last case shows that level 13 is free of
  // the closer gate.
  struct Case {
    int level;
    void (*change)(pf::sim::LevelRating&);
    const char* gate;  // nullptr: passes
  } cases[] = {
      {7, [](pf::sim::LevelRating& r) { r.hintWon = false; }, "hint"},
      {4, [](pf::sim::LevelRating& r) { r.singleWins = 21; }, "single-share"},
      {4, [](pf::sim::LevelRating& r) { r.singleWins = 20; }, nullptr},
      {3, [](pf::sim::LevelRating& r) { r.singleWins = 500; }, nullptr},  // levels 1-3 teach
      {8, [](pf::sim::LevelRating& r) { r.sequenceThreeStars = 5; }, "three-stars"},
      {8, [](pf::sim::LevelRating& r) { r.sequenceThreeStars = 4; }, nullptr},
      {9, [](pf::sim::LevelRating& r) { r.jitterWinsB = 14; }, "jitter"},
      {9, [](pf::sim::LevelRating& r) { r.jitterWinsA = 15; }, nullptr},
      {10, [](pf::sim::LevelRating& r) { r.timingsWon = 5; }, "timings"},
      {11, [](pf::sim::LevelRating& r) { r.outcomeSeconds = 10.5; }, "outcome"},
      {12, [](pf::sim::LevelRating& r) { r.wrongIdeas = 2, r.wrongWins = 1; }, "wrong"},
      {14, [](pf::sim::LevelRating& r) { r.fewestCuts = 2, r.ordersLost = 0; }, "closer"},
      {15, [](pf::sim::LevelRating& r) { r.fewestCuts = 2; }, nullptr},  // an order loses
      {13, [](pf::sim::LevelRating& r) { r.fewestCuts = 1, r.ordersLost = 0; }, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one change does not carry over into the next.
    std::vector<pf::sim::LevelRating> table = zone;
    c.change(table[static_cast<size_t>(c.level - 1)]);
    const std::set<std::string> failed = gatesFailedBy(table, c.level);
    SCOPED_TRACE(c.level);
    if (c.gate == nullptr) {
      // The message is evaluated only when the check fails, and then the set has a first element
      // to read.
      EXPECT_TRUE(failed.empty()) << *failed.begin();
    } else {
      // Compared as a whole set, so a change that trips a second gate as well fails here.
      EXPECT_EQ(failed, std::set<std::string>{c.gate});
    }
  }

  // From level 6 on, two of the ten levels of zone 1 may be won by one cut, not three.
  std::vector<pf::sim::LevelRating> table = zone;
  // Level 2 lies before level 6 and does not count, so this makes two such levels, which is still
  // allowed.
  for (int n : {2, 6, 9}) table[static_cast<size_t>(n - 1)].fewestCuts = 1;
  EXPECT_TRUE(pf::sim::checkGates(table, "").empty());
  // Index 11 is level 12, the third one. The failure then goes to all three levels, not just to
  // the last.
  table[11].fewestCuts = 1;
  for (int n : {6, 9, 12}) EXPECT_EQ(gatesFailedBy(table, n), std::set<std::string>{"two-cuts"}) << n;
  EXPECT_TRUE(gatesFailedBy(table, 2).empty());

  // Two boards of a zone with one fingerprint both fail; the same board in another zone does not.
  table = zone;
  // Rows are stored by level minus one, so these are levels 5 and 10.
  table[4].fingerprint = table[9].fingerprint;
  EXPECT_EQ(gatesFailedBy(table, 5), std::set<std::string>{"fingerprint"});
  EXPECT_EQ(gatesFailedBy(table, 10), std::set<std::string>{"fingerprint"});
  table = zone;
  // Level 16 belongs to the next zone, so it may share level 5's fingerprint.
  table.push_back(passing(16));
  table.back().fingerprint = table[4].fingerprint;
  EXPECT_TRUE(pf::sim::checkGates(table, "").empty());
}

TEST(MeterGates, StaleRowsAndMechanicsAreReadFromTheSources) {
  pf::test::TempDir sources("pf_meter_gates");
  // Writes a source under the name its level number gives, replacing an earlier text for that
  // level.
  auto write = [&](int level, const std::string& text) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    std::ofstream(sources.path() / name, std::ios::binary) << text;
  };
  write(1, "target a at=1,1\n");
  write(2, "target a at=1,1\nslippery b at=1,1\n");                   // slippery alone: fine
  write(3, "target a at=1,1\nslippery b at=1,1\nsticky c at=2,2\n");  // sticky beside slippery
  write(4, "target a at=1,1\nbolted b at=1,1\nneutral c at=2,2\n");   // two new at once
  std::vector<pf::sim::LevelRating> table;
  for (int n = 1; n <= 4; ++n) {
    table.push_back(passing(n));
    // Hashed after the files are written, so the rows match their sources and only the mechanics
    // gate can fail at first.
    table.back().sourceHash = pf::sim::levelSourceHash(sources.path().string(), n);
  }
  EXPECT_TRUE(gatesFailedBy(table, 1, sources.path().string()).empty());
  EXPECT_TRUE(gatesFailedBy(table, 2, sources.path().string()).empty());
  EXPECT_EQ(gatesFailedBy(table, 3, sources.path().string()), std::set<std::string>{"mechanics"});
  EXPECT_EQ(gatesFailedBy(table, 4, sources.path().string()), std::set<std::string>{"mechanics"});

  // Only a position changes and the kinds of piece stay the same, so the mechanics gate still
  // passes and the changed hash alone fails the row.
  write(2, "target a at=1,1\nslippery b at=5,1\n");
  EXPECT_EQ(gatesFailedBy(table, 2, sources.path().string()), std::set<std::string>{"stale"});
}

TEST(MeterGates, ExceptionsAndTablesRefuseWhatTheyDoNotKnow) {
  std::set<std::pair<int, std::string>> ex;
  std::string error;
  ASSERT_TRUE(pf::sim::parseGateExceptions("# why\n4 single-share three-stars\n10-12 closer  # a comment\n\n",
                                           ex, error))
      << error;
  // Level 4 with two gates gives 2 entries and the range 10-12 with one gate gives 3. The comments
  // and the blank line add none.
  EXPECT_EQ(ex.size(), 5u);
  EXPECT_TRUE(ex.count({11, "closer"}));
  // In turn: no gate named, an unknown gate, a level below and one above the accepted range, and a
  // level that is not a number.
  for (const char* bad : {"4\n", "4 easy\n", "0 hint\n", "91 hint\n", "x hint\n"}) {
    EXPECT_FALSE(pf::sim::parseGateExceptions(bad, ex, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
  std::vector<pf::sim::LevelRating> rows;
  // An unknown column is refused by name. The calls after it cover a row with more fields than
  // columns, a field that is not a number, and an empty text.
  EXPECT_FALSE(pf::sim::parseRatingCsv("level,bogus\n1,2\n", rows, error));
  EXPECT_NE(error.find("bogus"), std::string::npos);
  EXPECT_FALSE(pf::sim::parseRatingCsv("level,budget\n1,2,3\n", rows, error));
  EXPECT_FALSE(pf::sim::parseRatingCsv("level,budget\n1,four\n", rows, error));
  EXPECT_FALSE(pf::sim::parseRatingCsv("", rows, error));
}

}  // namespace
