#include "gameplay/LevelProgress.h"
#include "services/StoreKeys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/UserDefault.h"
#include "gameplay/LevelTable.h"
#include "screens/Utils.h"
#include "tests/support/Sanitized.h"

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

namespace {

constexpr int kWins = 180;

// The child's run: every level won first with one star (three keys each), then with three stars
// (two keys each). Before each win it writes a byte to `progress` (when given), so the parent can
// aim its kill at a chosen win whatever the machine's load.
void winEveryLevelTwice(int progress = -1) {
  for (int pass = 0; pass < 2; ++pass)
    for (int level = 1; level <= 90; ++level) {
      const char tick = 1;
      if (progress >= 0 && write(progress, &tick, 1) != 1) _exit(2);
      pf::progress::storeLevelResult(level, pass == 0 ? 0 : 2);
    }
}

struct LevelKeys {
  bool stars, current, improve;
  int starsValue, currentValue, improveValue;
};

LevelKeys readLevel(int level) {
  auto* store = eng::UserDefault::getInstance();
  const int k = Utils::GetThemeOfLevelNo(level) + Utils::GetZoneLevelNoOFTotalLevel(level);
  auto key = [k](const char* prefix) { return pf::keys::numbered(prefix, k); };
  // A missing key reads as the sentinel.
  auto read = [store](const std::string& name, int* value) {
    *value = store->getIntegerForKey(name.c_str(), -1);
    return *value != -1;
  };
  LevelKeys r{};
  r.stars = read(key("Stars"), &r.starsValue);
  r.current = read(key("Current_Stars"), &r.currentValue);
  r.improve = read(key("NeedImprovment"), &r.improveValue);
  return r;
}

}  // namespace

// Kills a writer at random moments: after every kill each win is on disk whole or not at all.
TEST_F(StoreTest, AKillNeverLeavesAWinHalfSaved) {
  // How long an uninterrupted run takes, to spread the kills over it.
  auto start = std::chrono::steady_clock::now();
  pid_t probe = fork();
  ASSERT_NE(probe, -1);
  if (probe == 0) {
    winEveryLevelTwice();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(probe, &status, 0), probe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto runTime = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(readLevel(90).stars && readLevel(90).starsValue == 3);

  const long long perWinMicros =
      std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count() / kWins);

  std::mt19937 random(20);
  int killedMidway = 0;
  // Fewer under AddressSanitizer, where a run is several times slower (200 took 80 s there).
  constexpr int kKills = pf::test::kSanitized ? 50 : 200;
  for (int run = 0; run < kKills; ++run) {
    eng::UserDefault::getInstance()->close();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(progress[0]);
      winEveryLevelTwice(progress[1]);
      _exit(0);
    }
    close(progress[1]);
    // Wait until the child starts the chosen win, then kill it within about one win's time.
    const int target = std::uniform_int_distribution<int>(1, kWins)(random);
    char tick = 0;
    for (int seen = 0; seen < target; ++seen) ASSERT_EQ(read(progress[0], &tick, 1), 1);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, perWinMicros)(random)));
    kill(child, SIGKILL);
    close(progress[0]);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    eng::UserDefault::getInstance()->close();
    int whole = 0;
    for (int level = 1; level <= 90; ++level) {
      const LevelKeys k = readLevel(level);
      const bool none = !k.stars && !k.current && !k.improve;
      const bool oneStar = k.stars && k.current && k.improve && k.starsValue == 1 && k.currentValue == 1 &&
                           k.improveValue == 1;
      const bool threeStars = k.stars && k.current && k.improve && k.starsValue == 3 && k.currentValue == 3 &&
                              k.improveValue == 1;
      ASSERT_TRUE(none || oneStar || threeStars)
          << "run " << run << ", level " << level << ": Stars " << k.starsValue << ", Current_Stars "
          << k.currentValue << ", NeedImprovment " << k.improveValue;
      whole += threeStars ? 2 : oneStar ? 1 : 0;
    }
    if (whole > 0 && whole < kWins) ++killedMidway;
  }
  // The kills really fell inside the runs, not after them.
  EXPECT_GT(killedMidway, kKills * 3 / 4);
}
