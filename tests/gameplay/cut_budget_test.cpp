/*
 * Checks the count of cuts a player has left: a swipe must be opened before it can spend, spends
 * one cut at most, and leaves the used and remaining totals in step.
 */
#include "gameplay/CutBudget.h"

#include <gtest/gtest.h>

namespace {

using pf::CutBudget;

TEST(CutBudget, OneSwipeSpendsAtMostOneCutAndNoneWhenNoneIsLeft) {
  CutBudget cuts;
  cuts.start(2);
  cuts.beginSwipe();
  EXPECT_TRUE(cuts.spend());
  EXPECT_FALSE(cuts.spend()) << "a second box split by the same swipe";
  EXPECT_TRUE(cuts.swipeSpentACut());
  EXPECT_EQ(cuts.remaining(), 1);
  cuts.beginSwipe();
  EXPECT_FALSE(cuts.swipeSpentACut());
  EXPECT_TRUE(cuts.spend());
  cuts.beginSwipe();
  EXPECT_FALSE(cuts.spend()) << "the budget is spent";
  EXPECT_EQ(cuts.remaining(), 0);
  EXPECT_EQ(cuts.used(), 2);
  EXPECT_EQ(cuts.budget(), 2);
  // Still the same swipe: the refused attempt did not use it up, so the added cut can be spent at
  // once.
  cuts.add(1);  // a trigger
  EXPECT_TRUE(cuts.spend());
  EXPECT_EQ(cuts.used(), 3);
}

TEST(CutBudget, TheExtraCutStopsAboveFiveUntilACutIsSpent) {
  CutBudget cuts;
  cuts.start(4);
  cuts.addExtra(1);
  EXPECT_FALSE(cuts.isExtraCutLimit()) << "five left";
  cuts.addExtra(1);
  EXPECT_TRUE(cuts.isExtraCutLimit()) << "six left";
  cuts.add(1);
  EXPECT_TRUE(cuts.isExtraCutLimit());
  // Seven are left here, so six remain after the spend, yet the limit is lifted: spending clears
  // it, not the count alone.
  cuts.beginSwipe();
  cuts.spend();
  EXPECT_FALSE(cuts.isExtraCutLimit());
  cuts.start(4);
  EXPECT_EQ(cuts.remaining(), 4);
  EXPECT_EQ(cuts.used(), 0);
  EXPECT_FALSE(cuts.isExtraCutLimit()) << "a new level";
}

}  // namespace
