// The coins of the end-of-level screens: the star payout (each star of each level paid once,
// 100 coins a star), and the balance across win, better replay, skip and extra cut, always
// read back from the settings store as a restarted game finds it.

#include <cmath>
#include <string>
#include <tuple>

#include "framework/ZVLabelFont.h"
#include "gameplay/GameHud.h"
#include "gameplay/LevelProgress.h"
#include "services/Prices.h"
#include "services/ZVInApp.h"
#include "tests/screens/ScreensTest.h"

namespace screens_test {
namespace {

// The label in the free middle of menu item `item`'s 250 x 96 button (on the menu's own
// layer), or null.
ZVLabelFont* labelOver(ZVMenu* menu, int item) {
  eng::Node* button = menu != nullptr ? menu->getChildByTag(item) : nullptr;
  if (button == nullptr) return nullptr;
  const eng::Vec2 centre = menu->convertToWorldSpace(button->getPosition());
  eng::Node* layer = menu->getParent();
  for (eng::Node* child : layer->getChildren()) {
    auto* label = dynamic_cast<ZVLabelFont*>(child);
    if (label == nullptr) continue;
    const eng::Vec2 at = layer->convertToWorldSpace(label->getPosition());
    if (std::abs(at.x - centre.x) < 60.0f && std::abs(at.y - centre.y) < 20.0f) return label;
  }
  return nullptr;
}

TEST_F(ScreensTest, ThePayoutPaysOnlyTheStarsNotPaidBefore) {
  struct Case {
    int paidBefore, bestBefore, remainingCuts;
    int starsPaid, paidAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1},   // first win, one star
      {1, 1, 2, 2, 3},   // a better win pays the difference
      {3, 3, 2, 0, 3},   // the same again pays nothing
      {2, 1, 0, 0, 2},   // a worse best than paid: nothing
      {0, 7, 0, 0, 0},   // a damaged best: nothing
      {-1, 0, 1, 2, 2},  // a damaged paid count never pays more stars than the best
  };
  int balance = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paidBefore << " paid, best " << c.bestBefore << ", "
                                    << c.remainingCuts << " cuts left");
    setBalance(balance);
    results::writeInt("PrStarsOnLvl", 105, c.paidBefore);
    results::writeInt("Stars", 105, c.bestBefore);
    EXPECT_EQ(pf::progress::saveWin(5, c.remainingCuts).starsPaid, c.starsPaid);
    balance += c.starsPaid * 100;
    EXPECT_EQ(storedBalance(), balance);
    EXPECT_EQ(results::readInt("PrStarsOnLvl", 105), c.paidAfter);
  }
  EXPECT_EQ(pf::progress::starsToPay(0, 0), 0) << "no stars recorded: nothing";
}

TEST_F(ScreensTest, BalancesBeyond32BitsArePaidStoredAndShownWhole) {
  for (const long long start : {2147483648LL, 2147483600LL, 3000000000LL}) {
    SCOPED_TRACE(start);
    reopenedStore()->setInteger64ForKey("TotalCoinsEarned", start);
    ZVInApp::getinstance()->setTotalCoinsEarned(storedBalance());  // as a start-up reads it
    EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), start);
    results::writeInt("PrStarsOnLvl", 110, 0);
    results::writeInt("Stars", 110, 3);
    EXPECT_EQ(pf::progress::saveWin(10, 2).starsPaid, 3);  // a three-star win
    EXPECT_EQ(storedBalance(), start + 300);
    EXPECT_EQ(std::string(GameEngine::getinstance()->getLableCoinsEarned()), std::to_string(start + 300));
  }
  // In play the counter shows the number whole, shrunk to stay inside its box.
  write(pegLevel(), 2);
  start(2);
  driver->step(2);
  auto* hud = dynamic_cast<GameHud*>(game()->getHud());
  ASSERT_NE(hud, nullptr);
  ZVLabelFont* label = hud->getNodes().coinsLabel;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), std::to_string(storedBalance()));
  EXPECT_LT(label->getScaleX(), 1.0f);
  EXPECT_LE(label->getBoundingBox().size.width, 110.0f)
      << "the counter is about 230 points wide, its coin at the left";

  // The ceiling: a payout saturates there instead of wrapping.
  setBalance(ZVInApp::kMaxCoins - 100);
  results::writeInt("PrStarsOnLvl", 111, 0);
  results::writeInt("Stars", 111, 3);
  pf::progress::saveWin(11, 2);
  EXPECT_EQ(storedBalance(), ZVInApp::kMaxCoins);
}

TEST_F(ScreensTest, AWinIsPaidOnceHoweverOftenItsScreenIsShown) {
  setBalance(1000);
  EXPECT_EQ(pf::progress::saveWin(17, 1).starsPaid, 2);  // two stars, paid with the win
  EXPECT_EQ(storedBalance(), 1200);
  // The game restarted and the same win shown again: shown from the store, nothing paid.
  ZVInApp::getinstance()->setTotalCoinsEarned(storedBalance());
  EXPECT_EQ(pf::progress::storedWin(17).stars, 2);
  EXPECT_EQ(pf::progress::storedWin(17).starsPaid, 0);
  // Won again with two stars: nothing more.
  EXPECT_EQ(pf::progress::saveWin(17, 1).starsPaid, 0);
  EXPECT_EQ(storedBalance(), 1200);
}

TEST_F(ScreensTest, CoinsAcrossWinBetterReplaySkipAndExtraCut) {
  write(pegLevel(true), 2);
  write(plankLevel(), 3);
  start(2);
  setBalance(1000);

  // A win with no cut left: one star, +100.
  game()->setRemainingCuts(1);
  winPegLevel();
  EXPECT_EQ(complete()->getStarsPaid(), 1);
  EXPECT_EQ(storedBalance(), 1100);

  // Replayed and won with cuts to spare: three stars, the two not paid yet, +200.
  driver->step(200);
  tapItem(complete()->getMenu(), LevelCompleted::kReplay);
  ASSERT_FALSE(complete()->isVisible());
  winPegLevel();
  EXPECT_EQ(complete()->getStars(), 3);
  EXPECT_EQ(complete()->getStarsPaid(), 2);
  EXPECT_EQ(storedBalance(), 1300);
  EXPECT_TRUE(results::readBool("IsLevelMastered", Utils::GetLevelKeyNumber(2)));

  // Won with three stars again: the mastered panel, nothing paid.
  driver->step(200);
  tapItem(complete()->getMenu(), LevelCompleted::kReplay);
  winPegLevel();
  EXPECT_TRUE(complete()->isMasteredShown());
  EXPECT_EQ(complete()->getStarsPaid(), 0);
  EXPECT_EQ(storedBalance(), 1300);

  // Lost, and skipped for 300: level 3 opens and is unlocked.
  driver->step(200);
  tapItem(complete()->getMenu(), LevelCompleted::kReplay);
  driver->runUntilRest(driver->frames() + 600);
  driver->swipe({538, 420}, {542, 250});
  driver->runUntilRest(driver->frames() + 900);
  driver->step(70);
  ASSERT_TRUE(failed()->isFellOffShown());
  tapItem(failed()->getFellOffMenu(), LevelFailed::kFellSkip);
  EXPECT_TRUE(failed()->isSkipping());
  driver->step(120);  // the coin flies to the counter
  EXPECT_FALSE(failed()->isVisible());
  EXPECT_EQ(HelloWorld::getLevel(), 3);
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(storedBalance(), 1000);
  EXPECT_TRUE(reopenedStore()->getBoolForKey("IsUnlockedLevels3"));
  EXPECT_EQ(reopenedStore()->getIntegerForKey("Unlocked_Zone"), 3);
  EXPECT_EQ(reopenedStore()->getIntegerForKey("Stars102"), 3) << "the skipped level keeps its stars";
  EXPECT_EQ(reopenedStore()->getIntegerForKey("Stars103"), 0) << "a skip records no stars";

  // Out of cuts on level 3: one more cut for 300.
  runOutOfCuts(*this, *driver);
  ASSERT_TRUE(failed()->isOutOfCutsShown());
  tapNode(failed()->getExtraCutItem());
  EXPECT_EQ(game()->getRemainingCuts(), 1);
  EXPECT_EQ(storedBalance(), 700);
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 700);
}

TEST_F(ScreensTest, SkippingTheLastLevelOfAZoneOrTheGame) {
  struct Case {
    int level;
    int balanceAfter;
    int levelAfter;
  };
  for (const Case c : {Case{15, 700, 16}, Case{90, 1000, 90}}) {
    SCOPED_TRACE(c.level);
    write(pegLevel(true), c.level);
    write(pegLevel(), 16);
    start(c.level);
    setBalance(1000);
    driver->runUntilRest(600);
    driver->swipe({538, 420}, {542, 250});
    driver->runUntilRest(driver->frames() + 900);
    driver->step(70);
    ASSERT_TRUE(failed()->isFellOffShown());
    tapItem(failed()->getFellOffMenu(), LevelFailed::kFellSkip);
    driver->step(120);
    EXPECT_EQ(HelloWorld::getLevel(), c.levelAfter);
    EXPECT_FALSE(game()->isLevelFailed());
    EXPECT_EQ(storedBalance(), c.balanceAfter);
    EXPECT_FALSE(reopenedStore()->getBoolForKey("UnlockZone1")) << "a skip finishes no zone";
    driver->step(2);
  }
}

// The prices on the buttons are labels of the prices the screens charge, not painted in.
TEST_F(ScreensTest, TheSkipAndExtraCutButtonsShowThePricesTheyCharge) {
  write(pegLevel(), 1);
  start(1);
  const std::string skip = std::to_string(pf::prices::kSkipLevel);
  for (auto [outOfCuts, menu, item] :
       {std::tuple{false, failed()->getFellOffMenu(), static_cast<int>(LevelFailed::kFellSkip)},
        std::tuple{true, failed()->getOutOfCutsMenu(), static_cast<int>(LevelFailed::kOutSkip)}}) {
    ZVLabelFont* label = labelOver(menu, item);
    ASSERT_NE(label, nullptr) << "menu item " << item;
    EXPECT_EQ(label->getString(), skip);
  }
  eng::MenuItem* extraCut = failed()->getExtraCutItem();
  ASSERT_NE(extraCut, nullptr);
  bool shown = false;
  for (eng::Node* child : extraCut->getParent()->getParent()->getChildren()) {
    auto* label = dynamic_cast<ZVLabelFont*>(child);
    if (label != nullptr && extraCut->getBoundingBox().containsPoint(label->getPosition()))
      shown = label->getString() == std::to_string(pf::prices::kExtraCut);
  }
  EXPECT_TRUE(shown) << "the extra cut's price";
}

}  // namespace
}  // namespace screens_test
