// The meter's figures and marks the contact sheet prints under each board.

#include <gtest/gtest.h>

#include "apps/contact-sheet/MeterFigures.h"

namespace {

using pf::sim::LevelRating;

// A row that passes every gate.
LevelRating passing(int level) {
  // The counts matter to the tests below: 3 single wins in 1100 print as 0.3%, and 4 three-star
  // sequences in 40 as 10%.
  LevelRating r;
  r.level = level;
  r.readable = true;
  r.full = true;
  r.sourceHash = "0123456789abcdef";
  r.budget = 4;
  r.target = 80;
  r.hintCuts = 3;
  r.hintWon = true;
  r.hintStars = 3;
  r.jitterTries = 30;
  r.jitterWinsA = 28;
  r.jitterWinsB = 27;
  r.timings = 6;
  r.timingsWon = 6;
  r.outcomeSeconds = 3.5;
  r.singleCuts = 1100;
  r.singleWins = 3;
  r.winningFirstCuts = 1;
  r.fewestCuts = 3;
  r.bestStars = 3;
  r.sequences = 40;
  r.sequenceWins = 6;
  r.sequenceThreeStars = 4;
  r.orders = 6;
  r.ordersLost = 2;
  // Each level gets its own fingerprint, because two levels of one zone with the same fingerprint
  // both fail a gate.
  r.fingerprint = "f" + std::to_string(level);
  return r;
}

TEST(ContactSheetFigures, ShareTexts) {
  // A whole of zero gives an en dash instead of a division. Shares under 10% keep one decimal
  // (3/1100 = 0.27…% becomes 0.3%); from 10% on there is none.
  const struct {
    int part, whole;
    const char* text;
  } cases[] = {{0, 0, "\u2013"}, {0, 40, "0.0%"}, {3, 1100, "0.3%"},
               {1, 40, "2.5%"},  {4, 40, "10%"},  {40, 40, "100%"}};
  for (const auto& c : cases)
    EXPECT_EQ(sheet::shareText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

// Level 5 fails a gate; 6 fails one the list excuses; 7 passes; 8 is listed though it passes;
// 9 is not in the table; 10 was measured only cheaply (no search figures).
TEST(ContactSheetFigures, FiguresAndMarksFromTheTable) {
  std::vector<LevelRating> rows;
  for (int level = 5; level <= 8; ++level) rows.push_back(passing(level));
  // 50 of 1100 is 4.5%, enough to fail single-share; level 6 gets the same figure, so only the
  // exceptions list sets the two apart.
  rows[0].singleWins = 50;
  rows[1].singleWins = 50;
  LevelRating cheap = passing(10);
  // The single-cut and sequence counts stay filled in, yet the tile must show dashes for them. The
  // orders lost are still printed.
  cheap.full = false;
  cheap.fewestCuts = 0;
  rows.push_back(cheap);
  sheet::MeterMarks marks;
  std::string error;
  // The rows pass through their CSV text, so the marks come from a parsed table. Each exception
  // line is a level followed by a gate name.
  ASSERT_TRUE(sheet::meterMarksFrom(pf::sim::formatRatingCsv(rows), "6 single-share\n8 three-stars\n", "",
                                    marks, error))
      << error;

  const struct {
    int level;
    bool inTable;
    std::vector<std::string> figures, failing, excepted;
  } cases[] = {
      {5,
       true,
       {"fewest 3 \u00b7 1 cut wins 4.5%", "3 stars 10% \u00b7 orders lost 2/6"},
       {"single-share"},
       {}},
      {6,
       true,
       {"fewest 3 \u00b7 1 cut wins 4.5%", "3 stars 10% \u00b7 orders lost 2/6"},
       {},
       {"single-share"}},
      {7, true, {"fewest 3 \u00b7 1 cut wins 0.3%", "3 stars 10% \u00b7 orders lost 2/6"}, {}, {}},
      {8,
       true,
       {"fewest 3 \u00b7 1 cut wins 0.3%", "3 stars 10% \u00b7 orders lost 2/6"},
       {},
       {"three-stars"}},
      {9, false, {"not in the meter's table"}, {}, {}},
      {10, true, {"fewest ? \u00b7 1 cut wins \u2013", "3 stars \u2013 \u00b7 orders lost 2/6"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const sheet::TileFigures tile = sheet::tileFigures(marks, c.level);
    EXPECT_EQ(tile.inTable, c.inTable);
    EXPECT_EQ(tile.figures, c.figures);
    // An excused gate moves from failing to excepted, and a listed gate stays in excepted even
    // when the level passes it, as for level 8.
    EXPECT_EQ(tile.failing, c.failing);
    EXPECT_EQ(tile.excepted, c.excepted);
  }
}

TEST(ContactSheetFigures, UnreadableInputIsRefusedWithItsName) {
  // This table is valid, so the second case can fail only on its exceptions.
  const std::string table = pf::sim::formatRatingCsv({passing(7)});
  const struct {
    std::string table, exceptions, names;
  } cases[] = {
      {"level,nonsense\n7,x\n", "", "the meter's table"},
      {table, "7 no-such-gate\n", "the exceptions"},
  };
  for (const auto& c : cases) {
    sheet::MeterMarks marks;
    std::string error;
    EXPECT_FALSE(sheet::meterMarksFrom(c.table, c.exceptions, "", marks, error));
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }
  sheet::MeterMarks marks;
  std::string error;
  // A file that can't be opened is reported by its path, not by the role names used above.
  EXPECT_FALSE(sheet::loadMeterMarks("/nonexistent/meter.csv", "", "", marks, error));
  EXPECT_NE(error.find("/nonexistent/meter.csv"), std::string::npos) << error;
}

}  // namespace
