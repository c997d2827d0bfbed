// A nearly full disk (here a file size limit, which makes every write past it fail as a full
// disk does): a win that cannot be saved keeps nothing, in memory either, and says so once in the
// game's own message box; after next and, with room again, a replay, its stars are paid once.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "screens/results/PopupMessage.h"
#include "services/StoreKeys.h"
#include "tests/screens/ScreensTest.h"
#include "tests/support/LogCapture.h"

namespace screens_test {
namespace {

constexpr int kLevel = 8;  // past the power-ups' introductions
constexpr int kStartBalance = 1000;

int openMessages() {
  int n = 0;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return 0;
  for (eng::Node* child : scene->getChildren()) {
    if (dynamic_cast<PopupMessage*>(child) != nullptr) ++n;
  }
  return n;
}

class FullDiskTest : public ScreensTest {
 protected:
  eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

  // Each failed check sets a bit of the child's exit status.
  int playChild() {
    int failed = 0;
    pf::test::LogCapture logs;  // the store's refusals
    ZVInApp::getinstance()->setTotalCoinsEarned(kStartBalance);
    if (!driver->start(kLevel)) return 1;
    driver->runUntilRest(600);
    store()->flush();  // an empty write-ahead log: the next commit must grow it
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{1024, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);

    cutMiddle();
    driver->runUntilRest(driver->frames() + 900);
    if (!game()->isLevelWon()) return 2;
    driver->step(200);
    if (!complete()->isVisible()) failed |= 4;
    if (complete()->getStarsPaid() != 0) failed |= 8;
    if (ZVInApp::getinstance()->getTotalCoinsEarned() != kStartBalance) failed |= 16;
    if (openMessages() != 1) failed |= 32;
    if (logs.count("undone as a whole") != 1) failed |= 64;

    // Room again; the message is closed, next plays the next level.
    setrlimit(RLIMIT_FSIZE, &limit);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* box = dynamic_cast<PopupMessage*>(scene->getChildByTag(PopupMessage::kTag)))
      box->okCallback(nullptr);
    driver->step(2);
    tapItem(complete()->getMenu(), LevelCompleted::kNext);
    if (HelloWorld::getLevel() != kLevel + 1 || state() != STATE_GAMESCENE) failed |= 128;

    // The level played again from level selection and won the same way: paid now, once.
    driver = std::make_unique<pf::sim::GameDriver>();
    if (!driver->start(kLevel)) return 3;
    winPegLevel();
    driver->step(200);
    if (complete()->getStarsPaid() < 1) failed |= 256;
    if (openMessages() != 0) failed |= 512;
    return failed;
  }
};

TEST_F(FullDiskTest, AWinThatCannotBeSavedKeepsNothingSaysSoOnceAndIsPaidOnceLater) {
  write(pegLevel(), kLevel);
  write(pegLevel(), kLevel + 1);
  store()->setIntegerForKey(pf::keys::kBalance, kStartBalance);
  store()->close();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(playChild());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);

  // On disk: the stars of the one saved win, paid once.
  store()->close();
  const int k = Utils::GetLevelKeyNumber(kLevel);
  const int stars = store()->getIntegerForKey(pf::keys::numbered(pf::keys::kStars, k).c_str());
  EXPECT_GE(stars, 1);
  EXPECT_EQ(store()->getIntegerForKey(pf::keys::numbered(pf::keys::kPaidStars, k).c_str()), stars);
  EXPECT_EQ(store()->getIntegerForKey(pf::keys::kBalance), kStartBalance + stars * 100);
  EXPECT_TRUE(store()->getBoolForKey(pf::keys::numbered(pf::keys::kUnlockedLevel, kLevel + 1).c_str()));
}

}  // namespace
}  // namespace screens_test
