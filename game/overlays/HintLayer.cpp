#include "overlays/HintLayer.h"

#include <cstdio>

#include "services/GameEngine.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/zvhMenuGroup.h"
#include "gameplay/HelloWorld.h"
#include "overlays/OverlayKit.h"
#include "overlays/PowerUpLayer.h"
#include "services/ZVInApp.h"
#include "services/ScreenKit.h"

ZVLabelFont* HintLayer::labels[3][3] = {};

namespace {

constexpr const char* kHintMenu = "/Menus/MainMenu/HintMenu/ZVHintMenu";
constexpr eng::Color3B kGrey{169, 169, 169};
constexpr eng::Color3B kWhite{255, 255, 255};

constexpr HintLayer::Pack kPacks[] = {
    {HintLayer::kPowerCutPack, 5000, 7, "PowerCutCount", 0.37f, 0.547f},
    {HintLayer::kExtraSlicePack, 1500, 4, "ExtraSliceCount", 0.68f, 0.545f},
    {HintLayer::kHintPack, 10000, 3, "HintCount", 0.52f, 0.365f},
};

struct LabelSpot {
  const char* text;
  float x, y, scale;
};
// By pack item: name, multiplier, price.
constexpr LabelSpot kSpots[3][3] = {
    {{"POWER CUT", 0.35f, 0.655f, 0.8f}, {"X5", 0.37f, 0.595f, 0.9f}, {"5000", 0.37f, 0.547f, 0.9f}},
    {{"EXTRA SLICE", 0.65f, 0.655f, 0.8f}, {"X5", 0.67f, 0.595f, 0.9f}, {"1500", 0.68f, 0.545f, 0.9f}},
    {{"HINT", 0.5f, 0.475f, 0.8f}, {"X5", 0.51f, 0.415f, 0.9f}, {"10000", 0.52f, 0.365f, 0.9f}},
};
// The pack cards are 176 points wide; a name never runs past its card.
constexpr float kCardTextWidth = 160.0f;

}  // namespace

const HintLayer::Pack* HintLayer::pack(int item) {
  for (const Pack& p : kPacks) {
    if (p.item == item) return &p;
  }
  return nullptr;
}

HintLayer* HintLayer::create() {
  auto* layer = new HintLayer();
  return eng::autoreleased(layer, layer->init());
}

bool HintLayer::init() {
  if (!eng::LayerColor::initWithColor(eng::Color4B{82, 0, 125, 180}, 0.0f, 0.0f)) return false;
  window = eng::Director::getInstance()->getWinSize();
  setContentSize(window);
  loadHintLayerAsset();
  createHintLayer();
  return true;
}

HintLayer::~HintLayer() {
  for (auto& row : labels) {
    for (ZVLabelFont*& label : row) {
      if (label != nullptr && label->getParent() == this) label = nullptr;
    }
  }
  if (panel != nullptr) panel->removeFromParent();
  if (menu != nullptr) menu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(menuGroup);
  kit::deleteAsset(economyAsset);
}

void HintLayer::loadHintLayerAsset() {
  economyAsset = kit::loadAsset(kit::kEconomyAsset);
  menuGroup = kit::loadMenu(kHintMenu);
}

void HintLayer::createHintLayer() {
  const eng::Vec2 middle(0.5f * window.width, 0.5f * window.height);
  panel = kit::takeFrame(economyAsset, 0);
  if (panel != nullptr) {
    panel->setPosition(middle);
    addChild(panel, 2);
  }
  menu = ZVMenu::create();
  if (menu == nullptr) return;
  menu->setTouchPriority(kit::kScreenMenuPriority);
  menu->setPosition(middle);
  menu->setCallback(this, &HintLayer::hintLayerMenuCallback);
  addChild(menu, 2);
  for (int p = 0; p < 3; ++p) {
    for (int k = 0; k < 3; ++k) {
      const LabelSpot& spot = kSpots[p][k];
      ZVLabelFont* label = kit::makeLabel(kit::Font::Popup, spot.text);
      labels[p][k] = label;
      if (label == nullptr) continue;
      float scale = spot.scale;
      const float width = label->getContentSize().width * scale;
      if (width > kCardTextWidth) scale *= kCardTextWidth / width;
      label->setScale(scale);
      label->setPosition(spot.x * window.width, spot.y * window.height);
      label->setColor(kGrey);
      addChild(label, 6);
    }
  }
  if (menuGroup != nullptr) menuGroup->runMenu(menu, 1);
  colourLabels(HelloWorld::getLevel());
}

void HintLayer::colourLabels(int level) {
  for (const Pack& p : kPacks) {
    for (ZVLabelFont* label : labels[p.item]) {
      if (label != nullptr) label->setColor(level >= p.fromLevel ? kWhite : kGrey);
    }
  }
}

void HintLayer::hintLayerMenuCallback(eng::Ref* sender) {
  const int item = static_cast<ZVMenu*>(sender)->selectedIndex;
  if (item == kClose) {
    closeMenuCallback();
    return;
  }
  buy(item);
}

void HintLayer::buy(int item) {
  const Pack* p = pack(item);
  // One purchase at a time: a press while the price is still flying is ignored.
  if (p == nullptr || flying != nullptr) return;
  const int level = HelloWorld::getLevel();
  const long long coins = ZVInApp::getinstance()->getTotalCoinsEarned();
  const bool canPay = coins >= p->price && (item != kHintPack || level >= 3);
  if (!canPay) {
    if (level < p->fromLevel) return;
    // Not enough coins for a pack that is on sale: back to the game, as closing does.
    closeMenuCallback();
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", p->price);
  flying = kit::makeLabel(kit::Font::Popup, text);
  if (flying == nullptr) {
    arrive(item);
    return;
  }
  flying->setScale(2.0f);
  flying->setVisible(level >= p->fromLevel);
  flying->setPosition(100.0f, window.height);
  addChild(flying, 6);
  flying->runAction(eng::Sequence::create(
      {eng::MoveTo::create(0.5f, eng::Vec2(p->priceX * window.width, p->priceY * window.height)),
       eng::CallFunc::create([this, item] { arrive(item); })}));
}

void HintLayer::arrive(int item) {
  if (flying != nullptr) {
    flying->removeFromParentAndCleanup(true);
    flying = nullptr;
  }
  const Pack* p = pack(item);
  ZVInApp* inApp = ZVInApp::getinstance();
  if (p == nullptr || inApp->getTotalCoinsEarned() < p->price || HelloWorld::getLevel() < p->fromLevel) return;
  inApp->setTotalStarsEarned(0);
  inApp->setTotalCoinsEarned(inApp->getTotalCoinsEarned() - p->price);
  inApp->UpdateTotalCoins();
  eng::UserDefault* store = eng::UserDefault::getInstance();
  int count = 0;
  {
    // The price and the pack land together, or neither does.
    eng::UserDefault::Batch batch;
    store->setInteger64ForKey("TotalCoinsEarned", inApp->getTotalCoinsEarned());
    count = store->getIntegerForKey(p->countKey) + kPackSize;
    store->setIntegerForKey(p->countKey, count);
  }
  store->flush();
  GameEngine::getinstance()->setLableCoinsEarned(inApp->getTotalCoinsEarned());
  ZVLabelFont* label = item == kPowerCutPack    ? PowerUpLayer::pCoinsForPowerCut
                       : item == kExtraSlicePack ? PowerUpLayer::pCoinsForExtraSlice
                                                 : PowerUpLayer::pCoinsForHint;
  if (label != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    label->setString(text);
  }
}

void HintLayer::closeMenuCallback() {
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  if (gameLayer != nullptr) gameLayer->resumeWorld();
  setTouchEnabled(false);
  if (powerUpLayer != nullptr) powerUpLayer->hintLayerSetVisible(false);
  setVisible(false);
}
