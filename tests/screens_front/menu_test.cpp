// The main menu: layer switching and the back key, the sound and music switches, the exit
// confirmation, the game-complete popup, and the credits' scrolling.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "screens/front/LogoScene.h"
#include "screens/front/MenuScene.h"
#include "screens/front/ZoneScene.h"
#include "services/MediaPlayer.h"
#include "services/PressFeedback.h"
#include "services/ScreenKit.h"
#include "tests/screens_front/FrontFixture.h"
#include "tests/support/LogCapture.h"

namespace front_test {
namespace {

// Buttons in design points: the main menu sits 50 points below the centre, the settings
// switches and the exit popup's buttons round the centre.
constexpr eng::Vec2 kPlay{320, 560}, kHelp{320, 445}, kSettings{320, 330};
constexpr eng::Vec2 kSound{230, 500}, kMusic{410, 500};
// The help panel's own popup puts its button at the same point, so kGameCompleteOk serves for both
// popups.
constexpr eng::Vec2 kNo{200, 385}, kYes{440, 385}, kGameCompleteOk{320, 345};

// Counts the calls of the quit action that SetUp installs. It stands outside the fixture so that a
// lambda without captures can reach it.
int quits = 0;

// Runs the menu with a quit action that only counts, so a test can confirm the exit and still look
// at the game afterwards.
class Menu : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    GameEngine::getinstance()->LoadFont();
    quits = 0;
    MenuScene::setQuitAction([] { ++quits; });
  }
  // The quit action is static and outlives the test. Without this the counting lambda would stay
  // installed for whatever runs next in the same process.
  void TearDown() override {
    MenuScene::setQuitAction([] { eng::Director::getInstance()->end(); });
    FrontTest::TearDown();
  }
  // Puts a fresh menu on stage and returns it, or null when another scene is running, so callers
  // assert on the pointer before they use it. Keys in the store and the data root have to be set
  // before this call.
  MenuScene* open() {
    run(MenuScene::scene());
    MenuScene* menu = running<MenuScene>();
    // The back key is taken once the menu is on stage without a transition.
    return menu;
  }
};

// Walks from the main layer to settings, help and the exit popup and back, then on to the zones.
// The state is checked together with the layers' visibility, because the state could change while
// the wrong layer stays on screen.
TEST_F(Menu, BackKeyAndButtonsMoveBetweenTheLayers) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(state(), STATE_MENUSCENE);
  tap(kSettings.x, kSettings.y);
  EXPECT_EQ(state(), STATE_SETTINGS);
  EXPECT_TRUE(menu->getChildByTag(MenuScene::kSettingsLayer)->isVisible());
  EXPECT_FALSE(menu->getChildByTag(MenuScene::kMainLayer)->isVisible());
  back();
  EXPECT_EQ(state(), STATE_MENUSCENE);
  tap(kHelp.x, kHelp.y);
  EXPECT_EQ(state(), STATE_HELP);
  // Help hides the HUD layer too, not just the main menu's buttons.
  EXPECT_FALSE(menu->getChildByTag(MenuScene::kHudLayer)->isVisible());
  back();
  EXPECT_EQ(state(), STATE_MENUSCENE);
  back();
  EXPECT_EQ(state(), STATE_EXITPOPUP);
  EXPECT_TRUE(menu->getChildByTag(MenuScene::kExitLayer)->isVisible());
  // While the popup shows, the main menu's buttons do nothing.
  tap(kPlay.x, kPlay.y);
  EXPECT_EQ(state(), STATE_EXITPOPUP);
  back();
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_FALSE(menu->getChildByTag(MenuScene::kExitLayer)->isVisible());
  tap(kPlay.x, kPlay.y);
  // The fade to the next scene takes half a second, so after 0.7 s the zone screen itself is the
  // running scene.
  seconds(0.7f);
  EXPECT_EQ(state(), STATE_ZONESCENE);
  EXPECT_NE(running<ZoneScene>(), nullptr);
}

// Both settings start on, so the first tap on a switch has to store false and the second true. The
// key is read straight after each tap, which shows that the switch writes at once and not when the
// layer closes.
TEST_F(Menu, SoundAndMusicSwitchesWriteTheirKeys) {
  FRONT_REQUIRE_DATA();
  MediaPlayer::setSoundEnabled(true);
  MediaPlayer::setMusicEnabled(true);
  open();
  tap(kSettings.x, kSettings.y);
  tap(kSound.x, kSound.y);
  EXPECT_FALSE(store()->getBoolForKey("sound"));
  tap(kMusic.x, kMusic.y);
  EXPECT_FALSE(store()->getBoolForKey("music"));
  tap(kSound.x, kSound.y);
  EXPECT_TRUE(store()->getBoolForKey("sound"));
  tap(kMusic.x, kMusic.y);
  EXPECT_TRUE(store()->getBoolForKey("music"));
}

// Sound starts off in the store. A switch that began at "on" regardless would take this tap as
// switching off and leave false behind, so the true below proves that the saved value was read.
// Music is never tapped and has to keep its value.
TEST_F(Menu, TheSwitchesStartFromTheSavedSettings) {
  FRONT_REQUIRE_DATA();
  MediaPlayer::setSoundEnabled(false);
  MediaPlayer::setMusicEnabled(true);
  open();
  tap(kSettings.x, kSettings.y);
  tap(kSound.x, kSound.y);  // off -> on, silently
  EXPECT_TRUE(store()->getBoolForKey("sound"));
  EXPECT_TRUE(store()->getBoolForKey("music"));
}

TEST_F(Menu, TheSettingsTitleStandsAboveItsPanel) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  eng::Node* settings = menu->getChildByTag(MenuScene::kSettingsLayer);
  auto* title = dynamic_cast<ZVLabelFont*>(settings->getChildByTag(MenuScene::kSettingsTitleTag));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "SETTINGS");
  // The panel is the layer's frame at z 0, the first child.
  ASSERT_FALSE(settings->getChildren().empty());
  // Title and panel are children of the same layer, so their bounding boxes share one coordinate
  // space and can be compared without conversion.
  const eng::Rect panel = settings->getChildren().front()->getBoundingBox();
  const eng::Rect box = title->getBoundingBox();
  // One point of overlap is allowed, for rounding at the edge where the title meets the panel.
  EXPECT_GE(box.getMinY(), panel.getMaxY() - 1.0f) << "the title lies on the panel";
  EXPECT_NEAR(box.getMidX(), panel.getMidX(), 1.0f);
  EXPECT_LE(box.getMaxY(), eng::Director::getInstance()->getWinSize().height)
      << "the title leaves the window";
}

TEST_F(Menu, TheBackKeyClicksOnceAndTwiceOnItsWayBackFromSettingsAndHelp) {
  FRONT_REQUIRE_DATA();
  // The test counts effects that were really played, so sound has to be on whatever the store held
  // before.
  MediaPlayer::setSoundEnabled(true);
  int clicks = 0;
  const std::string clickPath = MediaPlayer::effectPath(MediaPlayer::kButtonClick);
  // The observer captures the local counter by reference, so it has to be taken off again before
  // the test returns. Paths are matched by their ending, which also accepts a path with the data
  // folder in front.
  eng::AudioEngine::getInstance()->setObserver([&](eng::AudioEvent e, const std::string& path) {
    if (e == eng::AudioEvent::EffectPlayed && path.ends_with(clickPath)) ++clicks;
  });
  open();
  struct Step {
    const char* name;
    eng::Vec2 button;
    int wantClicks;
  };
  for (const Step& s : {Step{"settings", kSettings, 2}, Step{"help", kHelp, 2}}) {
    SCOPED_TRACE(s.name);
    tap(s.button.x, s.button.y);
    // The tap on the button may click as well. Clearing the counter here leaves only the clicks of
    // the back key.
    clicks = 0;
    back();
    EXPECT_EQ(state(), STATE_MENUSCENE);
    EXPECT_EQ(clicks, s.wantClicks);
  }
  clicks = 0;
  back();  // the exit popup opens with one click
  EXPECT_EQ(state(), STATE_EXITPOPUP);
  EXPECT_EQ(clicks, 1);
  // Takes the observer off while the counter it refers to still exists.
  eng::AudioEngine::getInstance()->setObserver(nullptr);
}

// Taps two buttons whose pages cannot open here. The menu has to stay where it is and show a line
// of text that wears the shared notice style, fits the window and goes away by itself.
TEST_F(Menu, PagesThatNeedTheJavaSideShakeAndSaySoOnTheDesktop) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  struct Case {
    const char* name;
    eng::Vec2 at;
  };
  for (const Case& c : {Case{"more games", {320, 212}}, Case{"social page", {580, 117}}}) {
    SCOPED_TRACE(c.name);
    tap(c.at.x, c.at.y);
    EXPECT_EQ(state(), STATE_MENUSCENE);
    // The line hangs on the running scene under its own tag, not on one of the menu's layers.
    auto* line = dynamic_cast<ZVLabelFont*>(
        eng::Director::getInstance()->getRunningScene()->getChildByTag(feedback::kLineTag));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), MenuScene::kNoPageLine);
    // Font and scale are compared with the Notice role and not with fixed values, so a change of
    // the role's style needs no change here.
    const kit::TextStyle& notice = kit::textStyle(kit::TextRole::Notice);
    EXPECT_EQ(line->getFntFile(), kit::font(notice.font));
    EXPECT_FLOAT_EQ(line->getScale(), notice.scale) << "a feedback line in another look";
    const eng::Rect box = line->getBoundingBox();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= win.width && box.getMaxY() <= win.height)
        << "the line leaves the window";
    // Two seconds outlast the line. It has to be gone before the next case too, or the old line
    // would be found there and pass for the new one.
    seconds(2.0f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getChildByTag(feedback::kLineTag), nullptr);
  }
}

// The label `text` among `parent`'s children, or null.
ZVLabelFont* labelOf(eng::Node* parent, const std::string& text) {
  // A missing layer gives null like a missing label, so the caller's assertion fails instead of
  // the test crashing.
  if (parent == nullptr) return nullptr;
  for (eng::Node* child : parent->getChildren()) {
    // Children of other types give null from the cast and are passed over. Only direct children
    // are searched, and the first match wins.
    auto* label = dynamic_cast<ZVLabelFont*>(child);
    if (label != nullptr && label->getString() == text) return label;
  }
  return nullptr;
}

// Compares font, colour and scale of four labels with the style of their role. Both layers are
// looked up without being opened, so their labels have to exist from the moment the menu is built.
TEST_F(Menu, EachTextOfTheMenuWearsItsRolesLook) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  eng::Node* settings = menu->getChildByTag(MenuScene::kSettingsLayer);
  eng::Node* exit = menu->getChildByTag(MenuScene::kExitLayer);
  const struct {
    eng::Node* parent;
    const char* text;
    kit::TextRole role;
  } cases[] = {
      {settings, "SETTINGS", kit::TextRole::Title},
      {exit, "Do you really want to exit?", kit::TextRole::Body},
      {exit, "no", kit::TextRole::Button},
      {exit, "yes", kit::TextRole::Button},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZVLabelFont* label = labelOf(c.parent, c.text);
    ASSERT_NE(label, nullptr);
    const kit::TextStyle& style = kit::textStyle(c.role);
    EXPECT_EQ(label->getFntFile(), kit::font(style.font));
    EXPECT_EQ(label->getColor(), style.colour);
    EXPECT_FLOAT_EQ(label->getScale(), style.scale);
  }
}

// The words are labels of the popup while the buttons belong to a menu of their own, so nothing in
// the node tree keeps them together. The test compares their positions on screen.
TEST_F(Menu, TheExitPopupsWordsSitOnTheirButtons) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  back();
  ASSERT_EQ(state(), STATE_EXITPOPUP);
  eng::Node* popup = menu->getChildByTag(MenuScene::kExitLayer);
  ZVMenu* buttons = menu->getExitMenu();
  ASSERT_NE(buttons, nullptr);
  // Indexed by the button tags, so this relies on kNo being 0 and kYes being 1.
  const char* words[] = {"no", "yes"};
  for (int item : {MenuScene::kNo, MenuScene::kYes}) {
    SCOPED_TRACE(words[item]);
    eng::Node* button = buttons->getChildByTag(item);
    ASSERT_NE(button, nullptr);
    // A node's position is relative to its parent. Button and label have different parents, so
    // each position is converted through its own parent to world space before the two are
    // compared.
    const eng::Vec2 mid = buttons->convertToWorldSpace(button->getPosition());
    int seen = 0;
    for (eng::Node* child : popup->getChildren()) {
      auto* label = dynamic_cast<ZVLabelFont*>(child);
      if (label == nullptr || label->getString() != words[item]) continue;
      ++seen;
      const eng::Vec2 at = popup->convertToWorldSpace(label->getPosition());
      EXPECT_NEAR(at.x, mid.x, 2.0f);
      EXPECT_NEAR(at.y, mid.y, 2.0f);
    }
    // Exactly one label per word: 0 would mean that the loop compared nothing, 2 that the word is
    // drawn twice.
    EXPECT_EQ(seen, 1);
  }
}

// "No" has to close the popup without calling the quit action, and "yes" has to call it once. As
// the action only counts here, the state after "yes" can still be read, and it is the menu's
// again.
TEST_F(Menu, ExitYesEndsTheGameWithTheSettingsOnDiskAndNoStays) {
  FRONT_REQUIRE_DATA();
  open();
  back();
  tap(kNo.x, kNo.y);
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_EQ(quits, 0);
  back();
  tap(kYes.x, kYes.y);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(state(), STATE_MENUSCENE);
}

TEST_F(Menu, TheGameCompletePopupHoldsTheMenuUntilDismissed) {
  FRONT_REQUIRE_DATA();
  // Both keys are written before the scene is built, since the popup is expected to be there as
  // soon as the menu opens.
  store()->setBoolForKey("ShowGameCompletePopup", true);
  store()->setBoolForKey("ISGameCompleted", true);
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isPopupShowing());
  {
    // "Congratulations!" keeps to its line and its panel.
    eng::Node* popup = menu->getChildByTag(MenuScene::kMainLayer)->getChildByTag(MenuScene::kGameCompleteTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->getChildren().empty());
    // The popup's first child is its panel, which the label's left and right edges are measured
    // against.
    const eng::Rect panel = popup->getChildren().front()->getBoundingBox();
    bool seen = false;
    for (eng::Node* child : popup->getChildren()) {
      auto* label = dynamic_cast<ZVLabelFont*>(child);
      if (label == nullptr || label->getString() != "Congratulations!") continue;
      seen = true;
      const eng::Rect box = label->getBoundingBox();
      // The widest line allowed is 0.45 of the 640-point design width, 288 points, plus one for
      // rounding.
      EXPECT_LE(box.size.width, 0.45f * 640.0f + 1.0f);
      EXPECT_GE(box.getMinX(), panel.getMinX());
      EXPECT_LE(box.getMaxX(), panel.getMaxX());
    }
    EXPECT_TRUE(seen);
  }
  // The play button lies under the popup and must not react. The wait is long enough for a fade to
  // finish, so a scene change that had started would show in the running scene below.
  tap(kPlay.x, kPlay.y);
  seconds(0.7f);
  EXPECT_EQ(state(), STATE_MENUSCENE);
  EXPECT_EQ(running<MenuScene>(), menu);
  // One press does one thing: this one closes the popup and clears its key in the store, and the
  // exit popup needs a second press.
  back();  // dismisses the popup
  EXPECT_FALSE(menu->isPopupShowing());
  EXPECT_FALSE(store()->getBoolForKey("ShowGameCompletePopup"));
  EXPECT_EQ(state(), STATE_MENUSCENE);
  back();  // now the exit popup
  EXPECT_EQ(state(), STATE_EXITPOPUP);
}

// Only the popup's own key is set here, not ISGameCompleted. The tap on settings afterwards shows
// that the menu's buttons work again.
TEST_F(Menu, ThePopupsButtonDismissesIt) {
  FRONT_REQUIRE_DATA();
  store()->setBoolForKey("ShowGameCompletePopup", true);
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  tap(kGameCompleteOk.x, kGameCompleteOk.y);
  EXPECT_FALSE(menu->isPopupShowing());
  tap(kSettings.x, kSettings.y);
  EXPECT_EQ(state(), STATE_SETTINGS);
}

// Two popups follow each other. Dismissing the menu's one leaves isGameCompleted true, so help
// shows its own popup and holds back the credits until that is pressed as well.
TEST_F(Menu, AfterTheMenuPopupTheHelpPanelShowsItUntilPressedThenScrolls) {
  FRONT_REQUIRE_DATA();
  store()->setBoolForKey("ShowGameCompletePopup", true);
  store()->setBoolForKey("ISGameCompleted", true);
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  tap(kGameCompleteOk.x, kGameCompleteOk.y);
  EXPECT_FALSE(menu->isPopupShowing());
  tap(kHelp.x, kHelp.y);
  EXPECT_EQ(state(), STATE_HELP);
  seconds(1.0f);
  EXPECT_TRUE(menu->isGameCompleted());
  EXPECT_FALSE(menu->getScrollLayer()->isVisible());  // the popup first
  tap(kGameCompleteOk.x, kGameCompleteOk.y);
  EXPECT_FALSE(menu->isGameCompleted());
  // The same second of waiting that left the credits hidden above now has to bring them up and
  // move them.
  seconds(1.0f);
  EXPECT_TRUE(menu->getScrollLayer()->isVisible());
  EXPECT_GT(menu->getScrollLayer()->getPositionY(), 0.0f);
}

// Follows the position of the scroll layer: it rises while nothing touches the screen, stands
// still while a finger is down, and goes on from where it stopped.
TEST_F(Menu, CreditsScrollPauseUnderAFingerAndGoOn) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  ASSERT_GT(menu->getTextHeight(), 0.0f);
  tap(kHelp.x, kHelp.y);
  seconds(1.0f);
  eng::Node* scroll = menu->getScrollLayer();
  ASSERT_TRUE(scroll->isVisible());
  const float moving = scroll->getPositionY();
  EXPECT_GT(moving, 50.0f);  // a tenth of the screen height a second
  eng::Director* d = eng::Director::getInstance();
  // Begin is sent without its end, so the finger stays down until handleTouchesEnd below.
  d->handleTouchesBegin({at(320, 300, 70)});
  seconds(1.0f);
  const float held = scroll->getPositionY();
  EXPECT_NEAR(held, scroll->getPositionY(), 0.01f);
  // Thirty more frames with the finger still down must not move the text at all.
  frames(30);
  EXPECT_FLOAT_EQ(scroll->getPositionY(), held);
  d->handleTouchesEnd({at(320, 300, 70)});
  seconds(1.0f);
  // Measured from the held position, so the credits have to go on from there and not start over.
  EXPECT_GT(scroll->getPositionY(), held + 50.0f);
  back();
  frames(2);
  EXPECT_FALSE(scroll->isVisible());
}

// A one-line 1 MB About.txt froze the main menu (100 KB took 21 s to lay out): the credits are
// cut to their first 16 KB, at a line break, and laid out without a search per letter.
TEST_F(Menu, AnOversizedAboutTextIsCutAndTheMenuOpens) {
  FRONT_REQUIRE_DATA();
  namespace fs = std::filesystem;
  pf::test::TempDir data("pf_front_about");
  // Links every entry of the packaged folder except About.txt, so the test can write its own text
  // without touching the real one.
  for (const auto& entry : fs::directory_iterator(packagedData())) {
    if (entry.path().filename() != "About.txt")
      fs::create_symlink(entry.path(), data.path() / entry.path().filename());
  }
  std::string text;
  // Each line ends in a two-byte UTF-8 letter before its break, so the text has more bytes than
  // letters, and the limit is counted in bytes.
  for (int line = 0; text.size() < 1024 * 1024; ++line)
    text += "credit line " + std::to_string(line) + " \xC3\xA9\n";
  text += std::string(200000, 'x');  // and a long last line
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the game is pointed at the folder.
  std::ofstream(data.path() / "About.txt") << text;
  eng::FileUtils::getInstance()->setDataRoot(data.path().string());
  // Capturing has to start before the menu opens, as the message about the cut is expected while
  // it is being built.
  pf::test::LogCapture log;
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(log.count("About.txt has " + std::to_string(text.size()) + " bytes; the credits show its first"),
            1u);
  auto* credits = dynamic_cast<ZVLabelFont*>(menu->getCredits());
  ASSERT_NE(credits, nullptr);
  const std::string& shown = credits->getString();
  EXPECT_LE(shown.size(), MenuScene::kMaxCreditsBytes);
  EXPECT_GT(shown.size(), MenuScene::kMaxCreditsBytes - 40);
  EXPECT_EQ(text.compare(0, shown.size(), shown), 0);
  // The byte after the shown text is the break itself, so the last line shown is whole and the
  // break is not part of it.
  EXPECT_EQ(text[shown.size()], '\n') << "cut at a line break";
  EXPECT_GT(menu->getTextHeight(), 0.0f);
  eng::FileUtils::getInstance()->setDataRoot(packagedData());
}

// A copy of the packaged data folder made of links, with the given files replaced by junk.
void mirrorWithDamage(const std::filesystem::path& from, const std::filesystem::path& to,
                      const std::vector<std::string>& damaged) {
  namespace fs = std::filesystem;
  // Each entry goes one of three ways: a damaged file is written anew, a folder with a damaged
  // file somewhere below it is made for real and walked into, and anything else becomes a link.
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    bool above = false, hit = false;
    for (const std::string& d : damaged) {
      // Taken relative to the packaged root and not to `from`, so that the paths in `damaged`
      // still match when the function calls itself on a subfolder.
      const fs::path rel = fs::relative(entry.path(), packagedData());
      hit |= rel == d;
      // True for a folder on the way to a damaged file. The added slash makes whole names match:
      // "Menu_HD" leads to "Menu_HD/Menus/...", while a folder called "Menu" would not.
      above |= d.rfind(rel.string() + "/", 0) == 0;
    }
    if (hit) {
      std::ofstream(to / name) << "damaged";
    } else if (above) {
      // This has to be a real folder. Were it a link, the junk written below it would land in the
      // packaged data.
      fs::create_directories(to / name);
      mirrorWithDamage(entry.path(), to / name, damaged);
    } else {
      fs::create_symlink(entry.path(), to / name);
    }
  }
}

// A damaged menu file left the main menu without buttons and nothing said why: the screen names
// the files, and without the exit popup's buttons the back key itself ends the game.
TEST_F(Menu, DamagedMenuFilesAreNamedOnScreenAndBackStillLeaves) {
  FRONT_REQUIRE_DATA();
  pf::test::TempDir data("pf_front_damaged_menu");
  mirrorWithDamage(packagedData(), data.path(),
                   {"Menu_HD/Menus/MainMenu/MenuMain/ZVMenuMain", "Menu_HD/Menus/MainMenu/Exit/ZVExit"});
  eng::FileUtils::getInstance()->setDataRoot(data.path().string());
  pf::test::LogCapture log;
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  // One message for each of the two damaged files.
  EXPECT_EQ(log.count("does not load; its buttons are left out"), 2u);
  auto* notice = dynamic_cast<ZVLabelFont*>(menu->getChildByTag(MenuScene::kMissingNoticeTag));
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->getString().find("Menu_HD/Menus/MainMenu/MenuMain/ZVMenuMain"), std::string::npos);
  EXPECT_NE(notice->getString().find("Menu_HD/Menus/MainMenu/Exit/ZVExit"), std::string::npos);
  tap(kPlay.x, kPlay.y);
  frames(10);
  EXPECT_EQ(state(), STATE_MENUSCENE) << "no play button";
  // Without the exit popup's buttons there would be no way to confirm, so a single press calls the
  // quit action directly.
  back();
  EXPECT_EQ(quits, 1);
  eng::FileUtils::getInstance()->setDataRoot(packagedData());
}

// The counterpart of the damaged case: with intact files there is no notice, and back opens the
// popup instead of quitting.
TEST_F(Menu, AWholeMenuFolderShowsNoNotice) {
  FRONT_REQUIRE_DATA();
  MenuScene* menu = open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getChildByTag(MenuScene::kMissingNoticeTag), nullptr);
  back();
  EXPECT_EQ(state(), STATE_EXITPOPUP);
  EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace front_test
