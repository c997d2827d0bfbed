/*
 * Builds the main menu as a stack of tagged layers (background, main, settings, help, counter,
 * exit popup) and switches between them by visibility, without changing scenes until play is
 * pressed. GameEngine's current-scene value is the shared state: SwitchLayer and the popup methods
 * set it, and the back key, the touch handlers and update read it to decide what applies.
 * LoadAssets must run before the layers are built, since they take their pictures, menus and
 * stored flags from it. A single game-complete popup moves between the main and help layers. On
 * the help layer update starts the credits scroll, and the touch handlers pause, drag and resume
 * it.
 */
#include "screens/front/MenuScene.h"

#include <algorithm>

#include "bridge/AdLayer.h"
#include "bridge/PlatformHelper.h"
#include "bridge/TarnlyHelper.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/ZVMenuItemToggle.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuFrame.h"
#include "framework/zvhMenuGroup.h"
#include "screens/front/FrontKit.h"
#include "screens/front/LogoScene.h"
#include "screens/front/ZoneScene.h"
#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "screens/FitToView.h"
#include "services/PressFeedback.h"
#include "services/ScreenKit.h"
#include "services/StoreKeys.h"

namespace {

constexpr const char* kMainMenuMenu = "/Menus/MainMenu/MenuMain/ZVMenuMain";
constexpr const char* kSocialMenu = "/Menus/MainMenu/FacebookBtn/ZVFacebookBtn";
constexpr const char* kSettingsMenu = "/Menus/MainMenu/SettingsMenu/ZVSettingsMenu";
constexpr const char* kExitMenu = "/Menus/MainMenu/Exit/ZVExit";
constexpr const char* kCompleteMenu = "/Menus/MainMenu/GameComplete/ZVGameComplete";

// Main-menu asset frames and animation.
enum { kBackgroundFrame = 0, kHelpPanel = 1, kLogoFrame = 4, kHelpTitle = 5, kTitleAnim = 0 };
constexpr int kSettingsPanel = 0;             // of the pause-menu asset
constexpr int kExitWordFrames[2] = {48, 49};  // of the economy asset: where "no" and "yes" go

// Replaceable through setQuitAction. Callers set leaving and flush the store before they call it,
// since nothing after it can be relied on to run.
void (*quitAction)() = [] { eng::Director::getInstance()->end(); };

// A slow drift round the spot: the logo and the help title float.
eng::Action* wobble() {
  // The four moves add up to (0, 0), so each three-second round ends where it began and the
  // picture does not creep away however long it repeats.
  return eng::RepeatForever::create(eng::Sequence::create(
      {eng::MoveBy::create(0.75f, {-5.0f, 5.0f}), eng::MoveBy::create(0.75f, {5.0f, 5.0f}),
       eng::MoveBy::create(0.75f, {-5.0f, -5.0f}), eng::MoveBy::create(0.75f, {5.0f, -5.0f})}));
}

// The parent holds the menu, so the returned pointer is good only while the parent keeps it. Items
// are placed relative to the position given here.
ZVMenu* makeMenu(eng::Node* parent, const eng::Vec2& position, int z) {
  ZVMenu* menu = ZVMenu::create();
  if (menu == nullptr) return nullptr;
  menu->setTouchPriority(kit::kScreenMenuPriority);
  menu->setPosition(position);
  parent->addChild(menu, z);
  return menu;
}

void click() {
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
}

}  // namespace

void MenuScene::setQuitAction(void (*quit)()) {
  quitAction = quit;
}

eng::Scene* MenuScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  MenuScene* layer = MenuScene::create();
  // Null if either part fails: LogoScene tests for it and does not replace its scene with an empty
  // one.
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

MenuScene* MenuScene::create() {
  auto* layer = new MenuScene();
  return eng::autoreleased(layer, layer->init());
}

bool MenuScene::init() {
  if (!eng::Layer::init()) return false;
  GameEngine::getinstance()->setCurrentScene(STATE_MENUSCENE);
  front::applySideFill(0);
  centre = front::anchors().centre;
  AdLayer::setCurrentLevel(LogoScene::getMaxUnlockedLevel());
  AdLayer::sharedAdLayer()->SetAdListener(this);
  // The order matters from here on: this call also reads the two game-complete flags,
  // CreateMainLayer builds the popup from them, and CreateHelpLayer may then place that popup on
  // its own layer.
  LoadAssets();

  CreateBackground();
  CreateMainLayer();
  CreateSettingsLayer();
  CreateHelpLayer();
  CreateHudLayer();
  CreateExitPopup();
  ShowMissingMenus();
  // Comes after the layers are built, because it measures what is in them.
  FitToWindow();

  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(kit::kScreenPriority);
  setTouchEnabled(true);
  scheduleUpdate();
  TarnlyHelper::getInstance()->showDiscoveryItem();
  eng::log("screens: main menu%s", popupShowing ? " with the game-complete popup" : "");
  TarnlyHelper::getInstance()->setDiscoveryItemPos();
  return true;
}

MenuScene::~MenuScene() {
  // Only this screen's own registration goes; a later screen may have registered by now.
  AdLayer* ads = AdLayer::sharedAdLayer();
  if (ads != nullptr && ads->GetAdListener() == this) ads->SetAdListener(nullptr);
  UnLoadAssets();
}

void MenuScene::LoadAssets() {
  mainMenuAsset = kit::loadAsset(kit::kMainMenuAsset);
  hudAsset = kit::loadAsset(kit::kHudAsset);
  pauseAsset = kit::loadAsset(kit::kPauseAsset);
  mainGroup = kit::loadMenu(kMainMenuMenu);
  socialGroup = kit::loadMenu(kSocialMenu);
  settingsGroup = kit::loadMenu(kSettingsMenu);
  exitGroup = kit::loadMenu(kExitMenu);
  completeGroup = kit::loadMenu(kCompleteMenu);
  eng::UserDefault* store = eng::UserDefault::getInstance();
  gameCompleted = store->getBoolForKey(pf::keys::kGameCompleted);
  popupShowing = store->getBoolForKey(pf::keys::kShowGameCompletePopup);
}

void MenuScene::UnLoadAssets() {
  // The menus give their items back before the groups that own them go.
  for (ZVMenu* menu : {mainMenu, socialMenu, settingsMenu, exitMenu, completeMenu})
    if (menu != nullptr) menu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(mainGroup);
  kit::releaseMenu(socialGroup);
  kit::releaseMenu(settingsGroup);
  kit::releaseMenu(exitGroup);
  kit::releaseMenu(completeGroup);
  kit::deleteAsset(mainMenuAsset);
  kit::deleteAsset(hudAsset);
  kit::deleteAsset(pauseAsset);
  // Last, when the groups and assets that used the textures have been let go.
  kit::dropUnusedTextures();
}

void MenuScene::CreateBackground() {
  eng::Layer* background = eng::Layer::create();
  // SwitchLayer leaves this tag out of the layers it hides, so the picture and the falling pieces
  // stay behind every view.
  addChild(background, -1, kBackground);
  if (eng::Node* picture = kit::takeFrame(mainMenuAsset, kBackgroundFrame)) {
    picture->setPosition(centre);
    background->addChild(picture, -3);
  }
  if (eng::ParticleSystemQuad* strips = front::makeFallingParticles(false)) background->addChild(strips, 4);
  if (eng::ParticleSystemQuad* boxes = front::makeFallingParticles(true)) background->addChild(boxes, 4);
}

void MenuScene::CreateMainLayer() {
  eng::Layer* main = eng::Layer::create();
  addChild(main, 1, kMainLayer);
  const front::Anchors a = front::anchors();

  mainMenu = makeMenu(main, {centre.x, centre.y - 50.0f}, 1);
  if (mainMenu != nullptr) {
    mainMenu->setCallback(this, &MenuScene::MainMenuCallback);
    if (mainGroup != nullptr) mainGroup->runMenu(mainMenu, 1);
  }
  socialMenu = makeMenu(main, a.bottomRight, 1);
  if (socialMenu != nullptr) {
    socialMenu->setCallback(this, &MenuScene::SocialCallback);
    if (socialGroup != nullptr) socialGroup->runMenu(socialMenu, 1);
  }
  eng::Node* titleHolder = eng::Node::create();
  titleHolder->setPosition(centre.x, centre.y - 70.0f);
  main->addChild(titleHolder, 0);
  if (mainMenuAsset != nullptr) {
    if (zvhAnim* title = mainMenuAsset->getZVHAnim(kTitleAnim)) title->runAnim(titleHolder, true);
  }
  if ((logo = kit::takeFrame(mainMenuAsset, kLogoFrame)) != nullptr) {
    logo->setPosition(centre.x, centre.y - 50.0f);
    main->addChild(logo, 0);
    logo->runAction(wobble());
  }
  // One popup, moved to the layer that shows it: its button's pictures can be in one place only.
  if (popupShowing || gameCompleted) completePopup = CreateGameCompletePopup();
  // The popup is up from the start, so the buttons under it stay disabled until
  // DismissGameCompletePopup enables them.
  if (popupShowing) {
    PlaceGameCompletePopup(main, 2);
    SetMenusEnabled(false);
  }
}

void MenuScene::onViewResized() {
  // The social button hangs on the visible corner, which moves with the window; the other menus
  // sit at the centre and need only the refit.
  if (socialMenu != nullptr) socialMenu->setPosition(front::anchors().bottomRight);
  FitToWindow();
}

void MenuScene::FitToWindow() {
  // A window narrower than the buttons or the panels: the layers shrink about the centre.
  auto firstChild = [](eng::Node* n) {
    // On the settings and exit layers the first child is the panel: it is added first and has the
    // lowest z (0), so it stays in front of the list even if the children are sorted. A new child
    // below z 0 would be measured instead.
    return n != nullptr && !n->getChildren().empty() ? n->getChildren().front() : nullptr;
  };
  // The game-complete popup, while it shows on the main layer, is wider than the buttons.
  eng::Node* main = layer(kMainLayer);
  // Visibility and parent are both tested, because the popup may be dismissed but still attached
  // here, or be sitting on the help layer.
  const bool popupOnMain =
      completePopup != nullptr && completePopup->isVisible() && completePopup->getParent() == main;
  // The word mark is wider than the buttons: the layer fits the wider of the two.
  eng::Node* content = popupOnMain ? completePopup.get() : mainMenu;
  // The word mark is chosen if there is no menu, if the menu has nothing to measure, or if the
  // mark is wider: a mark 600 wide against buttons 500 wide makes the layer fit 600.
  eng::Rect a, b;
  if (!popupOnMain && logo != nullptr && fit::shownRect(logo, a) &&
      (content == nullptr || !fit::shownRect(content, b) || a.size.width > b.size.width))
    content = logo;
  fit::layerToVisibleWidth(main, content);
  fit::layerToVisibleWidth(layer(kSettingsLayer), firstChild(layer(kSettingsLayer)));
  fit::layerToVisibleWidth(layer(kExitLayer), firstChild(layer(kExitLayer)));
  if (creditsHolder != nullptr)
    fit::layerToVisibleWidth(creditsHolder, creditsHolder->getChildByTag(kCreditsTag));
  if (helpTitleHolder != nullptr)
    fit::layerToVisibleWidth(helpTitleHolder, helpTitleHolder->getChildByTag(kHelpTitleTag));
}

void MenuScene::CreateSettingsLayer() {
  eng::Layer* settings = eng::Layer::create();
  settings->setVisible(false);
  addChild(settings, 2, kSettingsLayer);
  // Without the panel picture the box is an empty one at the centre, so the title still gets a
  // place, just above the middle.
  eng::Rect box(centre, eng::Size());
  if (eng::Node* panel = kit::takeFrame(pauseAsset, kSettingsPanel)) {
    panel->setPosition(centre);
    settings->addChild(panel, 0);
    box = panel->getBoundingBox();
  }
  if (ZVLabelFont* title = kit::makeText(kit::TextRole::Title, "SETTINGS")) {
    title->setPosition(box.getMidX(), box.getMaxY() + title->getContentSize().height);
    settings->addChild(title, 3, kSettingsTitleTag);
  }
  // The switches' names under them.
  const char* names[] = {"SOUND", "MUSIC"};
  for (int i = 0; i < 2; ++i) {
    if (ZVLabelFont* name = kit::makeText(kit::TextRole::Button, kit::Font::Level, names[i])) {
      name->setPosition(centre.x + (i == 0 ? -90.0f : 90.0f), centre.y - 60.0f);
      settings->addChild(name, 3);
    }
  }
  settingsMenu = makeMenu(settings, centre, 1);
  if (settingsMenu != nullptr) {
    settingsMenu->setCallback(this, &MenuScene::SettingsCallback);
    if (settingsGroup != nullptr) {
      // The starting index has to be in place before runMenu sets the items up. Index 0 stands for
      // on and 1 for off.
      if (zvhMenuAnim* sound = settingsGroup->getMenuAnim(kSound))
        sound->getMenuItemToggle()->initialIndex = MediaPlayer::isSoundEnabled() ? 0 : 1;
      if (zvhMenuAnim* music = settingsGroup->getMenuAnim(kMusic))
        music->getMenuItemToggle()->initialIndex = MediaPlayer::isMusicEnabled() ? 0 : 1;
      settingsGroup->runMenu(settingsMenu, 1);
    }
  }
  if (eng::Node* back = front::makeBackButton(mainMenuAsset.get(), [this] { BackCallback(); }))
    settings->addChild(back, 2);
}

void MenuScene::CreateHelpLayer() {
  eng::Layer* help = eng::Layer::create();
  help->setVisible(false);
  addChild(help, 2, kHelpLayer);
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  if (eng::Node* panel = kit::takeFrame(mainMenuAsset, kHelpPanel)) {
    panel->setPosition(centre);
    help->addChild(panel, 3);
  }
  // The word mark in a full-window holder of its own: it is wider than the panel, so it shrinks
  // to a narrow window by itself.
  helpTitleHolder = eng::Layer::create();
  help->addChild(helpTitleHolder, 5);
  if (eng::Node* title = kit::takeFrame(mainMenuAsset, kHelpTitle)) {
    title->setPosition(centre);
    helpTitleHolder->addChild(title, 0, kHelpTitleTag);
    title->runAction(wobble());
  }
  scrollLayer = eng::Node::create();
  // At z 2 the credits run over the falling pieces (1) but behind the panel (3), the word mark (5)
  // and the back button (6).
  help->addChild(scrollLayer, 2, kScrollTag);
  std::string text = eng::FileUtils::getInstance()->getStringFromFile(
      eng::FileUtils::getInstance()->fullPathForFilename("About.txt"));
  if (text.empty()) eng::logError("MenuScene: About.txt is missing or empty; the credits are blank");
  if (text.size() > kMaxCreditsBytes) {
    // The credits are a page or two; more is laid out with the menu and would hold up its frame.
    const size_t feed = text.rfind('\n', kMaxCreditsBytes);
    // Prefers to end at the last line break within the limit; a break at position 0 is refused, as
    // it would leave no text. Otherwise it cuts at the limit and steps back over UTF-8
    // continuation bytes (binary 10xxxxxx): if the limit falls on the second byte of a two-byte
    // character, the cut moves back by one and the whole character is left out.
    size_t cut = feed != std::string::npos && feed > 0 ? feed : kMaxCreditsBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    eng::logWarning("MenuScene: About.txt has %zu bytes; the credits show its first %zu", text.size(), cut);
    text.resize(cut);
  }
  // The lines wrap to the part of the design the window shows; a later, narrower window
  // shrinks their holder (scaled about the centre, so the scroll still moves it).
  creditsHolder = eng::Layer::create();
  scrollLayer->addChild(creditsHolder, 0);
  // Takes 80% of the design width or of the visible width, whichever is smaller.
  const float wrap = 0.8f * std::min(win.width, front::anchors().visible.width);
  if (ZVLabelFont* credits = kit::makeText(kit::TextRole::Body, kit::Font::Credit, text.c_str(), wrap)) {
    textHeight = credits->getContentSize().height;
    // Centred across the screen; the text's top starts at the middle and rises from there.
    credits->setPosition(0.5f * win.width, 0.5f * win.height - textHeight / 2.0f);
    creditsHolder->addChild(credits, 0, kCreditsTag);
  }
  // The speed is a tenth of the window height per second. With a height of 800 and text 1600 high,
  // the scroll takes 1600 / 80 = 20 s; the text's top starts at 400 and its bottom ends there.
  scrollDuration = textHeight / (0.1f * win.height);
  scrollStart = {0.0f, 0.0f};
  scrollLayer->setPosition(scrollStart);
  scrollLayer->setVisible(false);
  if (eng::ParticleSystemQuad* strips = front::makeFallingParticles(false)) help->addChild(strips, 1);
  if (eng::ParticleSystemQuad* boxes = front::makeFallingParticles(true)) help->addChild(boxes, 1);
  // If the popup is due on the main layer it stays there for now, and SwitchLayer brings it over
  // when help is opened.
  if (gameCompleted && !popupShowing) PlaceGameCompletePopup(help, 10);
  if (eng::Node* back = front::makeBackButton(mainMenuAsset.get(), [this] { BackCallback(); }))
    help->addChild(back, 6);
}

void MenuScene::CreateHudLayer() {
  eng::Layer* hud = eng::Layer::create();
  addChild(hud, 8, kHudLayer);
  coinsLabel = front::addCoinCounter(hud, hudAsset.get(), 0);
}

void MenuScene::CreateExitPopup() {
  eng::Layer* popup = eng::Layer::create();
  popup->setVisible(false);
  addChild(popup, 5, kExitLayer);
  eng::Rect box(centre, eng::Size());
  if (eng::Node* panel = kit::cloneFrame(hudAsset, front::kPopupPanel)) {
    panel->setPosition(centre);
    popup->addChild(panel, 0);
    box = panel->getBoundingBox();
  }
  exitMenu = makeMenu(popup, centre, 1);
  if (exitMenu != nullptr) {
    exitMenu->setCallback(this, &MenuScene::ExitCallback);
    if (exitGroup != nullptr) exitGroup->runMenu(exitMenu, 1);
  }
  if (ZVLabelFont* question =
          kit::makeText(kit::TextRole::Body, "Do you really want to exit?", 0.8f * box.size.width)) {
    // Halfway between the panel's middle and its top: for a panel from 200 to 600 that is (600 +
    // 400) / 2 = 500.
    question->setPosition(box.getMidX(), (box.getMaxY() + box.getMidY()) / 2.0f);
    popup->addChild(question, 3);
  }
  // "no" and "yes" are centred on the economy art's word marks (frames 48 and 49) laid at the
  // centre; without that art, on the buttons wherever the menu file puts them.
  const char* words[] = {"no", "yes"};
  const std::unique_ptr<zvhAsset> economy = kit::loadAsset(kit::kEconomyAsset);
  // kNo and kYes serve three uses at once: index into the words, index into the frame numbers and
  // tag of the button. They must stay 0 and 1 in that order.
  for (int item : {kNo, kYes}) {
    eng::Vec2 at = centre;
    // The copy is only measured and is not added to the popup, so the holder lets it go at the end
    // of each round.
    eng::RefPtr<eng::Node> mark(kit::cloneFrame(economy, kExitWordFrames[item]));
    if (mark != nullptr && mark->getContentSize().width > 1.0f) {
      mark->setPosition(centre);
      const eng::Rect box = mark->getBoundingBox();
      at = {box.getMidX(), box.getMidY()};
    } else if (exitMenu != nullptr) {
      // A button's position is relative to its menu, and the menu sits at the centre, hence the
      // sum.
      if (eng::Node* button = exitMenu->getChildByTag(item)) at = centre + button->getPosition();
    }
    if (ZVLabelFont* word = kit::makeText(kit::TextRole::Button, words[item])) {
      word->setPosition(at);
      popup->addChild(word, 3);
    }
  }
}

// Returns the popup without a parent; PlaceGameCompletePopup attaches it to the layer that needs
// it. Its contents are laid out around the screen centre, so the same popup fits on either layer.
eng::Node* MenuScene::CreateGameCompletePopup() {
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  eng::Node* popup = eng::Node::create();
  eng::Rect box(centre, eng::Size());
  if (eng::Node* panel = kit::cloneFrame(hudAsset, front::kPopupPanel)) {
    panel->setPosition(centre);
    popup->addChild(panel, 0);
    box = panel->getBoundingBox();
  }
  completeMenu = makeMenu(popup, centre, 1);
  if (completeMenu != nullptr) {
    completeMenu->setCallback(this, &MenuScene::GameCompleteCallback);
    if (completeGroup != nullptr) completeGroup->runMenu(completeMenu, 1);
  }
  if (ZVLabelFont* title =
          kit::makeText(kit::TextRole::Title, kit::Font::Popup, "Congratulations!", 0.45f * win.width)) {
    // One word wraps nowhere: it is scaled to its line instead of running over the panel.
    title->fitWidth(0.45f * win.width);
    title->setPosition(box.getMidX(), box.getMaxY() - (box.getMaxY() - box.getMidY()) / 2.0f);
    popup->addChild(title, 3);
  }
  if (ZVLabelFont* message =
          kit::makeText(kit::TextRole::Body, kit::Font::Level,
                        "You Have Completed The Game! New Levels Will Be Coming Soon With Updates",
                        0.8f * box.size.width)) {
    // Scaled after wrapping, so the lines take at most 0.8 x 0.7 = 0.56 of the panel's width.
    message->setScale(0.7f);
    message->setPosition(box.getMidX(), box.getMidY());
    popup->addChild(message, 3);
  }
  return popup;
}

void MenuScene::onEnterTransitionDidFinish() {
  eng::Layer::onEnterTransitionDidFinish();
  // Turned on only now, so a back press while the screen is still fading in does not reach
  // keyBackClicked.
  setKeypadEnabled(true);
}

void MenuScene::MainMenuCallback(eng::Ref* sender) {
  auto* menu = static_cast<ZVMenu*>(sender);
  if (leaving || popupShowing) return;
  switch (menu->selectedIndex) {
    case kPlay: {
      click();
      // The keypad goes off before zone selection is built and comes back on if that fails.
      setKeypadEnabled(false);
      TarnlyHelper::getInstance()->hideDiscoveryItem();
      eng::Scene* zones = ZoneScene::scene();
      if (zones == nullptr) {
        eng::logError("MenuScene: zone selection cannot be built; the menu stays");
        setKeypadEnabled(true);
        return;
      }
      // Set only once there is a scene to go to, so a failed build leaves the buttons working.
      // From here on it blocks further presses and the back key during the fade.
      leaving = true;
      SetMenusEnabled(false);
      eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(front::kFadeSeconds, zones));
      break;
    }
    case kHelp:
      click();
      SwitchLayer(kToHelp);
      break;
    case kSettings:
      click();
      SwitchLayer(kToSettings);
      break;
    case kMoreGames:
      click();
      if (!PlatformHelper::OpeUri(kMoreGamesLink))
        feedback::refuse(menu->getChildByTag(kMoreGames), kNoPageLine);
      break;
    default:
      break;
  }
}

void MenuScene::SocialCallback(eng::Ref* sender) {
  auto* menu = static_cast<ZVMenu*>(sender);
  if (leaving || popupShowing || menu->selectedIndex != 0) return;
  click();
  if (!PlatformHelper::OpeUri(kSocialLink)) feedback::refuse(menu->getChildByTag(0), kNoPageLine);
}

void MenuScene::SettingsCallback(eng::Ref* sender) {
  auto* menu = static_cast<ZVMenu*>(sender);
  // The branches go by MediaPlayer's own state, not by the toggle's index, and flip it.
  switch (menu->selectedIndex) {
    case kSound:
      if (MediaPlayer::isSoundEnabled()) {
        // Clicks while sound is still on; after the switch is off the click would come too late to
        // be heard.
        click();
        MediaPlayer::setSoundEnabled(false);
      } else {
        MediaPlayer::setSoundEnabled(true);
      }
      break;
    case kMusic:
      click();
      if (MediaPlayer::isMusicEnabled()) {
        MediaPlayer::StopBackgroundMusic();
        MediaPlayer::setMusicEnabled(false);
      } else {
        MediaPlayer::setMusicEnabled(true);
        MediaPlayer::playBackgroundMusic(MediaPlayer::kMenuMusic, true);
      }
      break;
    default:
      break;
  }
  eng::UserDefault::getInstance()->flush();
}

void MenuScene::ExitCallback(eng::Ref* sender) {
  auto* menu = static_cast<ZVMenu*>(sender);
  click();
  if (eng::Node* popup = layer(kExitLayer)) popup->setVisible(false);
  if (menu->selectedIndex == kYes) {
    if (eng::Node* hud = layer(kHudLayer)) hud->setVisible(false);
    if (eng::Node* main = layer(kMainLayer)) main->setVisible(false);
    AdLayer::ExitGame();
    GameEngine::getinstance()->setCurrentScene(STATE_MENUSCENE);
    // Every setting reaches the disk before the process goes.
    eng::UserDefault::getInstance()->flush();
    // Set before the quit call, so a back press that still arrives is ignored.
    leaving = true;
    if (quitAction != nullptr) quitAction();
    return;
  }
  GameEngine::getinstance()->setCurrentScene(STATE_MENUSCENE);
  SetMenusEnabled(true);
}

void MenuScene::GameCompleteCallback(eng::Ref*) {
  DismissGameCompletePopup();
}

void MenuScene::PlaceGameCompletePopup(eng::Node* parent, int z) {
  if (completePopup == nullptr || parent == nullptr) return;
  // Leaving the old parent drops that parent's reference; this one keeps the popup alive until the
  // new parent has taken it.
  eng::RefPtr<eng::Node> keep(completePopup.get());
  if (completePopup->getParent() != parent) {
    completePopup->removeFromParentAndCleanup(false);
    parent->addChild(completePopup.get(), z, kGameCompleteTag);
  }
  completePopup->setVisible(true);
}

void MenuScene::DismissGameCompletePopup() {
  const int state = GameEngine::getinstance()->getCurrentScene();
  // On the help layer the popup stands in front of the credits. Clearing gameCompleted lets update
  // start the scroll; the stored flag is not changed, so the next main menu built shows the popup
  // over help again.
  if (state == STATE_HELP) {
    if (!gameCompleted) return;
    if (scrollLayer != nullptr) scrollLayer->setVisible(true);
    if (completePopup != nullptr) completePopup->setVisible(false);
    gameCompleted = false;
    return;
  }
  if (state != STATE_MENUSCENE || !popupShowing) return;
  // Here the stored flag is cleared as well, so the popup does not greet the player on the next
  // visit.
  eng::UserDefault::getInstance()->setBoolForKey(pf::keys::kShowGameCompletePopup, false);
  popupShowing = false;
  if (completePopup != nullptr) completePopup->setVisible(false);
  // The layer was fitted to the popup; with that hidden it is measured again by its buttons and
  // word mark.
  FitToWindow();
  SetMenusEnabled(true);
}

// Covers just the two menus of the main layer. The menus of the popups are left alone, so they
// keep answering while those behind them are off.
void MenuScene::SetMenusEnabled(bool enabled) {
  if (mainMenu != nullptr) mainMenu->setEnabled(enabled);
  if (socialMenu != nullptr) socialMenu->setEnabled(enabled);
}

void MenuScene::SwitchLayer(Target target) {
  // Everything is hidden first, so each case lists only what it shows. Help leaves the coin
  // counter out. The credits need no stop here: update sees that the state is no longer help and
  // stops them.
  for (int tag : {kMainLayer, kSettingsLayer, kExitLayer, kHelpLayer, kHudLayer})
    if (eng::Node* l = layer(tag)) l->setVisible(false);
  auto show = [this](int tag) {
    if (eng::Node* l = layer(tag)) l->setVisible(true);
  };
  GameEngine* engine = GameEngine::getinstance();
  switch (target) {
    case kToMain:
      if (popupShowing) PlaceGameCompletePopup(layer(kMainLayer), 2);
      show(kHudLayer);
      show(kMainLayer);
      engine->setCurrentScene(STATE_MENUSCENE);
      break;
    case kToSettings:
      show(kHudLayer);
      show(kSettingsLayer);
      engine->setCurrentScene(STATE_SETTINGS);
      break;
    case kToExit:
      show(kHudLayer);
      show(kMainLayer);
      show(kExitLayer);
      engine->setCurrentScene(STATE_EXITPOPUP);
      break;
    case kToHelp:
      // After being dismissed on the main layer the popup is still attached there, so it is moved
      // and made visible again.
      if (gameCompleted) PlaceGameCompletePopup(layer(kHelpLayer), 10);
      show(kHelpLayer);
      engine->setCurrentScene(STATE_HELP);
      break;
  }
}

void MenuScene::ShowMissingMenus() {
  // The back key still leads out (see keyBackClicked).
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  // Drawn at z 20, above all the other layers.
  kit::showMissingMenus(this,
                        {{mainGroup, kMainMenuMenu},
                         {socialGroup, kSocialMenu},
                         {settingsGroup, kSettingsMenu},
                         {exitGroup, kExitMenu},
                         {completeGroup, kCompleteMenu}},
                        {centre.x, 0.82f * win.height}, 20);
}

void MenuScene::ShowExitPopup() {
  GameEngine::getinstance()->setCurrentScene(STATE_EXITPOPUP);
  // The main layer stays in view behind the popup, so its buttons have to be switched off by hand;
  // CloseExitPopup and the "no" answer switch them on again.
  SetMenusEnabled(false);
  if (eng::Node* popup = layer(kExitLayer)) popup->setVisible(true);
}

void MenuScene::CloseExitPopup() {
  GameEngine::getinstance()->setCurrentScene(STATE_MENUSCENE);
  SetMenusEnabled(true);
  if (eng::Node* popup = layer(kExitLayer)) popup->setVisible(false);
}

void MenuScene::BackCallback() {
  keyBackClicked();
}

// Serves both the back key and the on-screen back buttons. What it does depends on the current
// state: on the main menu it closes the game-complete popup first and asks about leaving only at
// the next press, from settings or help it returns to the main layer, and in the exit popup it
// counts as "no".
void MenuScene::keyBackClicked() {
  if (leaving) return;
  click();
  switch (GameEngine::getinstance()->getCurrentScene()) {
    case STATE_MENUSCENE:
      if (popupShowing) {
        DismissGameCompletePopup();
      } else if (exitGroup == nullptr) {
        // No yes or no to press: the back key is the way out, as "yes" would be.
        AdLayer::ExitGame();
        eng::UserDefault::getInstance()->flush();
        leaving = true;
        if (quitAction != nullptr) quitAction();
      } else {
        ShowExitPopup();
      }
      break;
    case STATE_SETTINGS:
    case STATE_HELP:
      click();  // a second click: the press, then the way back
      SwitchLayer(kToMain);
      break;
    case STATE_EXITPOPUP:
      CloseExitPopup();
      break;
    default:
      break;
  }
}

void MenuScene::StopScrolling() {
  if (scrollLayer == nullptr) return;
  // Stopping the actions also discards the closing call that would have cleared scrolling, so both
  // flags are reset below; otherwise the next visit to help would not start the credits.
  scrollLayer->stopAllActions();
  scrollLayer->setVisible(false);
  scrolling = false;
  scrollPaused = false;
}

void MenuScene::update(float) {
  front::refreshCoins(coinsLabel);
  if (scrollLayer == nullptr) return;
  if (GameEngine::getinstance()->getCurrentScene() != STATE_HELP) {
    if (scrolling || scrollPaused || scrollLayer->isVisible()) StopScrolling();
    return;
  }
  // Starts a run when none is going or held by a finger. As the closing call clears scrolling, the
  // next frame comes through here again and the credits repeat for as long as help is open.
  if (scrolling || scrollPaused || gameCompleted || textHeight <= 0.0f) return;
  scrolling = true;
  scrollLayer->setVisible(true);
  // MoveBy is relative, so each run must first go back to the start or it would carry on from
  // where the last one ended.
  scrollLayer->setPosition(scrollStart);
  scrollLayer->runAction(eng::Sequence::create({eng::MoveBy::create(scrollDuration, {0.0f, textHeight}),
                                                eng::CallFunc::create([this] { scrolling = false; })}));
}

bool MenuScene::onTouchBegan(eng::Touch* touch) {
  const eng::Vec2 p = touch->getLocation();
  lastTouchY = p.y;
  const float height = eng::Director::getInstance()->getWinSize().height;
  // Only the lower 70% of the window takes hold of the credits: with a height of 800, touches
  // between 0 and 560.
  if (GameEngine::getinstance()->getCurrentScene() == STATE_HELP && p.y > 0.0f && p.y < 0.7f * height &&
      scrolling && scrollLayer != nullptr) {
    scrollLayer->stopAllActions();
    scrolling = false;
    scrollPaused = true;
  }
  return true;
}

void MenuScene::onTouchMoved(eng::Touch* touch) {
  const eng::Vec2 p = touch->getLocation();
  const float height = eng::Director::getInstance()->getWinSize().height;
  if (GameEngine::getinstance()->getCurrentScene() != STATE_HELP || !(p.y > 0.0f && p.y < 0.7f * height))
    return;
  if (scrollLayer != nullptr) {
    const float dy = p.y - lastTouchY;
    const float y = scrollLayer->getPositionY();
    // Dragging has its own limits: with a height of 800 and text 1600 high, the credits follow the
    // finger up while y is at most 1600 - 400 = 1200, and down while y is at least 80.
    const bool up = dy > 0.0f && y <= textHeight - 0.5f * height;
    const bool down = dy < 0.0f && y >= 0.1f * height;
    if (up || down) scrollLayer->setPositionY(y + dy);
  }
  lastTouchY = p.y;
}

void MenuScene::onTouchEnded(eng::Touch* touch) {
  const eng::Vec2 p = touch->getLocation();
  const float height = eng::Director::getInstance()->getWinSize().height;
  if (GameEngine::getinstance()->getCurrentScene() != STATE_HELP || !(p.y > 0.0f && p.y < 0.7f * height))
    return;
  if (!scrollPaused || scrollLayer == nullptr) return;
  // The rest of the way at the same speed.
  scrollPaused = false;
  scrolling = true;
  // With text 1600 high, a 20 s scroll and the layer let go at y = 400, 1200 are left and take 20
  // x 1200 / 1600 = 15 s. The lower bound of 0 keeps a layer dragged past its end from moving
  // back.
  const float left = std::max(0.0f, scrollStart.y + textHeight - scrollLayer->getPositionY());
  const float seconds = textHeight > 0.0f ? scrollDuration * left / textHeight : 0.0f;
  scrollLayer->runAction(eng::Sequence::create(
      {eng::MoveBy::create(seconds, {0.0f, left}), eng::CallFunc::create([this] { scrolling = false; })}));
}

// The listener's three answers are only logged; the menu's state does not depend on them.
void MenuScene::OnAdDismiss(bool closed) {
  eng::log("MenuScene::OnAdDismiss%d", closed ? 1 : 0);
}
void MenuScene::OnFullVideoView(bool viewed) {
  eng::log("MenuScene::OnFullVideoView%d", viewed ? 1 : 0);
}
void MenuScene::OnFullVideoViewDismiss(bool viewed) {
  eng::log("MenuScene::OnFullVideoViewDismiss%d", viewed ? 1 : 0);
}
