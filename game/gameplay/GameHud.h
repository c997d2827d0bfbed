#pragma once

// The game layer's own HUD: the containers at the tags and z-orders the other parts
// expect (left panel tag 0 z 8, right panel tag 1 z 1, pause-and-power menu tag 4 z 2)
// and the logic that drives the HUD's nodes. The nodes come from whoever builds the
// art (setNodes); each may be missing, and the HUD checks before every use.

#include <string>

#include "engine/base/Types.h"
#include "gameplay/GameLayerParts.h"

class ZVLabelFont;

namespace eng {
class Menu;
class Node;
}  // namespace eng

class GameHud : public HudPart {
 public:
  static constexpr int kTagHud = 0;
  static constexpr int kTagHudRight = 1;
  static constexpr int kTagPauseMenu = 4;

  struct Nodes {
    eng::Node* cutIconsEmpty[kMaxCutIcons] = {};
    eng::Node* cutIconsFilled[kMaxCutIcons] = {};
    eng::Node* progressBar = nullptr;
    eng::Node* progressFill = nullptr;
    eng::Node* targetMarker = nullptr;
    ZVLabelFont* coinsLabel = nullptr;
    ZVLabelFont* percentageLabel = nullptr;
    eng::Menu* pauseAndPowerMenu = nullptr;
    eng::Rect progressBarRect;
    eng::Rect powerButtonRect;
    // Content widths of the bar and the fill, in whole points.
    int barWidth = 0;
    int fillWidth = 0;
  };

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
  void showCoins(int coins, const std::string& text) override;
  bool acceptsInput() const override;
  eng::Rect powerButtonRect() const override { return nodes.powerButtonRect; }

 private:
  Nodes nodes;
  eng::Node* hudLayer = nullptr;
  eng::Node* hudRightLayer = nullptr;
  eng::Node* pauseMenuLayer = nullptr;
  int shownCoins = -1;
  int shownPercent = -1;
};
