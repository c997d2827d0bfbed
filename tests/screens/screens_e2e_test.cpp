// The end of a level, played: a win shows the level-complete screen and next plays the next
// level; a loss shows the failed screen in its variant and retry plays the level again; the
// extra cut bought when the cuts ran out lets the lost level play on; the first win of the
// last level completes the game; the rate-us popup on its levels.

#include "screens/FitToView.h"
#include "screens/results/PopupMessage.h"
#include "tests/screens/ScreensTest.h"
#include "tests/support/LogCapture.h"

namespace screens_test {
namespace {

// The win itself unlocks level 2 and makes it current, before any button is pressed. Next then
// only has to hide the screen and start that level.
TEST_F(ScreensTest, AWinShowsTheLevelCompleteScreenAndNextPlaysTheNextLevel) {
  write(pegLevel(), 1);
  write(pegLevel(), 2);
  start(1);
  winPegLevel();
  EXPECT_EQ(state(), STATE_LEVELOVER);
  ASSERT_NE(complete(), nullptr);
  EXPECT_TRUE(complete()->isVisible());
  EXPECT_EQ(complete()->getCompletedLevel(), 1);
  EXPECT_EQ(HelloWorld::getLevel(), 2) << "the next level is the current one";
  EXPECT_TRUE(reopenedStore()->getBoolForKey("IsUnlockedLevels2"));
  // The stored value follows the unlocked level whatever the key is called: 2 after level 1 is
  // won.
  EXPECT_EQ(reopenedStore()->getIntegerForKey("Unlocked_Zone"), 2);

  driver->step(200);  // the stars land
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  EXPECT_FALSE(complete()->isVisible());
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(HelloWorld::getLevel(), 2);
  EXPECT_FALSE(game()->isLevelWon());
  EXPECT_EQ(game()->getCutsUsed(), 0);
  // Level 2 is really in play: it is won the same way.
  winPegLevel();
  EXPECT_EQ(complete()->getCompletedLevel(), 2);
}

TEST_F(ScreensTest, ALossByARiskyBoxShowsTheFellOffScreenAndRetryPlaysTheLevelFresh) {
  write(pegLevel(true), 3);
  start(3);
  driver->runUntilRest(600);
  // Level x 0 is at screen x 320. The risky box spans 170 to 270, so its middle is at 320 + 220 =
  // 540, and both halves lose their hold on the narrow peg.
  driver->swipe({538, 420}, {542, 250});  // down the risky box's middle
  // The limit is a total on the driver's frame counter, not a duration; elsewhere it is passed as
  // frames() plus an allowance.
  driver->runUntilRest(900);
  ASSERT_TRUE(game()->isLevelFailed());
  driver->step(70);
  EXPECT_EQ(state(), STATE_LEVELFAILEDSCENE);
  ASSERT_NE(failed(), nullptr);
  EXPECT_TRUE(failed()->isFellOffShown());
  EXPECT_FALSE(failed()->isOutOfCutsShown());

  tapItem(failed()->getFellOffMenu(), LevelFailed::kFellRetry);
  EXPECT_FALSE(failed()->isVisible());
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(HelloWorld::getLevel(), 3);
  EXPECT_FALSE(game()->isLevelFailed());
  // Retry restarts the level inside the same game layer, which counts its restarts, and gives back
  // the full cut budget.
  EXPECT_EQ(game()->getRestartCount(), 1);
  EXPECT_EQ(game()->getRemainingCuts(), game()->getCutBudget());
  // The ad bridge's late second answer restarts nothing more.
  driver->step(60);
  EXPECT_EQ(game()->getRestartCount(), 1);
}

struct Piece {
  float x, y, angle;
};
// Walks the Box2D body list and keeps the moving bodies that have a sprite, which leaves out
// static ones. Two snapshots can be compared index by index only while no body is created or
// destroyed between them, since new bodies change the list.
std::vector<Piece> dynamicPieces(HelloWorld* game) {
  std::vector<Piece> pieces;
  for (b2Body* b = game->getWorld()->GetBodyList(); b != nullptr; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody && spriteOf(b) != nullptr) {
      pieces.push_back({b->GetPosition().x, b->GetPosition().y, b->GetAngle()});
    }
  }
  return pieces;
}

TEST_F(ScreensTest, OutOfCutsTheExtraCutFor300CoinsResumesTheLevelAsItWas) {
  write(plankLevel(), 6);
  start(6);
  // Exactly the price of one extra cut: enough to buy it, with nothing left for a second.
  setBalance(300);
  runOutOfCuts(*this, *driver);
  ASSERT_TRUE(game()->isOutOfCuts());
  EXPECT_EQ(state(), STATE_LEVELFAILEDSCENE);
  ASSERT_TRUE(failed()->isOutOfCutsShown());
  const std::vector<Piece> before = dynamicPieces(game());
  // The box spans screen x 220 to 420 and is cut at 250, 290, 350 and 390, which makes five pieces
  // when every cut goes through.
  ASSERT_GE(before.size(), 4u);

  tapNode(failed()->getExtraCutItem());
  EXPECT_FALSE(failed()->isVisible());
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(game()->getRemainingCuts(), 1);
  EXPECT_FALSE(game()->isLevelFailed());
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 0);
  const std::vector<Piece> after = dynamicPieces(game());
  ASSERT_EQ(after.size(), before.size()) << "the board as it was";
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 0.01f);
    EXPECT_NEAR(after[i].y, before[i].y, 0.01f);
  }
  EXPECT_EQ(storedBalance(), 0);

  // The bought cut is spent and the target still missed: the level fails again, and with
  // 0 coins a second extra cut charges and grants nothing.
  driver->swipe({319, 260}, {321, 60});
  // The swipe at 320 splits the middle piece, which reaches from 290 to 350. The pieces still rest
  // on the plank, so the target is missed again.
  driver->runUntilRest(driver->frames() + 3000);
  driver->step(70);
  ASSERT_TRUE(failed()->isOutOfCutsShown());
  // Taken after the bought cut was spent, so the refused purchase below can be seen to change
  // neither counter.
  const int cutsUsed = game()->getCutsUsed();
  tapNode(failed()->getExtraCutItem());
  EXPECT_TRUE(failed()->isOutOfCutsShown());
  EXPECT_EQ(game()->getRemainingCuts(), 0);
  EXPECT_EQ(game()->getCutsUsed(), cutsUsed);
  EXPECT_EQ(storedBalance(), 0);
}

TEST_F(ScreensTest, TooFewCoinsForTheExtraCutOrTheSkipChangeNothing) {
  write(plankLevel(), 6);
  // Level 7 exists, so a skip would have somewhere to go and only the missing coin can stop it.
  write(pegLevel(), 7);
  start(6);
  // One coin short of the price of 300 for either purchase.
  setBalance(299);
  runOutOfCuts(*this, *driver);
  ASSERT_TRUE(failed()->isOutOfCutsShown());
  tapNode(failed()->getExtraCutItem());
  tapItem(failed()->getOutOfCutsMenu(), LevelFailed::kOutSkip);
  driver->step(120);  // a skip would finish when its coin lands
  EXPECT_TRUE(failed()->isOutOfCutsShown());
  EXPECT_EQ(HelloWorld::getLevel(), 6);
  EXPECT_EQ(game()->getRemainingCuts(), 0);
  EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), 299);
  EXPECT_EQ(storedBalance(), 299);
  EXPECT_FALSE(reopenedStore()->getBoolForKey("IsUnlockedLevels7"));
}

TEST_F(ScreensTest, TheFirstWinOfTheLastLevelCompletesTheGameAndALaterOneLeadsToZoneSelection) {
  write(trivialLevel(), 90);
  start(90);
  // The trivial level is won without a cut, so these frames only cover the win and the hand-over
  // to the screen.
  driver->step(70);
  ASSERT_TRUE(game()->isLevelWon());
  ASSERT_TRUE(complete()->isVisible());
  EXPECT_EQ(HelloWorld::getLevel(), 90) << "there is no level after 90";
  driver->step(200);
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  EXPECT_EQ(mainMenuOpened, 1);
  EXPECT_EQ(state(), STATE_MENUSCENE);
  eng::UserDefault* store = reopenedStore();
  EXPECT_TRUE(store->getBoolForKey("ISGameCompleted"));
  EXPECT_TRUE(store->getBoolForKey("ShowGameCompletePopup"));
  for (int zone = 1; zone <= 6; ++zone) EXPECT_TRUE(results::readBool("UnlockZone", zone)) << zone;

  // Played again later: zone selection, level 90 stays the current level.
  driver->step(2);
  // The store is not cleared between the two wins, so this one finds the game already completed.
  // The main menu counter must therefore stay at 1.
  start(90);
  driver->step(70);
  ASSERT_TRUE(complete()->isVisible());
  driver->step(200);
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  EXPECT_EQ(mainMenuOpened, 1);
  EXPECT_EQ(zoneSelectionOpened, 1);
  EXPECT_EQ(state(), STATE_ZONESCENE);
  EXPECT_EQ(HelloWorld::getLevel(), 90);
}

TEST_F(ScreensTest, TheRateUsPopupOnItsLevelsWhileTheKeyIsOneAndItsAnswersPersist) {
  struct Case {
    int level;
    int rateMe;
    bool shown;
  };
  // The popup needs both a level it belongs to and the key at 1. Level 4 with key 2 fails the
  // second condition, level 5 with key 1 the first.
  for (const Case c : {Case{4, 1, true}, Case{4, 2, false}, Case{5, 1, false}, Case{7, 1, true}}) {
    SCOPED_TRACE(c.level);
    write(trivialLevel(), c.level);
    eng::UserDefault::getInstance()->setIntegerForKey("IsShowRateMe", c.rateMe);
    start(c.level);
    driver->step(70);
    ASSERT_TRUE(complete()->isVisible());
    ASSERT_NE(rateUs(), nullptr);
    EXPECT_EQ(rateUs()->isVisible(), c.shown);
    driver->step(2);
  }
  // While the popup shows, the screen under it cannot be pressed; "Never" is kept across a
  // restart and the popup is not offered again.
  write(trivialLevel(), 10);
  // Gives Next a level to open. Without it the screen could stay up because of the missing level,
  // and the check that the popup blocks the tap would prove nothing.
  write(trivialLevel(), 11);
  eng::UserDefault::getInstance()->setIntegerForKey("IsShowRateMe", 1);
  start(10);
  // 70 frames for the hand-over and 200 for the stars to land, the two waits used separately in
  // other tests.
  driver->step(270);
  ASSERT_TRUE(rateUs()->isVisible());
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  EXPECT_TRUE(complete()->isVisible()) << "next is under the popup";
  tapItem(rateUs()->getMenu(), RateUsLayer::kNever);
  EXPECT_FALSE(rateUs()->isVisible());
  EXPECT_EQ(reopenedStore()->getIntegerForKey("IsShowRateMe"), 2);
  driver->step(2);
  write(trivialLevel(), 15);
  start(15);
  driver->step(70);
  EXPECT_FALSE(rateUs()->isVisible());
}

// The art put "Never" half below the panel's edge; every answer is drawn on the panel.
TEST_F(ScreensTest, TheRateUsAnswersSitOnTheirPanel) {
  write(trivialLevel(), 4);
  eng::UserDefault::getInstance()->setIntegerForKey("IsShowRateMe", 1);
  start(4);
  driver->step(270);
  ASSERT_TRUE(rateUs()->isVisible());
  eng::Rect panel;
  ASSERT_TRUE(fit::shownRect(rateUs()->getPanel(), panel));
  int answers = 0;
  for (eng::Node* item : rateUs()->getMenu()->getChildren()) {
    eng::Rect box;
    if (!fit::shownRect(item, box)) continue;
    ++answers;
    EXPECT_GE(box.getMinY(), panel.getMinY()) << "answer " << answers << " hangs below the panel";
    EXPECT_LE(box.getMaxY(), panel.getMaxY());
  }
  EXPECT_EQ(answers, 3);
}

TEST_F(ScreensTest, LaterLeavesThePopupForTheNextRateUsLevel) {
  write(trivialLevel(), 4);
  eng::UserDefault::getInstance()->setIntegerForKey("IsShowRateMe", 1);
  start(4);
  driver->step(270);
  ASSERT_TRUE(rateUs()->isVisible());
  tapItem(rateUs()->getMenu(), RateUsLayer::kLater);
  EXPECT_FALSE(rateUs()->isVisible());
  // Later keeps the key at 1, while Never stores 2; that value is all that separates the two
  // answers after a restart.
  EXPECT_EQ(reopenedStore()->getIntegerForKey("IsShowRateMe"), 1);
  // The screen under it takes presses again.
  tapItem(complete()->getMenu(), LevelCompleted::kReplay);
  EXPECT_FALSE(complete()->isVisible());
  // Replay restarts the level in the same game layer, so the count shows that the press got
  // through.
  EXPECT_EQ(game()->getRestartCount(), 1);
}

TEST_F(ScreensTest, ShareWithoutANetworkShowsTheMessageBoxInTheGamesOwnStyle) {
  write(trivialLevel(), 8);
  start(8);
  driver->step(270);
  tapItem(complete()->getMenu(), LevelCompleted::kShare);
  eng::Node* box = complete()->getChildByTag(PopupMessage::kTag);
  ASSERT_NE(box, nullptr) << "no network on the desktop: the box says so";
  // Its OK button closes it; the screen stays.
  eng::Menu* menu = nullptr;
  // The box is searched by type, as its menu is not reached through a tag here; the menu's first
  // child is the OK button.
  for (eng::Node* child : box->getChildren()) {
    if (auto* m = dynamic_cast<eng::Menu*>(child)) menu = m;
  }
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->getChildren().empty());
  tapNode(menu->getChildren().front());
  EXPECT_EQ(complete()->getChildByTag(PopupMessage::kTag), nullptr);
  EXPECT_TRUE(complete()->isVisible());
}

TEST_F(ScreensTest, NextAfterTheLastLevelOfAZoneOrATheme) {
  struct Case {
    int level;
    int zoneFinished;
    bool toZoneSelection;
  };
  for (const Case c : {Case{15, 1, false}, Case{30, 2, true}, Case{14, 0, false}}) {
    SCOPED_TRACE(c.level);
    write(trivialLevel(), c.level);
    write(trivialLevel(), c.level + 1);
    const int zoneSelections = zoneSelectionOpened;
    for (int zone = 1; zone <= 6; ++zone) results::writeBool("UnlockZone", zone, false);
    start(c.level);
    driver->step(270);
    ASSERT_TRUE(complete()->isVisible());
    tapItem(complete()->getMenu(), LevelCompleted::kNext);
    for (int zone = 1; zone <= 6; ++zone)
      EXPECT_EQ(results::readBool("UnlockZone", zone), zone == c.zoneFinished) << zone;
    EXPECT_EQ(zoneSelectionOpened - zoneSelections, c.toZoneSelection ? 1 : 0);
    EXPECT_EQ(state(), c.toZoneSelection ? STATE_ZONESCENE : STATE_GAMESCENE);
    EXPECT_EQ(HelloWorld::getLevel(), c.level + 1);
    driver->step(2);
  }
}

TEST_F(ScreensTest, LevelSelectionFromTheFailedScreenOpensTheLevelSelectionScreen) {
  write(pegLevel(true), 3);
  start(3);
  // Kept only to compare addresses later; it must not be dereferenced once the scene has changed.
  HelloWorld* lost = game();
  driver->runUntilRest(600);
  driver->swipe({538, 420}, {542, 250});
  driver->runUntilRest(900);
  driver->step(70);
  ASSERT_TRUE(failed()->isFellOffShown());
  tapItem(failed()->getFellOffMenu(), LevelFailed::kFellLevels);
  // The state changes with the tap, while the new scene is there only after the fade.
  EXPECT_EQ(state(), STATE_LEVELSCENE);
  driver->step(60);  // the half-second fade
  ASSERT_NE(game(), nullptr);
  EXPECT_NE(game(), lost) << "the level selection stand-in: the current level in a new scene";
  EXPECT_EQ(HelloWorld::getLevel(), 3);
}

// Here level selection cannot be built either (the fixture's stand-in is the game layer, which
// refuses level 13 too): the message box is shown over the level-complete screen, which stays.
TEST_F(ScreensTest, NextIntoALevelThatCannotBeReadKeepsThePlayerOnTheScreen) {
  pf::test::LogCapture logs;  // level 13 is missing
  write(trivialLevel(), 12);  // and no level 13
  start(12);
  driver->step(270);
  ASSERT_TRUE(complete()->isVisible());
  tapItem(complete()->getMenu(), LevelCompleted::kNext);
  EXPECT_TRUE(complete()->isVisible());
  EXPECT_EQ(state(), STATE_LEVELOVER);
  EXPECT_EQ(HelloWorld::getLevel(), 13) << "next still leads to the unlocked level";
  eng::Node* box = complete()->getChildByTag(PopupMessage::kTag);
  ASSERT_NE(dynamic_cast<PopupMessage*>(box), nullptr) << "the player is told why";
  // The box takes the presses until OK; then the screen does again: replay plays level 12.
  ASSERT_FALSE(box->getChildren().empty());
  eng::Menu* ok = nullptr;
  for (eng::Node* child : box->getChildren())
    if (auto* menu = dynamic_cast<eng::Menu*>(child)) ok = menu;
  ASSERT_NE(ok, nullptr);
  tapNode(ok->getChildren().front());
  EXPECT_EQ(complete()->getChildByTag(PopupMessage::kTag), nullptr);
  tapItem(complete()->getMenu(), LevelCompleted::kReplay);
  EXPECT_FALSE(complete()->isVisible());
  EXPECT_EQ(HelloWorld::getLevel(), 12);
  EXPECT_EQ(state(), STATE_GAMESCENE);
}

}  // namespace
}  // namespace screens_test
