// Kills a game at random moments while it wins levels, from the cut that decides a win to the
// level-complete screen's payout and beyond: after every kill each win is on disk whole (its
// stars, the next level's unlock, the screen's marks, the coins and their paid mark) or not at all.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "services/StoreKeys.h"
#include "tests/screens/ScreensTest.h"

namespace screens_test {
namespace {

constexpr int kFirstLevel = 8;  // past the power-ups' introductions, which would take the first touch
constexpr int kWins = 3;
constexpr int kKills = 16;
constexpr int kStartBalance = 1000;

class WinKillTest : public ScreensTest {
 protected:
  eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
  int stored(const char* prefix, int n) {
    return store()->getIntegerForKey(pf::keys::numbered(prefix, n).c_str());
  }

  void seed() {
    store()->close();
    std::filesystem::remove_all(save.path());
    std::filesystem::create_directories(save.path());
    store()->setIntegerForKey(pf::keys::kBalance, kStartBalance);
    store()->setBoolForKey(pf::keys::numbered(pf::keys::kUnlockedLevel, kFirstLevel).c_str(), true);
    store()->close();
  }

  // The child: each level won by its one cut and its screen left to count the coins in. A tick
  // goes to the parent at each cut, so that its kill falls somewhere in that win's life.
  void winLevels(int progress) {
    ZVInApp::getinstance()->setTotalCoinsEarned(kStartBalance);
    for (int i = 0; i < kWins; ++i) {
      driver = std::make_unique<pf::sim::GameDriver>();
      if (!driver->start(kFirstLevel + i)) _exit(3);
      driver->runUntilRest(600);
      const char byte = 1;
      if (progress >= 0 && ::write(progress, &byte, 1) != 1) _exit(2);
      cutMiddle();
      driver->runUntilRest(driver->frames() + 900);
      if (!game()->isLevelWon()) _exit(4);
      driver->step(200);  // the screen comes and pays
    }
  }

  // How many wins landed, or -1 (reported) when one landed in part or out of order.
  int landedWins(int run) {
    int landed = 0;
    int paid = 0;
    for (int i = 0; i < kWins; ++i) {
      const int level = kFirstLevel + i;
      const int k = Utils::GetLevelKeyNumber(level);
      const int stars = stored(pf::keys::kStars, k);
      const bool unlocked =
          store()->getBoolForKey(pf::keys::numbered(pf::keys::kUnlockedLevel, level + 1).c_str());
      const bool whole =
          stars >= 1 && stars <= 3 && unlocked && stored(pf::keys::kCurrentStars, k) == stars &&
          stored(pf::keys::kPaidStars, k) == stars && stored(pf::keys::kCelebratedStars, k) == stars;
      const bool none = stars == 0 && !unlocked && stored(pf::keys::kCurrentStars, k) == 0 &&
                        stored(pf::keys::kPaidStars, k) == 0 && stored(pf::keys::kCelebratedStars, k) == 0;
      EXPECT_TRUE(whole || none) << "run " << run << ": level " << level << " half saved (" << stars
                                 << " stars)";
      if (!(whole || none)) return -1;
      if (whole) {
        EXPECT_EQ(landed, i) << "run " << run << ": level " << level << " saved before an earlier win";
        ++landed;
        paid += stars;
      }
    }
    EXPECT_EQ(store()->getIntegerForKey(pf::keys::kBalance), kStartBalance + paid * 100) << "run " << run;
    return landed;
  }

  pid_t spawn(int progress[2]) {
    EXPECT_EQ(pipe(progress), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(progress[0]);
      winLevels(progress[1]);
      _exit(0);
    }
    close(progress[1]);
    return pid;
  }
};

TEST_F(WinKillTest, AKillAnywhereInAWinLeavesItWholeOrNotAtAll) {
  for (int i = 0; i <= kWins; ++i) write(pegLevel(), kFirstLevel + i);
  driver.reset();

  // One whole run: every win lands, and the time between two cuts aims the kills.
  seed();
  int probe[2];
  const pid_t whole = spawn(probe);
  std::vector<std::chrono::steady_clock::time_point> ticks;
  char byte = 0;
  while (read(probe[0], &byte, 1) == 1) ticks.push_back(std::chrono::steady_clock::now());
  close(probe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_EQ(static_cast<int>(ticks.size()), kWins);
  store()->close();
  ASSERT_EQ(landedWins(-1), kWins);
  const long long spacing =
      std::chrono::duration_cast<std::chrono::microseconds>(ticks.back() - ticks.front()).count() /
      (kWins - 1);

  std::mt19937 random(31);
  int midway = 0;
  for (int run = 0; run < kKills; ++run) {
    seed();
    int progress[2];
    const pid_t victim = spawn(progress);
    const int target = std::uniform_int_distribution<int>(1, kWins)(random);
    bool reached = true;
    for (int seen = 0; seen < target && reached; ++seen) reached = read(progress[0], &byte, 1) == 1;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, spacing)(random)));
    kill(victim, SIGKILL);
    close(progress[0]);
    EXPECT_EQ(waitpid(victim, &status, 0), victim);
    EXPECT_TRUE(reached) << "run " << run << ": the child stopped early, status " << status;
    store()->close();
    const int landed = landedWins(run);
    if (landed < 0) return;
    if (landed > 0 && landed < kWins) ++midway;
  }
  EXPECT_GT(midway, 0) << "the kills really fell inside the runs";
  RecordProperty("win_kills_midway", midway);
}

}  // namespace
}  // namespace screens_test
