#pragma once

// The panel shown over a level while the game is paused: resume, replay, level
// selection, skip the level for coins (pf::economy::skipLevel), and the sound and music switches. The game
// layer makes one per level, hidden; its back key (and pause button) shows it as a
// swallowing touch receiver, so nothing under the panel can be touched.

#include <memory>

#include "engine/scene/Layer.h"
#include "framework/zvhAsset.h"

class HelloWorld;
class ZVLabelFont;
class ZVMenu;
class zvhAsset;
class zvhMenuGroup;

class PauseLayer : public eng::LayerColor {
 public:
  // Menu item numbers of the in-game menu.
  enum Item { kSkip = 0, kReplay = 1, kLevels = 2, kResume = 3, kSound = 4, kMusic = 6 };

  static PauseLayer* create();
  bool init() override;
  ~PauseLayer() override;

  void SetGameLayer(HelloWorld* game) { gameLayer = game; }
  // Showing writes the title ("Zone 2-7" for level 37); showing and hiding report the
  // highest unlocked level to the Java side.
  void setVisible(bool visible) override;
  // The panel shrinks again to the new visible width.
  void onViewResized() override;
  bool onTouchBegan(eng::Touch*) override { return true; }

  void IngameMenuCallback(eng::Ref* sender);
  // Applies the pending music switch (the level in play's music switch).
  static void applyMusicSetting();
  // "Zone T-N" for a level.
  static std::string titleFor(int level);

  ZVMenu* getMenu() const { return menu; }
  ZVLabelFont* getTitle() const { return title; }

 private:
  PauseLayer() = default;
  void LoadAsset();
  void CreateLayer();
  void UnLoadAsset();
  void leave();
  void resume();
  void skipLevel(eng::Ref* item);
  // Makes `level` the one in play; false (the level in play unchanged) when it cannot be read.
  bool openLevel(int level);
  void SkeepLevelCallback(eng::Ref* item);
  void gotolevelCallback();

  HelloWorld* gameLayer = nullptr;
  eng::Vec2 centre;
  std::unique_ptr<zvhAsset> pauseAsset;
  zvhMenuGroup* menuGroup = nullptr;
  eng::Node* panel = nullptr;
  eng::Node* body = nullptr;  // holds the panel and all on it; scaled to a narrow window
  ZVMenu* menu = nullptr;
  ZVLabelFont* title = nullptr;
  bool skipping = false;
};
