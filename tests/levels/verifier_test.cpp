// The level verifier on small levels made for it: it must pass a level its hint cuts
// win, and name what is wrong with one they do not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/plankfall-sim/Verifier.h"
#include "apps/plankfall-sim/Workers.h"
#include "tests/levels/SimLevelTest.h"
#include "tests/support/LevelBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using pf::test::kRisky;
using pf::test::kTarget;

constexpr int kLevel = pf::test::kToolLevel;

class Verifier : public pf::test::SimLevelTest {
 protected:
  void SetUp() override {
    SimLevelTest::SetUp();
    options.randomSwipes = 40;
  }

  pf::sim::LevelVerdict verify(const pf::test::LevelBuilder& level) {
    std::string error;
    EXPECT_TRUE(level.write(data.path(), kLevel, &error)) << error;
    return pf::sim::verifyLevel(kLevel, options);
  }

  pf::sim::VerifyOptions options;
};

TEST_F(Verifier, PassesALevelItsHintCutsWin) {
  pf::test::LevelBuilder level = pegged();
  hintDownTheMiddle(level);
  const pf::sim::LevelVerdict v = verify(level);
  EXPECT_TRUE(v.passed) << pf::sim::formatVerdict(v);
  EXPECT_TRUE(v.hint.won);
  EXPECT_EQ(v.hint.cutsUsed, 1);
  EXPECT_EQ(v.hint.cutBudget, 4);
  EXPECT_EQ(v.hint.targetPercent, 70);
  EXPECT_EQ(v.hint.stars, 3);
  EXPECT_EQ(v.randomSwipes, 40);
  EXPECT_LE(v.randomWins * 4, v.randomSwipes);
  const std::string line = pf::sim::formatVerdict(v);
  EXPECT_NE(line.find("level  2"), std::string::npos) << line;
  EXPECT_NE(line.find("pass"), std::string::npos) << line;
  // The random swipes are the same every time.
  EXPECT_EQ(pf::sim::countRandomWins(kLevel, 40, options.seed, options.maxFramesPerSwipe), v.randomWins);
}

TEST_F(Verifier, TheVerdictIsTheSameOnOneWorkerAsOnMany) {
  // A risky box beside the target: plays that knock it off count as losses, so the figures
  // are not all zero or all full, and a worker that leaked one play into the next would show.
  pf::test::LevelBuilder level = pegged();
  const int ledge = level.rectClip(60, 20);
  const int small = level.rectClip(40, 40);
  level.platform(ledge, -140, 640);
  level.box(small, -160, 660, kRisky);
  hintDownTheMiddle(level);
  options.jitterTries = 10;
  options.randomSequences = 8;
  options.workers = 1;
  const std::string one = pf::sim::formatVerdict(verify(level));
  options.workers = 5;
  const std::string many = pf::sim::formatVerdict(verify(level));
  EXPECT_EQ(one, many);
  EXPECT_NE(one.find("random"), std::string::npos) << one;
}

TEST(Workers, ResultsComeBackInOrderAndADeadChildIsNotOk) {
  const std::vector<pf::sim::WorkerResult> results = pf::sim::runForked(7, 3, [](size_t i) {
    if (i == 4) std::_Exit(9);
    return std::string(i + 1, 'x');
  });
  ASSERT_EQ(results.size(), 7u);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].ok, i != 4) << i;
    if (i != 4) {
      EXPECT_EQ(results[i].text, std::string(i + 1, 'x'));
    }
  }
  // A copy's changes stay in the copy.
  int counter = 1;
  const pf::sim::WorkerResult r = pf::sim::runInCopy([&counter] {
    counter = 50;
    return std::string(70000, 'y');  // more than a pipe holds at once
  });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.text.size(), 70000u);
  EXPECT_EQ(counter, 1);
}

TEST_F(Verifier, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    void (*add)(pf::test::LevelBuilder&);
    const char* reason;
  } cases[] = {
      {"a sliver off the end", [](pf::test::LevelBuilder& l) { l.hint(0, -277, 330, -276, 190); },
       "the hint cuts do not win"},
      {"a cut through thin air", [](pf::test::LevelBuilder& l) { l.hint(0, 100, -300, 200, -350); },
       "hint cut 1 splits nothing"},
      {"numbers that skip a step",
       [](pf::test::LevelBuilder& l) {
         l.hint(0, -277, 330, -276, 190);
         l.hint(2, -222, 330, -218, 190);
       },
       "no hint cut is numbered 1"},
      {"more cuts than the budget",
       [](pf::test::LevelBuilder& l) {
         for (int i = 0; i < 5; ++i) l.hint(i, -277 + 2 * i, 330, -276 + 2 * i, 190);
       },
       "5 hint cuts exceed the budget of 4"},
      {"a risky box riding on the target",
       [](pf::test::LevelBuilder& l) {
         l.box(l.rectClip(40, 40, 200, 40, 40), -240, 780, kRisky);
         l.hint(0, -222, 360, -218, 190);
       },
       "a risky box fell"},
      {"no hint at all", [](pf::test::LevelBuilder&) {}, "stores no hint cuts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pf::test::LevelBuilder level = pegged();
    c.add(level);
    const pf::sim::LevelVerdict v = verify(level);
    EXPECT_FALSE(v.passed);
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << pf::sim::formatVerdict(v);
    EXPECT_NE(pf::sim::formatVerdict(v).find("FAIL"), std::string::npos);
  }
}

TEST_F(Verifier, ALevelChanceSolvesIsTooEasy) {
  // A 560 × 400 target box on a 20-point peg fills the board: almost any swipe tips it.
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(20, 20);
  const int box = level.rectClip(560, 400);
  level.platform(peg, -10, 260);
  level.box(box, -280, 280, kTarget);
  level.hint(0, -2, 230, 2, -250);
  const pf::sim::LevelVerdict v = verify(level);
  EXPECT_TRUE(v.hint.won) << pf::sim::formatVerdict(v);
  EXPECT_GT(v.randomWins * 4, v.randomSwipes) << pf::sim::formatVerdict(v);
  EXPECT_FALSE(v.passed);
  EXPECT_NE(v.reason.find("too easy"), std::string::npos) << v.reason;
}

TEST_F(Verifier, AHintThatNeedsPixelPrecisionIsTooPrecise) {
  // The same single cut, but its ends stop 2 points beyond the box's top and bottom edges:
  // moved by up to 8 points, most plays end a swipe inside the box and split nothing.
  pf::test::LevelBuilder level = pegged();
  level.hint(0, -222, 302, -218, 238);
  const pf::sim::LevelVerdict v = verify(level);
  EXPECT_TRUE(v.hint.won) << pf::sim::formatVerdict(v);
  EXPECT_EQ(v.jitterTries, 30);
  EXPECT_LT(v.jitterWins * 2, v.jitterTries) << pf::sim::formatVerdict(v);
  EXPECT_FALSE(v.passed);
  EXPECT_NE(v.reason.find("too precise"), std::string::npos) << v.reason;

  // With room at both ends every moved play still wins, the same number every run.
  pf::test::LevelBuilder roomy = pegged();
  hintDownTheMiddle(roomy);
  const pf::sim::LevelVerdict r = verify(roomy);
  EXPECT_TRUE(r.passed) << pf::sim::formatVerdict(r);
  EXPECT_EQ(r.jitterWins, r.jitterTries);
  EXPECT_EQ(pf::sim::countJitteredWins(kLevel, 30, 8.0f, options.seed, options.maxFrames), r.jitterWins);
  EXPECT_NE(pf::sim::formatVerdict(r).find("jitter 30/30"), std::string::npos) << pf::sim::formatVerdict(r);
}

TEST_F(Verifier, AMovedCutThatMissesIsAMissNotAStall) {
  // Two boxes, one cut each. A jitter that throws the first cut off the board entirely must
  // still let the second be made: the play spends nothing on the miss and goes on.
  pf::test::LevelBuilder level = pegged();
  const int peg = level.rectClip(30, 20);
  const int box = level.rectClip(120, 60);
  level.platform(peg, 205, 300);
  level.box(box, 160, 320, kTarget);
  hintDownTheMiddle(level);
  level.hint(1, 218, -70, 222, -210);
  std::string error;
  ASSERT_TRUE(level.write(data.path(), kLevel, &error)) << error;
  int calls = 0;
  const pf::sim::HintRun missFirst =
      pf::sim::playHintCuts(kLevel, options.maxFrames, [&](const pf::sim::Cut& c) {
        return ++calls == 1 ? pf::sim::Cut{-300, -400, -290, -450} : c;
      });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(missFirst.stalled) << missFirst.stall;
  EXPECT_FALSE(missFirst.won) << "half the target area stays on the board";
  EXPECT_EQ(missFirst.cutsUsed, 1);
  EXPECT_GT(missFirst.fallenPercent, 40.0);
  // Unmoved, the two cuts win.
  EXPECT_TRUE(pf::sim::playHintCuts(kLevel, options.maxFrames).won);
}

TEST_F(Verifier, RandomSwipeSequencesAreAFigureNotAGate) {
  // The board-filling box: sequences of four random swipes win nearly always, and are
  // reported; the gate is the single swipe.
  pf::test::LevelBuilder level;
  const int peg = level.rectClip(20, 20);
  const int box = level.rectClip(560, 400);
  level.platform(peg, -10, 260);
  level.box(box, -280, 280, kTarget);
  level.hint(0, -2, 230, 2, -250);
  options.randomSequences = 12;
  const pf::sim::LevelVerdict v = verify(level);
  EXPECT_EQ(v.sequences, 12);
  EXPECT_GE(v.sequenceWins, 10) << pf::sim::formatVerdict(v);
  EXPECT_NE(pf::sim::formatVerdict(v).find("sequences"), std::string::npos);

  // On the small pegged box they win less often, and the level still passes.
  pf::test::LevelBuilder small = pegged();
  hintDownTheMiddle(small);
  const pf::sim::LevelVerdict p = verify(small);
  EXPECT_TRUE(p.passed) << pf::sim::formatVerdict(p);
  EXPECT_LT(p.sequenceWins, v.sequenceWins) << pf::sim::formatVerdict(p);
}

TEST_F(Verifier, AMissingLevelFails) {
  pf::test::LogCapture logs;
  const pf::sim::LevelVerdict v = pf::sim::verifyLevel(9, options);
  EXPECT_FALSE(v.passed);
  EXPECT_EQ(logs.count("level 9 cannot be read"), 1u);
  EXPECT_EQ(v.reason, "the level cannot be read");
}

TEST_F(Verifier, EveryShippedLevelIsFoundPastAGap) {
  // Levels 1, 3 and 90 exist, 2 does not (a zone still being made): all three are verified;
  // a file past the last level of the game is not a level.
  for (int n : {1, 3, 90, 91}) {
    std::string error;
    ASSERT_TRUE(pegged().write(data.path(), n, &error)) << error;
  }
  EXPECT_EQ(pf::sim::shippedLevels(data.path().string()), (std::vector<int>{1, 3, 90}));
}

TEST(VerifierArguments, LevelRanges) {
  std::vector<int> levels;
  EXPECT_TRUE(pf::sim::parseLevelRange("3-6", levels));
  EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_TRUE(pf::sim::parseLevelRange("12", levels));
  EXPECT_EQ(levels, std::vector<int>{12});
  for (const char* bad : {"", "0-3", "6-3", "a-b", "3-", "-3", "1-2-3", "99999"}) {
    EXPECT_FALSE(pf::sim::parseLevelRange(bad, levels)) << bad;
  }
}

}  // namespace
