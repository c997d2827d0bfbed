// The pause panel, the power-up panel and the shop on the real game layer: what they
// swallow, how the back key leaves them, and what a purchase or a skip costs.

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "services/MediaPlayer.h"
#include "services/PressFeedback.h"
#include "engine/director/Director.h"
#include "framework/ZVMenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "gameplay/InstructionLayer.h"
#include "tests/support/LogCapture.h"
#include "overlays/HintLayer.h"
#include "overlays/PauseLayer.h"
#include "overlays/PowerUpLayer.h"
#include "services/Prices.h"
#include "services/ScreenKit.h"
#include "tests/overlays/OverlayFixture.h"

namespace {

using ovtest::OverlayTest;

// The cast gives null when the game's pause layer is of another type, so a test that wants a plain
// failure there asserts on the result before using it.
PauseLayer* pauseOf(HelloWorld* game) {
  return dynamic_cast<PauseLayer*>(game->getPauseLayer());
}
PowerUpLayer* panel() {
  return dynamic_cast<PowerUpLayer*>(HelloWorld::inPlay().panel);
}
int stored(const char* key) {
  return eng::UserDefault::getInstance()->getIntegerForKey(key);
}
void store(const char* key, int value) {
  eng::UserDefault::getInstance()->setIntegerForKey(key, value);
}

// Presses an item without a touch. The callback is handed only the menu, so the selected index has
// to be set before the call for the right item to act.
void pressItem(PauseLayer* pause, int item) {
  pause->getMenu()->selectedIndex = item;
  pause->IngameMenuCallback(pause->getMenu());
}

// The same swipe is made twice, once paused and once resumed. The second one shows that the swipe
// does cut this board, without which the first check would prove nothing.
TEST_F(OverlayTest, WhilePausedASwipeCutsNothingAndAfterResumeItCuts) {
  start(pegLevel(), 2);
  driver->runUntilRest(300);
  ASSERT_EQ(dynamicTargets(), 1);
  driver->pressBack();
  ASSERT_EQ(state(), STATE_PAUSESCENE);
  PauseLayer* pause = pauseOf(game());
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->isVisible());
  EXPECT_EQ(pause->getTitle()->getString(), "Zone 1-2");
  // A title, styled as the settings' "SETTINGS" and every other screen title.
  const kit::TextStyle& title = kit::textStyle(kit::TextRole::Title);
  EXPECT_EQ(pause->getTitle()->getFntFile(), kit::font(title.font));
  EXPECT_EQ(pause->getTitle()->getColor(), title.colour);
  EXPECT_FLOAT_EQ(pause->getTitle()->getScale(), title.scale);

  // Thirty steps give a cut time to show if one were made. The cuts left must also still equal the
  // budget, so a swallowed swipe is not charged either.
  cutMiddle();
  driver->step(30);
  EXPECT_EQ(dynamicTargets(), 1) << "the paused board was cut";
  EXPECT_EQ(game()->getRemainingCuts(), game()->getCutBudget());

  pressItem(pause, PauseLayer::kResume);
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_FALSE(pause->isVisible());
  // The time stamp is the step the board advances by. Resuming has to put back the full frame
  // step, or the board would stay frozen behind a hidden panel.
  EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), HelloWorld::kFrameStep);
  cutMiddle();
  driver->step(2);
  EXPECT_EQ(dynamicTargets(), 2);
}

// Each row opens an overlay by its own route and then sends one back key. Pause and shop give the
// board back, while a running hint replay swallows the key and keeps the board's time at zero.
TEST_F(OverlayTest, TheBackKeyLeavesEachOverlayAsItsStateSays) {
  struct Case {
    const char* name;
    int level;
    // The fixture is passed in because the pause row needs its back key; the other rows go through
    // the free helpers and ignore it.
    std::function<void(OverlayTest&)> open;
    int openState;
    int afterBack;
    float stepAfter;
  };
  const Case cases[] = {
      {"pause", 2, [](OverlayTest& t) { t.back(); }, STATE_PAUSESCENE, STATE_GAMESCENE,
       HelloWorld::kFrameStep},
      {"hint replay running", 3,
       [](OverlayTest&) {
         // With one use in store the hint callback starts the replay. With none, as in the next
         // row, the same callback opens the shop.
         store("HintCount", 1);
         panel()->HintCallback(nullptr);
       },
       STATE_HINTLAYER, STATE_HINTLAYER, 0.0f},
      {"shop over the panel", 3,
       [](OverlayTest&) {
         store("HintCount", 0);
         panel()->HintCallback(nullptr);
       },
       STATE_HINTPOPUPLAYER, STATE_GAMESCENE, HelloWorld::kFrameStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver for each row, so that the overlay left open by one row, such as the replay that
    // ignored the back key, is not carried into the next.
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    driver->runUntilRest(300);
    // Level 3 introduces the hint: its panel opens a second into the level.
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    c.open(*this);
    ASSERT_EQ(state(), c.openState);
    driver->pressBack();
    // The state is read one step after the key, so an overlay has to be left at once and not at
    // the end of some animation.
    driver->step(1);
    EXPECT_EQ(state(), c.afterBack);
    EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), c.stepAfter);
    if (c.openState == STATE_HINTPOPUPLAYER) {
      EXPECT_FALSE(panel()->getShop()->isVisible());
    }
    if (c.openState == STATE_PAUSESCENE) {
      EXPECT_FALSE(pauseOf(game())->isVisible());
    }
  }
}

// The rows sit on both sides of each limit: 10000 coins buy the hint pack and 9999 do not, 1500
// buy the extra slices and 1499 do not. Coins alone are not enough either: 6000 cover the power
// cut pack at 5000, yet on level 5 nothing is taken, while on level 7 they leave 1000.
TEST_F(OverlayTest, APackIsBoughtOnlyWithEnoughCoinsOnItsLevelAndOnlyOnce) {
  struct Case {
    const char* name;
    pf::PowerUp type;
    int level, coins, presses;
    int wantCoins, wantAdded;
  };
  const Case cases[] = {
      {"hint pack with 10000 coins on level 3", pf::PowerUp::Hint, 3, 10000, 1, 0, 5},
      {"hint pack with 9999 coins", pf::PowerUp::Hint, 3, 9999, 1, 9999, 0},
      {"power cut pack with 6000 coins on level 5", pf::PowerUp::PowerCut, 5, 6000, 1, 6000, 0},
      {"power cut pack with 6000 coins on level 7", pf::PowerUp::PowerCut, 7, 6000, 1, 1000, 5},
      {"extra slice pack with 1500 coins on level 4", pf::PowerUp::ExtraCut, 4, 1500, 1, 0, 5},
      {"extra slice pack with 1499 coins", pf::PowerUp::ExtraCut, 4, 1499, 1, 1499, 0},
      {"two presses while the price flies", pf::PowerUp::ExtraCut, 4, 5000, 2, 3500, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    // Ninety steps let a level that introduces a power-up open its panel by itself first. The
    // scene state is then set back to the game, so every row reaches the shop from the same state.
    driver->step(90);
    const pf::PowerUpInfo* pack = &pf::powerUpOf(c.type);
    const int before = stored(pack->countKey);
    ZVInApp::getinstance()->setTotalCoinsEarned(c.coins);
    // Stars paid by an earlier win are not paid again by the purchase.
    ZVInApp::getinstance()->setTotalStarsEarned(2);
    // Having no hints is what makes the hint callback open the shop, whichever pack the row is
    // about.
    store("HintCount", 0);
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    panel()->HintCallback(nullptr);
    HintLayer* shop = panel()->getShop();
    ASSERT_TRUE(shop->isVisible());
    eng::Node* card = shop->getMenu()->getChildByTag(pack->shopItem);
    ASSERT_NE(card, nullptr);
    // Taken before the first press, since a refused press moves the card and the shake has to
    // bring it back to exactly this place.
    const eng::Vec2 rest = card->getPosition();
    // No step runs between the presses, so the second comes while the first price is still in
    // flight. From 5000 coins one pack leaves 3500; a second charge would leave 2000 and add ten
    // uses.
    for (int i = 0; i < c.presses; ++i) shop->buy(c.type);
    // Looked for before any step, because the shake is a running action and is gone once it has
    // ended.
    if (c.wantAdded == 0) {
      EXPECT_NE(card->getActionByTag(feedback::kShakeTag), nullptr) << "the card shakes";
    }
    // Forty steps outlast both the flight of the price, after which the coins and uses are
    // counted, and the shake of a refused card.
    driver->step(40);
    EXPECT_NEAR(card->getPosition().x, rest.x, 0.01f) << "a shake ends where it began";
    EXPECT_NEAR(card->getPosition().y, rest.y, 0.01f);
    EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), c.wantCoins);
    // What was bought is on disk: the store read back after closing it.
    eng::UserDefault::getInstance()->close();
    EXPECT_EQ(stored(pack->countKey) - before, c.wantAdded);
    if (c.wantAdded > 0) {
      EXPECT_EQ(stored("TotalCoinsEarned"), c.wantCoins);
    }
    if (c.wantAdded == 0) {
      // A press that cannot buy keeps the shop open and says why, at once.
      EXPECT_TRUE(shop->isVisible());
      // The line hangs on the running scene and not on the shop, so it is found there by its tag.
      auto* line = dynamic_cast<ZVLabelFont*>(
          eng::Director::getInstance()->getRunningScene()->getChildByTag(feedback::kLineTag));
      ASSERT_NE(line, nullptr);
      // The level lock is named ahead of a lack of coins. The power cut row on level 5 has coins
      // enough and must name the level; the 9999 and 1499 rows are on open levels and must name
      // the shortfall.
      const std::string want = c.level < pack->firstLevel
                                   ? "Opens at level " + std::to_string(pack->firstLevel)
                                   : feedback::shortfallLine(pack->packPrice, c.coins);
      EXPECT_EQ(line->getString(), want);
    }
    // The store outlives the row, so the count is put back for the next row to start from.
    store(pack->countKey, before);
  }
}

// The price is taken only together with the move: 299 coins stay 299 on level 5, 300 become 0 on
// level 6, and when level 6 cannot be read the 300 are kept and level 5 stays in play.
TEST_F(OverlayTest, SkippingTakes300CoinsOnlyWhenTheyAreThereAndTheNextLevelOpens) {
  pf::test::LogCapture logs;  // one case skips into a level that cannot be read
  struct Case {
    const char* name;
    int coins;
    bool nextExists;
    int wantCoins, wantLevel;
  };
  const Case cases[] = {
      {"299 coins", 299, true, 299, 5},
      {"300 coins", 300, true, 0, 6},
      {"300 coins, next level unreadable", 300, false, 300, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level folder is shared by the rows and the one before may have written level 6. Without
    // this removal the unreadable row would find a good level and skip into it.
    std::filesystem::remove_all(data.path() / "Test_Levels" / "Level6");
    if (c.nextExists) {
      std::string error;
      ASSERT_TRUE(pegLevel().write(data.path(), 6, &error)) << error;
    }
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), 5);
    driver->runUntilRest(300);
    ZVInApp::getinstance()->setTotalCoinsEarned(c.coins);
    driver->pressBack();
    ASSERT_EQ(state(), STATE_PAUSESCENE);
    pressItem(pauseOf(game()), PauseLayer::kSkip);
    // The skip is not done at the press. These steps cover the coin's flight and the change of
    // level before anything is compared.
    driver->step(120);
    EXPECT_EQ(ZVInApp::getinstance()->getTotalCoinsEarned(), c.wantCoins);
    EXPECT_EQ(HelloWorld::getLevel(), c.wantLevel);
    if (c.wantLevel == 6) {
      EXPECT_EQ(state(), STATE_GAMESCENE);
      EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("IsUnlockedLevels6"));
    }
  }
}

// The price in the free middle of the 250 x 96 skip button is a label of the price charged.
TEST_F(OverlayTest, TheSkipButtonShowsThePriceItCharges) {
  start(pegLevel(), 5);
  PauseLayer* pause = pauseOf(game());
  eng::Node* skip = pause->getMenu()->getChildByTag(PauseLayer::kSkip);
  ASSERT_NE(skip, nullptr);
  // A position is given in the parent's space, so the parent, here the menu, converts it. The
  // search below does the same with each label's own parent, which makes the two points
  // comparable.
  const eng::Vec2 centre = pause->getMenu()->convertToWorldSpace(skip->getPosition());
  int shown = 0;
  // Anywhere on the overlay: the price rides on the panel's holder.
  std::function<void(eng::Node*)> look = [&](eng::Node* node) {
    for (eng::Node* child : node->getChildren()) {
      look(child);
      auto* label = dynamic_cast<ZVLabelFont*>(child);
      if (label == nullptr) continue;
      const eng::Vec2 at = node->convertToWorldSpace(label->getPosition());
      // The window reaches 60 to each side and 20 up and down from the centre, well inside the
      // button's half size of 125 by 48, so a price elsewhere on the panel is not counted.
      if (std::abs(at.x - centre.x) < 60.0f && std::abs(at.y - centre.y) < 20.0f &&
          label->getString() == std::to_string(pf::prices::kSkipLevel))
        ++shown;
    }
  };
  look(pause);
  // Exactly one: none means the label is missing or shows another price, and two means it was
  // drawn twice.
  EXPECT_EQ(shown, 1);
}

TEST_F(OverlayTest, ThePausePanelReportsTheHighestLevelWhenShownAndWhenHidden) {
  start(pegLevel(), 2);
  std::vector<int> reports;
  gameLayerParts().reportHighestUnlockedLevel = [&](int level) { reports.push_back(level); };
  // Level 9 is unlocked while level 2 is played, so a report of the current level would fail. The
  // flag is set before the pause because showing the panel already reports.
  eng::UserDefault::getInstance()->setBoolForKey("IsUnlockedLevels9", true);
  const int highest = 9;
  driver->pressBack();
  ASSERT_EQ(state(), STATE_PAUSESCENE);
  ASSERT_EQ(reports, std::vector<int>{highest}) << "showing reports";
  pressItem(pauseOf(game()), PauseLayer::kResume);
  EXPECT_EQ(state(), STATE_GAMESCENE);
  EXPECT_EQ(reports, (std::vector<int>{highest, highest})) << "hiding reports too";
}

// Music is switched on first so that the start is known. Two presses go off and on again and must
// end as they began.
TEST_F(OverlayTest, TheMusicSwitchToggledTwiceLeavesMusicAsItWas) {
  start(pegLevel(), 2);
  MediaPlayer::setMusicEnabled(true);
  driver->pressBack();
  PauseLayer* pause = pauseOf(game());
  pressItem(pause, PauseLayer::kMusic);
  pressItem(pause, PauseLayer::kMusic);
  pressItem(pause, PauseLayer::kResume);
  EXPECT_TRUE(MediaPlayer::isMusicEnabled());
  // A single press must leave the music off. Without this half a switch that does nothing would
  // pass the test.
  driver->pressBack();
  pressItem(pause, PauseLayer::kMusic);
  pressItem(pause, PauseLayer::kResume);
  EXPECT_FALSE(MediaPlayer::isMusicEnabled());
}

// The title comes from a static function, so no game is started. A zone holds 30 levels and both
// numbers count from one: 31 gives 30 / 30 + 1 = 2 and 30 % 30 + 1 = 1, while 60 is still the last
// of zone 2 and not the start of zone 3.
TEST(PauseTitle, NamesTheThemeAndTheLevelWithinIt) {
  EXPECT_EQ(PauseLayer::titleFor(12), "Zone 1-12");
  EXPECT_EQ(PauseLayer::titleFor(31), "Zone 2-1");
  EXPECT_EQ(PauseLayer::titleFor(37), "Zone 2-7");
  EXPECT_EQ(PauseLayer::titleFor(60), "Zone 2-30");
}

TEST_F(OverlayTest, TheInstructionLayerIntroducesItsPlatformAgainOnEveryStartAndIsClearedByATouch) {
  struct Case {
    int level;
    bool shown;
  };
  for (const Case c : {Case{46, true}, Case{31, true}, Case{45, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    auto* layer = dynamic_cast<InstructionLayer*>(game()->getInstructionLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->isVisible(), c.shown);
    EXPECT_EQ(layer->getAnimationNode() != nullptr, c.shown) << "the platform's scene plays";
    if (!c.shown) continue;
    // A tap on the board, not on a button, is enough. It must hide the layer and also remove its
    // children, so that nothing of the scene goes on running unseen.
    driver->tap({600, 900});
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Having been seen once does not count: a restart of the same level has to build the
    // introduction anew, including its animation node.
    game()->RestartGame();
    EXPECT_TRUE(layer->isVisible());
    ASSERT_NE(layer->getAnimationNode(), nullptr);
    driver->step(30);
    // The scene is running on its node.
    EXPECT_GT(layer->getAnimationNode()->getChildrenCount(), 0u);
  }
}

// Each theme's card is its own picture: the garden's sign on levels 31-60, the workshop's
// slip on 61-90, and so is the box in its scene.
TEST_F(OverlayTest, TheInstructionCardAndItsSceneAreInTheLevelsThemeArt) {
  // Walks the tree with a stack of its own and gathers each texture once, so a count on the result
  // is 0 or 1 however many sprites share a picture.
  auto texturesUnder = [](eng::Node* node) {
    std::set<const eng::Texture2D*> found;
    std::vector<eng::Node*> todo{node};
    while (!todo.empty()) {
      eng::Node* n = todo.back();
      todo.pop_back();
      if (auto* sprite = dynamic_cast<eng::Sprite*>(n); sprite != nullptr && sprite->getTexture() != nullptr)
        found.insert(sprite->getTexture());
      for (eng::Node* child : n->getChildren()) todo.push_back(child);
    }
    return found;
  };
  // Pictures are compared by address. This works because the cache hands out one texture for a
  // path, the same one that the layer's sprites hold.
  auto picture = [](const std::string& file) -> const eng::Texture2D* {
    return eng::TextureCache::getInstance()->addImage(
        eng::FileUtils::getInstance()->fullPathForFilename(file));
  };
  struct Case {
    int level;
    const char* card;
    const char* box;
  };
  for (const Case c : {Case{31, "Clip4", "Clip4"}, Case{46, "Clip4", "Clip4"}, Case{61, "Clip5", "Clip8"},
                       Case{76, "Clip5", "Clip8"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    driver->step(20);
    auto* layer = dynamic_cast<InstructionLayer*>(game()->getInstructionLayer());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getCardNode(), nullptr);
    const auto card = texturesUnder(layer->getCardNode());
    EXPECT_EQ(card.count(picture(std::string("Menu_HD/Clips/ClipFolder41/") + c.card + ".png")), 1u);
    // The right card alone would not be proof, since theme one's could still lie beneath it; its
    // picture must be absent from the whole tree.
    EXPECT_EQ(card.count(picture("Menu_HD/Clips/ClipFolder41/Clip1.png")), 0u) << "theme one's card";
    ASSERT_NE(layer->getAnimationNode(), nullptr);
    const auto scene = texturesUnder(layer->getAnimationNode());
    EXPECT_EQ(scene.count(picture(std::string("animated_tutorial/Clips/ClipFolder1/") + c.box + ".png")), 1u);
  }
}

// A press has three outcomes: it spends a use, opens the shop, or does nothing. Below its first
// level a power-up opens the shop even with uses left, and the uses are kept.
TEST_F(OverlayTest, APowerUpButtonSpendsAUseOnlyWhereItIsAvailable) {
  struct Case {
    const char* name;
    pf::PowerUp type;
    int level, count, remainingCuts;
    int wantCount;
    bool wantShop;
  };
  const Case cases[] = {
      {"hint on level 2 with uses left opens the shop", pf::PowerUp::Hint, 2, 3, 3, 3, true},
      {"hint on level 3 spends one", pf::PowerUp::Hint, 3, 3, 3, 2, false},
      {"hint with none left opens the shop", pf::PowerUp::Hint, 3, 0, 3, 0, true},
      {"extra cut with 6 cuts left does nothing", pf::PowerUp::ExtraCut, 4, 2, 6, 2, false},
      {"extra cut with 5 cuts left spends one", pf::PowerUp::ExtraCut, 4, 2, 5, 1, false},
      {"extra cut on level 3 opens the shop", pf::PowerUp::ExtraCut, 3, 2, 3, 2, true},
      {"power cut on level 6 opens the shop", pf::PowerUp::PowerCut, 6, 2, 3, 2, true},
      {"power cut on level 7 spends one", pf::PowerUp::PowerCut, 7, 2, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    driver->step(90);
    GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
    const pf::PowerUpInfo* info = &pf::powerUpOf(c.type);
    store(info->countKey, c.count);
    // The number of cuts left is held both by the layer and by the state in play. Both are set, so
    // that a callback sees the row's number whichever it reads.
    game()->setRemainingCuts(c.remainingCuts);
    HelloWorld::inPlay().remainingCuts = c.remainingCuts;
    PowerUpLayer* p = panel();
    if (c.type == pf::PowerUp::Hint) p->HintCallback(nullptr);
    if (c.type == pf::PowerUp::ExtraCut) p->ExtraCutCallback(nullptr);
    if (c.type == pf::PowerUp::PowerCut) p->PowerCutCallback(nullptr);
    EXPECT_EQ(stored(info->countKey), c.wantCount);
    EXPECT_EQ(p->getShop()->isVisible(), c.wantShop);
    if (c.wantShop) {
      EXPECT_EQ(state(), STATE_HINTPOPUPLAYER);
      EXPECT_FLOAT_EQ(HelloWorld::getTimeStamp(), 0.0f) << "the board is frozen under the shop";
    }
    const bool spent = c.wantCount < c.count;
    if (spent && c.type == pf::PowerUp::ExtraCut) {
      // The row with 5 cuts left ends at 6, the very number at which the row before it refuses to
      // spend.
      EXPECT_EQ(game()->getRemainingCuts(), c.remainingCuts + 1);
    }
    if (spent && c.type == pf::PowerUp::PowerCut) {
      EXPECT_TRUE(game()->isPowerCutArmed());
    }
    if (spent && c.type == pf::PowerUp::Hint) {
      EXPECT_EQ(state(), STATE_HINTLAYER);
    }
    if (spent) {
      EXPECT_EQ(p->getCountLabel(c.type)->getString(), std::to_string(c.wantCount));
    }
  }
}

// The press is a real tap at the button's place and not a direct call, because what is tested is
// that a disabled button still answers.
TEST_F(OverlayTest, ALockedPowerUpShakesAndNamesItsLevelAndSpendsNothing) {
  start(pegLevel(), 2);
  driver->step(90);
  // With three hints in store only the level can be the reason for the refusal, and a use spent by
  // mistake would show as 2.
  store("HintCount", 3);
  driver->tap({58, 58});  // the power button opens the panel
  driver->step(60);
  PowerUpLayer* p = panel();
  ASSERT_TRUE(p->isVisible());
  ZVMenuItemSprite* hint = p->getButton(pf::PowerUp::Hint);
  ASSERT_NE(hint, nullptr);
  ASSERT_FALSE(hint->isEnabled()) << "the Hint is locked below level 3";
  const eng::Vec2 rest = hint->getPosition();
  // Half the content size is the middle in the button's own space, so here the button itself
  // converts the point, not its parent.
  const eng::Vec2 middle =
      hint->convertToWorldSpace({hint->getContentSize().width / 2, hint->getContentSize().height / 2});
  driver->tap(middle);
  EXPECT_NE(hint->getActionByTag(feedback::kShakeTag), nullptr) << "the press is answered at once";
  auto* line = dynamic_cast<ZVLabelFont*>(
      eng::Director::getInstance()->getRunningScene()->getChildByTag(feedback::kLineTag));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getString(), "Opens at level 3");
  EXPECT_EQ(stored("HintCount"), 3);
  EXPECT_FALSE(p->getShop()->isVisible());
  driver->step(110);
  EXPECT_NEAR(hint->getPosition().x, rest.x, 0.01f);
  EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getChildByTag(feedback::kLineTag), nullptr)
      << "the line goes by itself";
}

// Both conditions are needed: level 7 with the power cut unused introduces it, level 7 after a use
// does not, and level 8 does not even when it was never used.
TEST_F(OverlayTest, APowerUpIsIntroducedOnItsLevelUntilItHasBeenUsed) {
  struct Case {
    int level;
    bool used;
    bool introduced;
  };
  for (const Case c : {Case{7, false, true}, Case{7, true, false}, Case{8, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.used ? ", used before" : ""));
    // Set before the start, because the level decides on the introduction while it starts: the
    // check below reads the answer before any step is run.
    eng::UserDefault::getInstance()->setBoolForKey("IS_FREE_POWERCUT_POWER_CONSUMED", c.used);
    driver = std::make_unique<pf::sim::GameDriver>();
    start(pegLevel(), c.level);
    EXPECT_EQ(panel()->isIntroductionShown(pf::PowerUp::PowerCut), c.introduced);
    driver->step(90);
    EXPECT_EQ(panel()->isVisible(), c.introduced) << "the introduction opens the panel";
    EXPECT_TRUE(game()->isTouchEnabled()) << "the board answers again once the panel is out";
  }
}

TEST_F(OverlayTest, AnIntroductionWaitsForTheEndOfAPauseToOpenThePanel) {
  start(pegLevel(), 3);
  back();
  ASSERT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  // Longer than the 90 steps after which an introduced panel is open in the test above, so a panel
  // that ignored the pause would be caught here.
  driver->step(120);
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_PAUSESCENE);
  EXPECT_FALSE(HelloWorld::inPlay().panel->isVisible());
  // The second back key resumes. The introduction must have been put off and not dropped, so the
  // panel opens within the next 60 steps.
  back();
  driver->step(60);
  EXPECT_TRUE(HelloWorld::inPlay().panel->isVisible());
  EXPECT_EQ(GameEngine::getinstance()->getCurrentScene(), STATE_HINTPOPUPLAYER);
}

}  // namespace
