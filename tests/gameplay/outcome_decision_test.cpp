#include "gameplay/OutcomeDecision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/Codes.h"

namespace {

using pf::outcome::BoardSnapshot;
using pf::outcome::BodyState;
using pf::outcome::Decision;
using pf::outcome::LevelRules;
using pf::outcome::Verdict;

// The screen bottom sits 480 points below the board's origin: 15 m.
constexpr float kBottom = -480.0f;
constexpr float kOnBoard = 5.0f;   // metres, resting on the board
// One metre under the bottom line at -15 m. Body heights are in metres while the snapshot's bottom
// is in points.
constexpr float kFallen = -16.0f;  // metres, below the screen

BodyState box(pf::Colour colour, float y, bool awake = false, pf::Property property = pf::Property::None,
              bool held = false) {
  return {false, pf::code(colour), pf::code(property), y, awake, held, !awake};
}

BodyState platform() {
  return {true, pf::code(pf::Colour::None), pf::code(pf::Property::None), 2.0f, false};
}

// The starting point for the cases: nothing has fallen (1000 of 1000 on the board) and two cuts
// are left. Each case changes only what it is about.
BoardSnapshot board(std::vector<BodyState> bodies) {
  BoardSnapshot s;
  s.bodies = std::move(bodies);
  s.totalArea = 1000.0;
  s.areaOnBoard = 1000.0;
  s.remainingCuts = 2;
  s.bottom = kBottom;
  return s;
}

// The rules are written as {goal percent, conveyor level}. fallenBody is an index into the
// snapshot's bodies, or -1 when no fallen target is reported.
struct Case {
  std::string name;
  BoardSnapshot board;
  LevelRules rules;
  Verdict verdict;
  int fallenBody;
  bool settled;
};

TEST(OutcomeDecision, Table) {
  std::vector<Case> cases;
  {
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard)});
    b.totalArea = 0.0;
    cases.push_back({"no target area wins at once", b, {70, false}, Verdict::WonWithoutTarget, -1, false});
    b.levelWon = true;
    cases.push_back({"no target area, already won: nothing", b, {70, false}, Verdict::None, -1, false});
  }
  {
    BoardSnapshot b =
        board({platform(), box(pf::Colour::Target, kOnBoard, true), box(pf::Colour::Target, kFallen)});
    b.areaOnBoard = 400.0;  // 60 % fallen
    cases.push_back({"fallen target short of the goal", b, {70, false}, Verdict::TargetFell, 2, false});
    cases.push_back({"fallen target reaching the goal", b, {60, false}, Verdict::TargetFellAndWon, 2, false});
    b.levelFailed = true;
    cases.push_back({"a failed level counts no fallen target", b, {60, false}, Verdict::None, -1, false});
  }
  {
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard, true), box(pf::Colour::Risky, kFallen)});
    cases.push_back({"fallen risky box fails", b, {70, false}, Verdict::FailedRiskyFell, -1, false});
    b.levelWon = true;
    cases.push_back({"fallen risky box after the win: nothing", b, {70, false}, Verdict::None, -1, false});
  }
  {
    // Exactly on the bottom line has not fallen.
    BoardSnapshot b = board({box(pf::Colour::Risky, kBottom / pf::kPointsPerMeter)});
    cases.push_back({"risky box on the bottom line", b, {70, false}, Verdict::None, -1, true});
  }
  {
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard), box(pf::Colour::Neutral, kOnBoard)});
    cases.push_back({"resting board with cuts left", b, {70, false}, Verdict::None, -1, true});
    b.remainingCuts = 0;
    cases.push_back({"resting board out of cuts fails", b, {70, false}, Verdict::FailedOutOfCuts, -1, true});
    b.bodies[1].awake = true;
    cases.push_back({"out of cuts while something moves", b, {70, false}, Verdict::None, -1, false});
    b.bodies[1].y = kFallen;  // awake but below the screen: not moving on the board
    cases.push_back({"awake only below the screen", b, {70, false}, Verdict::FailedOutOfCuts, -1, true});
  }
  {
    // A bolted box swinging on its pins does not keep the board from resting, but a
    // moving box does; on a conveyor level the wheels and belt links are left out.
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard),
                             box(pf::Colour::None, kOnBoard, true, pf::Property::ConveyorWheel)});
    b.remainingCuts = 0;
    cases.push_back({"turning wheel, conveyor rules", b, {70, true}, Verdict::FailedOutOfCuts, -1, true});
    // One rest rule for every level: a wheel never counts, belt or no belt.
    cases.push_back({"turning wheel, plain rules", b, {70, false}, Verdict::FailedOutOfCuts, -1, true});
  }
  {
    // A bolted box hanging on its bolt may swing for ever and is left out of the rest; a
    // bolted piece cut off its bolts falls like any other box.
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard, true, pf::Property::Bolted, /*held=*/true),
                             box(pf::Colour::Neutral, kOnBoard)});
    b.remainingCuts = 0;
    cases.push_back({"out of cuts, only a hanging bolted box swings",
                     b,
                     {70, false},
                     Verdict::FailedOutOfCuts,
                     -1,
                     true});
    b.bodies[0].held = false;
    cases.push_back({"out of cuts, a bolted piece still falls", b, {70, false}, Verdict::None, -1, false});
    b.bodies[0].held = true;
    b.bodies[1].awake = true;
    b.bodies[1].still = false;
    cases.push_back(
        {"a hanging bolted target first, another box still falls", b, {70, false}, Verdict::None, -1, false});
  }
  {
    // Pieces welded to jam can stay awake without moving: once they have done so for the
    // rest rule's patience the spent budget is decided.
    BoardSnapshot b =
        board({box(pf::Colour::Target, kOnBoard, true), box(pf::Colour::Target, kOnBoard, true)});
    b.remainingCuts = 0;
    cases.push_back({"awake, out of cuts, patience not spent", b, {70, false}, Verdict::None, -1, false});
    b.restPatienceSpent = true;
    cases.push_back(
        {"awake, out of cuts, patience spent", b, {70, false}, Verdict::FailedOutOfCuts, -1, true});
    cases.push_back({"the same on a conveyor level", b, {70, true}, Verdict::FailedOutOfCuts, -1, true});
    b.remainingCuts = 1;
    cases.push_back({"patience spent with a cut left", b, {70, false}, Verdict::None, -1, true});
  }
  {
    BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard)});
    b.remainingCuts = 0;
    b.levelWon = true;
    cases.push_back({"won levels are not failed", b, {70, false}, Verdict::None, -1, false});
  }

  for (const Case& c : cases) {
    const Decision d = pf::outcome::decideOutcome(c.board, c.rules);
    EXPECT_EQ(d.verdict, c.verdict) << c.name;
    EXPECT_EQ(d.fallenBody, c.fallenBody) << c.name;
    EXPECT_EQ(d.boardSettled, c.settled) << c.name;
  }
}

TEST(OutcomeDecision, FallenShareIsReportedWithTheFallenPiece) {
  BoardSnapshot b = board({box(pf::Colour::Target, kFallen)});
  b.areaOnBoard = 308.0;  // 69.2 % fallen rounds up to 70
  const Decision d = pf::outcome::decideOutcome(b, {70, false});
  // The goal is compared with the rounded share; the raw 69.2 would fall short of 70.
  EXPECT_EQ(d.verdict, Verdict::TargetFellAndWon);
  EXPECT_EQ(d.fallenPercent, 70);
}

TEST(OutcomeDecision, TellsWhetherTheBoardRestsAndWhetherItIsStill) {
  BoardSnapshot b = board({platform(), box(pf::Colour::Target, kOnBoard)});
  Decision d = pf::outcome::decideOutcome(b, {70, false});
  EXPECT_TRUE(d.atRest);
  EXPECT_TRUE(d.still);
  b.bodies[1].awake = true;  // awake, but without speed: still
  d = pf::outcome::decideOutcome(b, {70, false});
  EXPECT_FALSE(d.atRest);
  EXPECT_TRUE(d.still);
  b.bodies[1].still = false;
  d = pf::outcome::decideOutcome(b, {70, false});
  EXPECT_FALSE(d.atRest);
  EXPECT_FALSE(d.still);
}

// The awake box alone would give an unsettled board; the flag carried in by the snapshot keeps it
// settled.
TEST(OutcomeDecision, SettledStaysOnceTheBoardHasRested) {
  BoardSnapshot b = board({box(pf::Colour::Target, kOnBoard, true)});
  b.boardSettled = true;
  const Decision d = pf::outcome::decideOutcome(b, {70, false});
  EXPECT_EQ(d.verdict, Verdict::None);
  EXPECT_TRUE(d.boardSettled);
}

}  // namespace
