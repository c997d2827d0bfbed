#pragma once

// The game layer's own HUD: the containers at the tags and z-orders the other parts
// expect (left panel tag 0 z 8, right panel tag 1 z 1, pause-and-power menu tag 4 z 2),
// the art taken from the HUD and result-screen assets, and the logic that drives it.
// Without the assets (a broken install, or a test that builds no art) the containers
// stay empty and every call below checks before it touches a node.

#include <functional>
#include <utility>
#include <vector>
#include <string>

#include "engine/base/Types.h"
#include "gameplay/GameLayerParts.h"

class ZVLabelFont;
class zvhAsset;

namespace eng {
class Menu;
class Node;
}  // namespace eng

class GameHud : public HudPart {
 public:
  static constexpr int kTagHud = 0;
  static constexpr int kTagHudRight = 1;
  static constexpr int kTagPauseMenu = 4;

  // What the HUD is built from. The assets stay the caller's; the HUD takes copies of
  // their frames.
  struct Art {
    zvhAsset* hudAsset = nullptr;
    zvhAsset* resultScreenAsset = nullptr;
    eng::Rect visibleRect;
    eng::Vec2 windowCentre;
    std::function<void()> onPause;
    std::function<void()> onPower;
  };

  struct Nodes {
    eng::Node* cutIconsEmpty[kMaxCutIcons] = {};
    eng::Node* cutIconsFilled[kMaxCutIcons] = {};
    eng::Node* progressBar = nullptr;
    eng::Node* progressFill = nullptr;
    eng::Node* progressFillClone = nullptr;
    eng::Node* targetMarker = nullptr;
    eng::Node* pauseButton = nullptr;
    eng::Node* powerButton = nullptr;
    ZVLabelFont* coinsLabel = nullptr;
    ZVLabelFont* percentageLabel = nullptr;
    ZVLabelFont* loadingLabel = nullptr;
    eng::Menu* pauseAndPowerMenu = nullptr;
    eng::Rect progressBarRect;
    eng::Rect powerButtonRect;
    // The right panel's box: the tutorial's captions stand on its lower edge.
    eng::Rect panelRect;
    // Content widths of the bar and the fill, in whole points.
    int barWidth = 0;
    int fillWidth = 0;
  };

  GameHud() = default;
  explicit GameHud(Art value) : art(std::move(value)) {}
  ~GameHud() override;

  void attach(eng::Node& gameLayer) override;
  void setNodes(const Nodes& value) { nodes = value; }
  const Nodes& getNodes() const { return nodes; }
  eng::Node* leftLayer() const { return hudLayer; }
  eng::Node* rightLayer() const { return hudRightLayer; }
  eng::Node* menuLayer() const { return pauseMenuLayer; }

  void startLevel(int cuts, int targetPercent) override;
  void resetProgressFill() override;
  void setCutIcon(int index, bool filled) override;
  void showPercent(int percent) override;
  void fillProgress(int progressValue) override;
  void blinkProgress() override;
  void showCoins(long long coins, const std::string& text) override;
  bool acceptsInput() const override;
  eng::Rect powerButtonRect() const override { return nodes.powerButtonRect; }
  eng::Menu* pauseAndPowerMenu() const override { return nodes.pauseAndPowerMenu; }
  void showLoading(bool visible) override;
  void showReplayFill(bool visible) override;
  void fillReplayProgress(int progressValue) override;
  void addCutsExplanation(eng::Node& overlay) override;
  void addTargetExplanation(eng::Node& overlay) override;
  void pulseCutIcon(int index) override;
  // The corner panels follow their corners, shrunk together where a narrow window has no room
  // for both side by side; the pause button keeps to the bottom-right corner.
  void followView(const eng::Rect& visible) override;

 private:
  void buildLeft();
  void buildRight();
  void buildMenu();
  // The tutorial's caption or cut-counter highlight, kept at the panel through a resize.
  void follow(eng::Node* node, bool highlight);
  void placeFollower(eng::Node* node, bool highlight) const;

  Art art;
  Nodes nodes;
  eng::Node* hudLayer = nullptr;
  eng::Node* hudRightLayer = nullptr;
  eng::Node* pauseMenuLayer = nullptr;
  // Both panels as built (at scale 1, in their layers' space), and the pause button's size.
  eng::Rect leftBox, rightBox, panelBox;
  eng::Size pauseSize;
  long long shownCoins = -1;
  float coinsMaxWidth = 120.0f;  // the number's room beside the coin
  int shownPercent = -1;
  // Held (retained) while the tutorial's overlay shows them; dropped once it lets them go.
  std::vector<std::pair<eng::Node*, bool>> followers;
};
