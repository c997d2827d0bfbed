#include "gameplay/GameHud.h"

#include <algorithm>
#include <cstdio>

#include "services/GameEngine.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenuItemSprite.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "gameplay/LevelProgress.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"

namespace {

// HUD frames (the HUD asset).
constexpr int kFrameLeftPanel = 0;
constexpr int kFrameRightPanel = 1;
constexpr int kFrameProgressBar = 2;
constexpr int kFrameFillBox = 5;
constexpr int kFrameFill = 6;
constexpr int kFrameCutEmpty = 7;
constexpr int kFrameCutFilled = 8;
constexpr int kFrameTargetMarker = 9;
constexpr int kFrameCoinCounter = 10;
constexpr int kFramePause = 11;
constexpr int kFramePausePressed = 12;
// Used only to measure where the first cut icon goes; this frame is never put on the stage.
constexpr int kFrameCutSlot = 15;
constexpr int kFrameCutsHighlight = 16;
// Result-screen frames.
constexpr int kFramePower = 79;
constexpr int kFramePowerPressed = 80;

// The tutorial's captions and "Loading..." stand on the light board: the level font
// (white with a dark outline) tinted dark brown, well over 4.5:1 against the board.
constexpr eng::Color3B kCaptionColour{92, 48, 30};

// A caption at (mid x, min y) of the right panel, hung just under the panel's edge so
// that all of it stands on the board.
// A tutorial caption sits on the HUD panel's lower edge, at its middle.
void atPanelFoot(ZVLabelFont* label, const eng::Rect& panel) {
  label->setPosition(panel.getMidX(), panel.getMinY());
}

void showNode(eng::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// A menu item lays its images out from its lower-left corner.
eng::Node* buttonImage(zvhAsset* asset, int index) {
  eng::Node* node = cloneFrame(asset, index);
  if (node == nullptr) return nullptr;
  node->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
  node->setPosition(eng::Vec2(0.0f, 0.0f));
  return node;
}

// A non-null result means the node is on the stage under `parent`; a missing frame or a missing
// parent both give null, so callers test just the result.
eng::Node* addFrame(eng::Node* parent, zvhAsset* asset, int index, const eng::Vec2& at, int z) {
  eng::Node* node = cloneFrame(asset, index);
  if (node == nullptr || parent == nullptr) return nullptr;
  node->setPosition(at);
  parent->addChild(node, z);
  return node;
}

ZVLabelFont* levelLabel(const char* text) {
  ZVFont* font = kit::font(kit::Font::Level);
  if (font == nullptr) return nullptr;
  return ZVLabelFont::create(font, text, -1.0f, ZVLabelFont::kAlignCenter);
}

}  // namespace

void GameHud::attach(eng::Node& gameLayer) {
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 8, kTagHud);
    hudLayer = layer;
  }
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 1, kTagHudRight);
    hudRightLayer = layer;
  }
  if (eng::Layer* layer = eng::Layer::create()) {
    gameLayer.addChild(layer, 2, kTagPauseMenu);
    pauseMenuLayer = layer;
  }
  if (art.hudAsset == nullptr) {
    if (art.resultScreenAsset != nullptr || art.onPause)
      eng::logError("GameHud: no HUD asset; the level plays without a HUD");
    return;
  }
  if (kit::font(kit::Font::Level) == nullptr) {
    static bool told = false;
    if (!told) eng::logError("GameHud: level font not loaded; the HUD shows no numbers");
    told = true;
  }
  buildLeft();
  buildRight();
  buildMenu();
  fit::shownRect(hudLayer, leftBox);
  fit::shownRect(hudRightLayer, rightBox);
  panelBox = nodes.panelRect;
  followView(art.visibleRect);
}

GameHud::~GameHud() {
  for (auto& f : followers) f.first->release();
}

void GameHud::follow(eng::Node* node, bool highlight) {
  node->retain();
  followers.emplace_back(node, highlight);
}

void GameHud::placeFollower(eng::Node* node, bool highlight) const {
  if (highlight) {
    // Over the cut counter wherever the window has moved or shrunk its panel.
    if (hudRightLayer == nullptr) return;
    const eng::Vec2 corner(art.visibleRect.getMaxX(), art.visibleRect.getMaxY());
    node->setPosition(hudRightLayer->nodeToParentTransform().apply(corner));
    node->setScale(hudRightLayer->getScaleX());
  } else if (auto* label = dynamic_cast<ZVLabelFont*>(node)) {
    atPanelFoot(label, nodes.panelRect);
  }
}

void GameHud::followView(const eng::Rect& v) {
  if (art.hudAsset == nullptr) return;
  const eng::Rect& built = art.visibleRect;
  // The two panels share the top edge: in a window too narrow for both they shrink together,
  // keeping a small gap between them.
  constexpr float kGap = 6.0f;
  const float need = leftBox.size.width + rightBox.size.width + kGap;
  const float scale = need > v.size.width && need > 0.0f ? std::max(0.5f, v.size.width / need) : 1.0f;
  fit::pinPoint(hudLayer, {built.getMinX(), built.getMaxY()}, {v.getMinX(), v.getMaxY()}, scale);
  fit::pinPoint(hudRightLayer, {built.getMaxX(), built.getMaxY()}, {v.getMaxX(), v.getMaxY()}, scale);
  if (hudRightLayer != nullptr && panelBox.size.width > 0.0f)
    nodes.panelRect = hudRightLayer->nodeToParentTransform().apply(panelBox);
  if (nodes.pauseAndPowerMenu != nullptr) nodes.pauseAndPowerMenu->setPosition(v.origin);
  if (nodes.pauseButton != nullptr)
    nodes.pauseButton->setPositionX(v.size.width - pauseSize.width * 0.5f - 10.0f);
  // The tutorial's captions under the panel move with it; those its overlay let go are dropped.
  std::vector<std::pair<eng::Node*, bool>> kept;
  for (auto& f : followers) {
    if (f.first->getParent() == nullptr) {
      f.first->release();
      continue;
    }
    placeFollower(f.first, f.second);
    kept.push_back(f);
  }
  followers.swap(kept);
}

// Coin counter at the top-left corner; "Loading..." in the middle for the hint replay.
void GameHud::buildLeft() {
  const eng::Vec2 corner(art.visibleRect.getMinX(), art.visibleRect.getMaxY());
  addFrame(hudLayer, art.hudAsset, kFrameLeftPanel, corner, 2);
  eng::Node* counter = addFrame(hudLayer, art.hudAsset, kFrameCoinCounter, corner, 2);
  if (counter != nullptr && hudLayer != nullptr) {
    if (ZVLabelFont* label = levelLabel(GameEngine::getinstance()->getLableCoinsEarned())) {
      const eng::Rect box = counter->getBoundingBox();
      // The counter's left end holds the coin: the number is centred on the rest.
      label->setPosition(box.getMidX(), box.getMidY());
      coinsMaxWidth = box.size.width * 0.48f;  // centred: clear of the coin at the left
      label->fitWidth(coinsMaxWidth);
      hudLayer->addChild(label, 3);
      nodes.coinsLabel = label;
    }
  }
  if (ZVLabelFont* loading = levelLabel("Loading...")) {
    loading->setColor(kCaptionColour);
    loading->setPosition(art.windowCentre);
    loading->setVisible(false);
    if (hudLayer != nullptr) hudLayer->addChild(loading, 1);
    nodes.loadingLabel = loading;
  }
}

// Cut counter and progress bar at the top-right corner.
void GameHud::buildRight() {
  const eng::Vec2 corner(art.visibleRect.getMaxX(), art.visibleRect.getMaxY());
  if (eng::Node* panel = addFrame(hudRightLayer, art.hudAsset, kFrameRightPanel, corner, 1))
    nodes.panelRect = panel->getBoundingBox();
  eng::Node* fillBox = addFrame(hudRightLayer, art.hudAsset, kFrameFillBox, corner, 3);

  eng::Rect slot;
  if (eng::Node* slotNode = cloneFrame(art.hudAsset, kFrameCutSlot)) {
    slotNode->setPosition(corner);
    slot = slotNode->getBoundingBox();
  }
  for (int i = 0; i < kMaxCutIcons; ++i) {
    const eng::Vec2 at(slot.getMidX() + static_cast<float>(i) * slot.size.width, slot.getMidY());
    nodes.cutIconsEmpty[i] = addFrame(hudRightLayer, art.hudAsset, kFrameCutEmpty, at, 2);
    nodes.cutIconsFilled[i] = addFrame(hudRightLayer, art.hudAsset, kFrameCutFilled, at, 3);
    showNode(nodes.cutIconsEmpty[i], false);
    showNode(nodes.cutIconsFilled[i], false);
  }

  nodes.progressBar = addFrame(hudRightLayer, art.hudAsset, kFrameProgressBar, corner, 2);
  if (nodes.progressBar != nullptr) {
    nodes.progressBarRect = nodes.progressBar->getBoundingBox();
    nodes.barWidth = static_cast<int>(nodes.progressBar->getContentSize().width);
  }
  const eng::Rect fillRect = fillBox != nullptr ? fillBox->getBoundingBox() : eng::Rect();
  const eng::Vec2 fillAt(fillRect.getMidX() + 7.0f, fillRect.getMidY() - 1.0f);
  nodes.progressFill = addFrame(hudRightLayer, art.hudAsset, kFrameFill, fillAt, 2);
  if (nodes.progressFill != nullptr)
    nodes.fillWidth = static_cast<int>(nodes.progressFill->getContentSize().width);
  nodes.targetMarker = addFrame(hudRightLayer, art.hudAsset, kFrameTargetMarker, corner, 3);
  nodes.progressFillClone = addFrame(hudRightLayer, art.hudAsset, kFrameFill, fillAt, 2);
  showNode(nodes.progressFillClone, false);

  if (ZVLabelFont* label = levelLabel("")) {
    label->setPosition(nodes.progressBarRect.getMidX() + 5.0f, nodes.progressBarRect.getMidY() + 2.0f);
    if (hudRightLayer != nullptr) hudRightLayer->addChild(label, 3);
    nodes.percentageLabel = label;
  }
}

// Pause at the bottom right, power at the bottom left.
void GameHud::buildMenu() {
  if (pauseMenuLayer == nullptr) return;
  std::vector<eng::MenuItem*> items;
  eng::Node* pauseNormal = buttonImage(art.hudAsset, kFramePause);
  eng::Node* pausePressed = buttonImage(art.hudAsset, kFramePausePressed);
  if (pauseNormal != nullptr && pausePressed != nullptr) {
    if (ZVMenuItemSprite* item = ZVMenuItemSprite::create(pauseNormal, pausePressed)) {
      const eng::Size size = pauseNormal->getContentSize();
      pauseSize = size;
      item->setPosition(art.visibleRect.size.width - size.width * 0.5f - 10.0f, size.height * 0.5f + 10.0f);
      std::function<void()> onPause = art.onPause;
      item->eng::MenuItem::setCallback([onPause](eng::Ref*) {
        if (onPause) onPause();
      });
      items.push_back(item);
      nodes.pauseButton = item;
    }
  }
  eng::Node* powerNormal = buttonImage(art.resultScreenAsset, kFramePower);
  eng::Node* powerPressed = buttonImage(art.resultScreenAsset, kFramePowerPressed);
  if (powerNormal != nullptr && powerPressed != nullptr) {
    if (ZVMenuItemSprite* item = ZVMenuItemSprite::create(powerNormal, powerPressed)) {
      const eng::Size size = powerNormal->getContentSize();
      item->setPosition(size.width * 0.5f + 10.0f, size.height * 0.5f + 10.0f);
      // The panel slides out of this rectangle (its origin is the button's centre).
      nodes.powerButtonRect =
          eng::Rect(size.width * 0.5f + 10.0f, size.height * 0.5f + 10.0f, size.width, size.height);
      std::function<void()> onPower = art.onPower;
      item->eng::MenuItem::setCallback([onPower](eng::Ref*) {
        if (onPower) onPower();
      });
      items.push_back(item);
      nodes.powerButton = item;
    }
  }
  if (items.empty()) return;
  eng::Menu* menu = eng::Menu::createWithArray(items);
  if (menu == nullptr) return;
  menu->setPosition(art.visibleRect.origin);
  menu->setHandlerPriority(eng::kMenuHandlerPriority);
  menu->setTouchEnabled(true);
  pauseMenuLayer->addChild(menu, 3);
  nodes.pauseAndPowerMenu = menu;
}

void GameHud::startLevel(int cuts, int targetPercent) {
  for (int i = 0; i < kMaxCutIcons; ++i) {
    // A filled icon covers its empty slot: the slot is drawn only once the cut is spent.
    showNode(nodes.cutIconsEmpty[i], false);
    showNode(nodes.cutIconsFilled[i], i < cuts);
    if (nodes.cutIconsFilled[i] != nullptr) {
      nodes.cutIconsFilled[i]->stopAllActions();
      nodes.cutIconsFilled[i]->setScale(1.0f);
      if (nodes.cutIconsEmpty[i] != nullptr)
        nodes.cutIconsFilled[i]->setPosition(nodes.cutIconsEmpty[i]->getPosition());
    }
  }
  if (nodes.targetMarker != nullptr) {
    const eng::Rect& bar = nodes.progressBarRect;
    float x = bar.getMinX() + static_cast<float>(nodes.barWidth) * targetPercent * 0.01f;
    // A marker at the very end stays inside the bar.
    if (targetPercent >= 100) x = x - nodes.targetMarker->getContentSize().width + 3.0f;
    nodes.targetMarker->setPosition(x, bar.getMidY());
  }
  shownPercent = -1;
  showPercent(0);
  resetProgressFill();
}

// Stops a running fill animation before restoring the natural width; in the other order the
// animation could overwrite it on the next frame.
void GameHud::resetProgressFill() {
  if (nodes.progressFill != nullptr) {
    nodes.progressFill->stopAllActions();
    nodes.progressFill->setScaleX(1.0f);
  }
}

void GameHud::setCutIcon(int index, bool filled) {
  if (index < 0 || index >= kMaxCutIcons) return;
  // A filled icon covers its empty slot, so only one of the two is drawn.
  showNode(nodes.cutIconsEmpty[index], !filled);
  showNode(nodes.cutIconsFilled[index], filled);
}

void GameHud::pulseCutIcon(int index) {
  if (index < 0 || index >= kMaxCutIcons || nodes.cutIconsFilled[index] == nullptr) return;
  eng::Node* icon = nodes.cutIconsFilled[index];
  icon->stopAllActions();
  icon->setScale(1.0f);
  icon->runAction(
      eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.5f), eng::ScaleTo::create(0.25f, 1.0f),
                             eng::ScaleTo::create(0.25f, 1.5f), eng::ScaleTo::create(0.25f, 1.0f)}));
}

// Negative input shows as 0%. There is no upper limit here: 120 would read 120%.
void GameHud::showPercent(int percent) {
  if (nodes.percentageLabel == nullptr) return;
  const int value = percent < 0 ? 0 : percent;
  // The label is rebuilt only when the number changes.
  if (value == shownPercent) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", value);
  nodes.percentageLabel->setString(text);
  shownPercent = value;
}

// Does nothing until the fill has been measured, since its width goes into the scale.
void GameHud::fillProgress(int progressValue) {
  if (nodes.progressFill == nullptr || nodes.fillWidth <= 0) return;
  // The scale is a whole number, so the fill ends at a multiple of its own width: a 4-point fill
  // at scale 25 covers 100 points.
  const int scale = pf::progress::fillScaleX(progressValue, nodes.barWidth, nodes.fillWidth);
  // Only one scaling may run at a time, or two would pull the fill towards different widths.
  nodes.progressFill->stopAllActions();
  nodes.progressFill->runAction(eng::ScaleTo::create(1.0f, static_cast<float>(scale), 1.0f));
}

void GameHud::blinkProgress() {
  if (nodes.progressBar == nullptr) return;
  // An earlier blink may have the bar hidden at this moment; the new one must start from a visible
  // bar.
  nodes.progressBar->setVisible(true);
  nodes.progressBar->runAction(eng::Blink::create(1.0f, 4));
}

void GameHud::showCoins(long long coins, const std::string& text) {
  if (nodes.coinsLabel == nullptr || coins == shownCoins) return;
  nodes.coinsLabel->setString(text.c_str());
  nodes.coinsLabel->fitWidth(coinsMaxWidth);
  shownCoins = coins;
}

// A missing menu counts as accepting input, so the back key keeps working without buttons.
// Otherwise the menu must be both enabled and open to touches.
bool GameHud::acceptsInput() const {
  const eng::Menu* menu = nodes.pauseAndPowerMenu;
  return menu == nullptr || (menu->isEnabled() && menu->isTouchEnabled());
}

void GameHud::showLoading(bool visible) {
  showNode(nodes.loadingLabel, visible);
}

// Swaps the two fills. The replay's fill is stopped and put back to its natural width on both
// showing and hiding, so nothing of one replay carries over into the next.
void GameHud::showReplayFill(bool visible) {
  showNode(nodes.progressFill, !visible);
  if (nodes.progressFillClone == nullptr) return;
  nodes.progressFillClone->stopAllActions();
  nodes.progressFillClone->setScaleX(1.0f);
  nodes.progressFillClone->setVisible(visible);
  // The game's percentage comes back with the next game frame.
  if (!visible) shownPercent = -1;
}

// Same arithmetic as fillProgress, applied to the copy, so the game's own fill keeps its width
// while a replay runs.
void GameHud::fillReplayProgress(int progressValue) {
  if (nodes.progressFillClone == nullptr || nodes.fillWidth <= 0) return;
  const int scale = pf::progress::fillScaleX(progressValue, nodes.barWidth, nodes.fillWidth);
  nodes.progressFillClone->stopAllActions();
  nodes.progressFillClone->runAction(eng::ScaleTo::create(1.0f, static_cast<float>(scale), 1.0f));
}

// Tutorial step 2: the cut counter blinks in its highlight; "Tap to continue" repeats.
void GameHud::addCutsExplanation(eng::Node& overlay) {
  const eng::Vec2 corner(art.visibleRect.getMaxX(), art.visibleRect.getMaxY());
  if (eng::Node* highlight = addFrame(&overlay, art.hudAsset, kFrameCutsHighlight, corner, 1)) {
    placeFollower(highlight, true);
    follow(highlight, true);
    highlight->runAction(eng::Blink::create(1.0f, 4));
  }
  if (ZVLabelFont* label = levelLabel("Cuts Remaining")) {
    label->setScale(0.75f);
    label->setColor(kCaptionColour);
    atPanelFoot(label, nodes.panelRect);
    follow(label, false);
    // Hidden until the blinking starts, and shown once it is over.
    overlay.addChild(label, 2);
    label->runAction(eng::Blink::create(2.0f, 3));
  }
  if (ZVLabelFont* label = levelLabel("Tap to continue")) {
    label->setScale(0.75f);
    label->setColor(kCaptionColour);
    label->setPosition(art.windowCentre.x, art.visibleRect.size.height * 0.25f);
    overlay.addChild(label, 2);
    label->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::DelayTime::create(3.0f), eng::Blink::create(2.0f, 5), eng::DelayTime::create(2.0f)})));
  }
}

// Tutorial step 3: the target explained under the panel.
void GameHud::addTargetExplanation(eng::Node& overlay) {
  if (ZVLabelFont* label = levelLabel("Target Percentage")) {
    label->setScale(0.75f);
    label->setColor(kCaptionColour);
    atPanelFoot(label, nodes.panelRect);
    follow(label, false);
    label->setOpacity(0);
    overlay.addChild(label, 2);
    label->runAction(eng::FadeIn::create(1.0f));
  }
}
