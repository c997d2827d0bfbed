#pragma once

// The main menu: play (to zone selection), help (the scrolling credits of "About.txt"),
// settings (the sound and music switches), more games and the social page (through the
// Java side), the coin counter, the exit confirmation, and once after the game has been
// completed the game-complete popup. Falling boxes and light strips drift over the
// background.

#include <memory>

#include "bridge/AdListener.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"
#include "services/ScreenKit.h"

namespace eng {
class Menu;
class Scene;
}  // namespace eng
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;

class MenuScene : public eng::Layer, public AdListener {
 public:
  // Layers by tag.
  enum LayerTag {
    kMainLayer = 1,
    kSettingsLayer = 2,
    kExitLayer = 4,
    kHelpLayer = 5,
    kHudLayer = 8,
    kBackground = 9
  };
  static constexpr int kGameCompleteTag = 7;
  static constexpr int kScrollTag = 400;
  static constexpr int kCreditsTag = 500;
  static constexpr int kHelpTitleTag = 501;
  // About.txt past this is cut at a line break (logged).
  static constexpr size_t kMaxCreditsBytes = 16 * 1024;
  // The line naming menu files that did not load.
  static constexpr int kMissingNoticeTag = kit::kMissingNoticeTag;
  // The settings layer's "SETTINGS" title.
  static constexpr int kSettingsTitleTag = 31;
  // Items of the menus.
  enum MainItem { kPlay = 0, kHelp = 1, kSettings = 2, kMoreGames = 3 };
  enum SettingsItem { kSound = 0, kMusic = 2 };
  enum ExitItem { kNo = 0, kYes = 1 };
  enum Target { kToMain, kToSettings, kToExit, kToHelp };

  static constexpr const char* kMoreGamesLink = "market://search?q=pub:Zorvik";
  // Said when a page cannot be opened on this host.
  static constexpr const char* kNoPageLine = "Opens in the phone app";
  static constexpr const char* kSocialLink = "https://www.facebook.com/zorvikgames";

  static eng::Scene* scene();
  static MenuScene* create();
  bool init() override;
  ~MenuScene() override;

  void onEnterTransitionDidFinish() override;
  // The social buttons go back to the visible corner and the layers shrink again to the new
  // visible width, as a fresh layout would place them.
  void onViewResized() override;
  void keyBackClicked() override;
  void update(float dt) override;
  bool onTouchBegan(eng::Touch* touch) override;
  void onTouchMoved(eng::Touch* touch) override;
  void onTouchEnded(eng::Touch* touch) override;

  void MainMenuCallback(eng::Ref* sender);
  void SocialCallback(eng::Ref* sender);
  void SettingsCallback(eng::Ref* sender);
  void ExitCallback(eng::Ref* sender);
  void GameCompleteCallback(eng::Ref* sender);
  void BackCallback();

  void OnAdDismiss(bool closed) override;
  void OnFullVideoView(bool viewed) override;
  void OnFullVideoViewDismiss(bool viewed) override;

  // Hides every switchable layer and shows those of the target, with its state.
  void SwitchLayer(Target target);
  // Shrinks the menu, settings and exit layers to the window's visible width where it is narrower.
  void FitToWindow();

  bool isPopupShowing() const { return popupShowing; }
  bool isGameCompleted() const { return gameCompleted; }
  bool isScrolling() const { return scrolling; }
  ZVMenu* getMainMenu() const { return mainMenu; }
  ZVMenu* getSocialMenu() const { return socialMenu; }
  ZVMenu* getSettingsMenu() const { return settingsMenu; }
  ZVMenu* getExitMenu() const { return exitMenu; }
  eng::Node* getScrollLayer() const { return scrollLayer; }
  // The credits' label, inside the scrolling node's holder.
  eng::Node* getHelpTitle() const {
    return helpTitleHolder != nullptr ? helpTitleHolder->getChildByTag(kHelpTitleTag) : nullptr;
  }
  eng::Node* getCredits() const {
    return creditsHolder != nullptr ? creditsHolder->getChildByTag(kCreditsTag) : nullptr;
  }
  float getTextHeight() const { return textHeight; }
  // Tells the exit popup's yes how to end the game (the desktop ends the director).
  static void setQuitAction(void (*quit)());

 private:
  eng::Node* logo = nullptr;  // the word mark, on the main layer
  MenuScene() = default;
  void LoadAssets();
  void UnLoadAssets();
  void CreateBackground();
  void CreateMainLayer();
  void CreateSettingsLayer();
  void CreateHelpLayer();
  void CreateHudLayer();
  void CreateExitPopup();
  eng::Node* CreateGameCompletePopup();
  void DismissGameCompletePopup();
  // Shows the one game-complete popup on `parent` (the main or the help layer).
  void PlaceGameCompletePopup(eng::Node* parent, int z);
  void SetMenusEnabled(bool enabled);
  void ShowExitPopup();
  void ShowMissingMenus();
  void CloseExitPopup();
  void StopScrolling();
  eng::Node* layer(int tag) const { return getChildByTag(tag); }

  eng::Vec2 centre;
  std::unique_ptr<zvhAsset> mainMenuAsset;
  std::unique_ptr<zvhAsset> hudAsset;
  std::unique_ptr<zvhAsset> pauseAsset;
  zvhMenuGroup* mainGroup = nullptr;
  zvhMenuGroup* socialGroup = nullptr;
  zvhMenuGroup* settingsGroup = nullptr;
  zvhMenuGroup* exitGroup = nullptr;
  zvhMenuGroup* completeGroup = nullptr;
  ZVMenu* mainMenu = nullptr;
  ZVMenu* socialMenu = nullptr;
  ZVMenu* settingsMenu = nullptr;
  ZVMenu* exitMenu = nullptr;
  ZVMenu* completeMenu = nullptr;
  ZVLabelFont* coinsLabel = nullptr;
  eng::Node* scrollLayer = nullptr;
  eng::Node* creditsHolder = nullptr;
  eng::Node* helpTitleHolder = nullptr;
  eng::RefPtr<eng::Node> completePopup;
  bool gameCompleted = false;
  bool popupShowing = false;
  // Credits.
  bool scrolling = false;
  bool scrollPaused = false;
  float textHeight = 0.0f;
  float scrollDuration = 0.0f;
  eng::Vec2 scrollStart;
  float lastTouchY = 0.0f;
  bool leaving = false;
};
