// Kills a game in the middle of shop purchases and pause-panel skips: after every kill the balance
// and what it paid for (the bought uses, the unlocked level) are on disk together or not at all.
// The kills are spread over shards, tests of their own that run in parallel, each with its own
// random moments: 150 kills of each kind in all. Under AddressSanitizer, where a run is several
// times slower and what is checked (the writes' transactions) is the same, one shard: 25 kills of
// each kind (the 300 in one test took four minutes there).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "framework/ZVMenu.h"
#include "gameplay/LevelProgress.h"
#include "services/StoreKeys.h"
#include "overlays/HintLayer.h"
#include "overlays/PauseLayer.h"
#include "overlays/PowerUpLayer.h"
#include "services/PowerUps.h"
#include "services/Prices.h"
#include "tests/overlays/OverlayFixture.h"
#include "tests/support/Sanitized.h"

namespace {

using ovtest::OverlayTest;

constexpr int kPurchases = 24;
constexpr int kSkips = 12;
constexpr int kFirstSkipLevel = 5;
constexpr int kPurchaseStart = kPurchases * pf::prices::kExtraCutPack;
constexpr int kSkipStart = kSkips * pf::prices::kSkipLevel;
constexpr int kCountStart = 3;

eng::UserDefault* store() {
  return eng::UserDefault::getInstance();
}

void tick(int progress) {
  const char byte = 1;
  if (write(progress, &byte, 1) != 1) _exit(2);
}

class StoreKillTest : public OverlayTest {
 protected:
  // The player's store before a run; the store is closed again so that the child opens its own.
  void seed(const std::function<void()>& writes) {
    store()->close();
    std::filesystem::remove_all(save.path());
    std::filesystem::create_directories(save.path());
    writes();
    store()->close();
  }

  // The child's run: every purchase of an extra-slice pack from the shop on level 4. The tick comes
  // just before the frames in which the price lands, so the parent's kill falls near the writes.
  void buyPacks(int progress) {
    driver = std::make_unique<pf::sim::GameDriver>();
    if (!driver->start(4)) _exit(3);
    driver->step(90);
    ZVInApp::getinstance()->setTotalCoinsEarned(kPurchaseStart);
    ZVInApp::getinstance()->setTotalStarsEarned(0);
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    auto* panel = dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
    if (panel == nullptr) _exit(3);
    panel->HintCallback(nullptr);
    HintLayer* shop = panel->getShop();
    if (shop == nullptr || !shop->isVisible()) _exit(3);
    for (int i = 0; i < kPurchases; ++i) {
      shop->buy(pf::PowerUp::ExtraCut);
      driver->step(26);
      if (progress >= 0) tick(progress);
      driver->step(14);
    }
  }

  // The child's run: a skip from the pause panel on every level from 5 on, each after the coin's
  // flight (the writes come at its end).
  void skipLevels(int progress) {
    driver = std::make_unique<pf::sim::GameDriver>();
    if (!driver->start(kFirstSkipLevel)) _exit(3);
    ZVInApp::getinstance()->setTotalCoinsEarned(kSkipStart);
    for (int i = 0; i < kSkips; ++i) {
      driver->step(30);
      driver->pressBack();
      if (GameEngine::getinstance()->getCurrentScene() != STATE_PAUSESCENE) _exit(4);
      auto* pause = dynamic_cast<PauseLayer*>(game()->getPauseLayer());
      pause->getMenu()->selectedIndex = PauseLayer::kSkip;
      pause->IngameMenuCallback(pause->getMenu());
      driver->step(84);
      if (progress >= 0) tick(progress);
      driver->step(16);
    }
  }

  // Runs `child` once whole, then kills it `kills` times at random moments near an event's writes,
  // calling `check` on the store after each kill. Returns how many kills fell inside the run.
  int killRepeatedly(const std::function<void()>& seedStore, const std::function<void(int)>& child,
                     int events, int kills, unsigned seed, const std::function<int(int)>& check) {
    seedStore();
    int probe[2];
    EXPECT_EQ(pipe(probe), 0);
    pid_t pid = fork();
    EXPECT_NE(pid, -1);
    if (pid == 0) {
      close(probe[0]);
      child(probe[1]);
      _exit(0);
    }
    close(probe[1]);
    // The time between two ticks, to aim the kills.
    std::vector<std::chrono::steady_clock::time_point> ticks;
    char byte = 0;
    while (read(probe[0], &byte, 1) == 1) ticks.push_back(std::chrono::steady_clock::now());
    close(probe[0]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(static_cast<int>(ticks.size()), events);
    if (ticks.size() < 2) return 0;
    store()->close();
    EXPECT_EQ(check(-1), events) << "the whole run lands every event";
    const long long spacing =
        std::chrono::duration_cast<std::chrono::microseconds>(ticks.back() - ticks.front()).count() /
        static_cast<long long>(ticks.size() - 1);

    std::mt19937 random(seed);
    int midway = 0;
    for (int run = 0; run < kills; ++run) {
      seedStore();
      int progress[2];
      EXPECT_EQ(pipe(progress), 0);
      pid_t victim = fork();
      EXPECT_NE(victim, -1);
      if (victim == 0) {
        close(progress[0]);
        child(progress[1]);
        _exit(0);
      }
      close(progress[1]);
      const int target = std::uniform_int_distribution<int>(1, events)(random);
      bool reached = true;
      for (int seen = 0; seen < target && reached; ++seen) reached = read(progress[0], &byte, 1) == 1;
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<long long>(0, spacing / 3)(random)));
      kill(victim, SIGKILL);
      close(progress[0]);
      EXPECT_EQ(waitpid(victim, &status, 0), victim);
      EXPECT_TRUE(reached) << "run " << run << ": the child stopped early, status " << status;
      store()->close();
      const int landed = check(run);
      if (landed < 0) return midway;  // a failed check already reported
      if (landed > 0 && landed < events) ++midway;
    }
    return midway;
  }
};

constexpr int kShards = pf::test::kSanitized ? 1 : 6;
constexpr int kKillsPerShard = 25;

class StoreKillShard : public StoreKillTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    StoreKillTest::SetUp();
    for (int level = 4; level <= kFirstSkipLevel + kSkips; ++level) {
      std::string error;
      ASSERT_TRUE(pegLevel().write(data.path(), level, &error)) << error;
    }
    driver.reset();
  }
  unsigned shardSeed() const { return 20u + static_cast<unsigned>(GetParam()); }
};

TEST_P(StoreKillShard, AKillNeverLeavesAPurchaseHalfSaved) {
  const char* countKey = pf::powerUpOf(pf::PowerUp::ExtraCut).countKey;
  const int price = pf::powerUpOf(pf::PowerUp::ExtraCut).packPrice;
  const int boughtMidway = killRepeatedly(
      [&] {
        seed([&] {
          store()->setIntegerForKey("TotalCoinsEarned", kPurchaseStart);
          store()->setIntegerForKey(countKey, kCountStart);
          store()->setIntegerForKey("HintCount", 0);
        });
      },
      [&](int progress) { buyPacks(progress); }, kPurchases, kKillsPerShard, shardSeed(),
      [&](int run) {
        const int balance = store()->getIntegerForKey("TotalCoinsEarned", -1);
        const int count = store()->getIntegerForKey(countKey, -1);
        const int spent = kPurchaseStart - balance;
        const bool whole = spent >= 0 && spent % price == 0 && count - kCountStart == spent / price * 5;
        EXPECT_TRUE(whole) << "run " << run << ": balance " << balance << ", " << countKey << " " << count;
        return whole ? spent / price : -1;
      });
  EXPECT_GT(boughtMidway, kKillsPerShard / 2) << "the kills really fell inside the runs";
  RecordProperty("purchase_kills_midway", boughtMidway);
}

TEST_P(StoreKillShard, AKillNeverLeavesASkipHalfSaved) {
  const int skippedMidway = killRepeatedly(
      [&] {
        seed([&] {
          store()->setIntegerForKey("TotalCoinsEarned", kSkipStart);
          store()->setBoolForKey(pf::keys::numbered("IsUnlockedLevels", kFirstSkipLevel).c_str(), true);
          store()->setIntegerForKey("Unlocked_Zone", kFirstSkipLevel);
          // Spent already: otherwise its introduction on level 7 opens the panel, and the back
          // key then closes that instead of pausing.
          store()->setBoolForKey(pf::keys::kFreePowerCutUsed, true);
        });
      },
      [&](int progress) { skipLevels(progress); }, kSkips, kKillsPerShard, shardSeed(),
      [&](int run) {
        const int balance = store()->getIntegerForKey("TotalCoinsEarned", -1);
        const int spent = kSkipStart - balance;
        const int skips = spent / pf::prices::kSkipLevel;
        const int reached = kFirstSkipLevel + skips;
        const bool whole =
            spent >= 0 && spent % pf::prices::kSkipLevel == 0 &&
            store()->getIntegerForKey("Unlocked_Zone", -1) == reached &&
            store()->getBoolForKey(pf::keys::numbered("IsUnlockedLevels", reached).c_str()) &&
            !store()->getBoolForKey(pf::keys::numbered("IsUnlockedLevels", reached + 1).c_str());
        EXPECT_TRUE(whole) << "run " << run << ": balance " << balance << ", Unlocked_Zone "
                           << store()->getIntegerForKey("Unlocked_Zone", -1);
        return whole ? skips : -1;
      });
  EXPECT_GT(skippedMidway, kKillsPerShard / 2) << "the kills really fell inside the runs";
  RecordProperty("skip_kills_midway", skippedMidway);
}

INSTANTIATE_TEST_SUITE_P(Shards, StoreKillShard, ::testing::Range(0, kShards));

}  // namespace
