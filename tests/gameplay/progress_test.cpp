#include "gameplay/LevelProgress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/UserDefault.h"
#include "gameplay/LevelTable.h"

namespace {

TEST(LevelTable, TargetsAndBudgetsByLevel) {
  struct Row {
    int level, target, cuts;
  };
  for (const Row& r :
       {Row{1, 70, 4}, Row{9, 70, 5}, Row{10, 60, 4}, Row{16, 87, 4}, Row{28, 75, 3}, Row{31, 80, 4},
        Row{38, 47, 6}, Row{60, 46, 6}, Row{73, 90, 3}, Row{79, 49, 5}, Row{88, 81, 3}, Row{90, 81, 5}}) {
    EXPECT_EQ(pf::LevelTable::targetPercent(r.level), r.target) << r.level;
    EXPECT_EQ(pf::LevelTable::cutBudget(r.level), r.cuts) << r.level;
  }
  EXPECT_EQ(pf::LevelTable::cutBudget(0), 0);
  EXPECT_EQ(pf::LevelTable::targetPercent(91), 0);
}

TEST(Percentages, FallenShareAndHud) {
  // 69.2 % fallen rounds up to 70 and wins a 70 % level.
  EXPECT_EQ(pf::progress::fallenPercent(1000.0, 308.0), 70);
  EXPECT_EQ(pf::progress::fallenPercent(1000.0, 1000.0), 0);
  EXPECT_EQ(pf::progress::fallenPercent(1000.0, 0.0), 100);
  // The total floors each box's area while the running sum does not: the start shows
  // a small negative share, clamped to 0.
  EXPECT_EQ(pf::progress::hudPercent(999.0, 999.7), 0);
  EXPECT_EQ(pf::progress::hudPercent(1000.0, 308.0), 70);
  EXPECT_EQ(pf::progress::percentOnBoard(1000.0, 308.0), 30);
}

TEST(Percentages, NoTargetAreaCountsAsAllFallen) {
  for (double total : {0.0, -1.0}) {
    EXPECT_EQ(pf::progress::fallenPercent(total, 0.0), 100);
    EXPECT_EQ(pf::progress::hudPercent(total, 0.0), 100);
    EXPECT_EQ(pf::progress::percentOnBoard(total, 0.0), 0);
  }
}

TEST(Percentages, FillScaleInIntegerArithmetic) {
  // bar 250 wide: 2 points per percent; fill 5 wide.
  EXPECT_EQ(pf::progress::fillScaleX(30, 250, 5), (70 * 2) / 5);
  EXPECT_EQ(pf::progress::fillScaleX(100, 250, 5), 0);
  EXPECT_EQ(pf::progress::fillScaleX(30, 250, 0), 0);  // no fill to scale
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pf_progress_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::UserDefault::setStoreDirectory(dir.string());
  }
  void TearDown() override {
    eng::UserDefault::getInstance()->close();
    std::filesystem::remove_all(dir);
  }
  int get(const char* key) { return eng::UserDefault::getInstance()->getIntegerForKey(key); }
  std::filesystem::path dir;
};

TEST_F(StoreTest, StarsRiseOnlyAndMarkImprovement) {
  EXPECT_EQ(pf::progress::starsForRemainingCuts(0), 1);
  EXPECT_EQ(pf::progress::starsForRemainingCuts(1), 2);
  EXPECT_EQ(pf::progress::starsForRemainingCuts(2), 3);
  EXPECT_EQ(pf::progress::starsForRemainingCuts(5), 3);

  // Level 17 is key 117; level 31 is key 201.
  EXPECT_EQ(pf::progress::storeLevelResult(17, 0), 1);
  EXPECT_EQ(get("Stars117"), 1);
  EXPECT_EQ(get("NeedImprovment117"), 1);
  EXPECT_EQ(get("Current_Stars117"), 1);

  EXPECT_EQ(pf::progress::storeLevelResult(17, 2), 3);
  EXPECT_EQ(get("Stars117"), 3);
  EXPECT_EQ(get("NeedImprovment117"), 1);  // untouched by a three-star win
  EXPECT_EQ(get("Current_Stars117"), 3);

  // A worse win later keeps the best and leaves the improvement mark alone.
  EXPECT_EQ(pf::progress::storeLevelResult(17, 1), 2);
  EXPECT_EQ(get("Stars117"), 3);
  EXPECT_EQ(get("NeedImprovment117"), 1);
  EXPECT_EQ(get("Current_Stars117"), 2);

  EXPECT_EQ(pf::progress::storeLevelResult(31, 1), 2);
  EXPECT_EQ(get("Stars201"), 2);
  EXPECT_EQ(get("NeedImprovment201"), 2);
  EXPECT_EQ(get("Stars131"), 0);
}

}  // namespace
