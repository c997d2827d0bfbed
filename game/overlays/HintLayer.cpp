#include "overlays/HintLayer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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
#include "services/Economy.h"
#include "services/PressFeedback.h"
#include "services/ZVInApp.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"

ZVLabelFont* HintLayer::labels[3][3] = {};

namespace {

constexpr const char* kHintMenu = "/Menus/MainMenu/HintMenu/ZVHintMenu";
constexpr eng::Color3B kGrey{169, 169, 169};
constexpr eng::Color3B kWhite{255, 255, 255};

struct LabelSpot {
  float x, y, scale;  // share of the window
};
// By shop item, where its card is: name, pack size, price.
constexpr LabelSpot kSpots[3][3] = {
    {{0.35f, 0.655f, 0.8f}, {0.37f, 0.595f, 0.9f}, {0.37f, 0.547f, 0.9f}},
    {{0.65f, 0.655f, 0.8f}, {0.67f, 0.595f, 0.9f}, {0.68f, 0.545f, 0.9f}},
    {{0.5f, 0.475f, 0.8f}, {0.51f, 0.415f, 0.9f}, {0.52f, 0.365f, 0.9f}},
};
static_assert(std::size(pf::kPowerUps) == std::size(kSpots), "a card for every power-up");

// The price's place on its card: where a bought price flies to.
const LabelSpot& priceSpot(const pf::PowerUpInfo& p) {
  return kSpots[p.shopItem][2];
}
// The pack cards are 176 points wide; a name or a price keeps this far inside its card's
// edges (the card's rim and shadow take the outer points).
constexpr float kCardInset = 18.0f;
constexpr float kCardTextWidth = 176.0f - 2.0f * kCardInset;

}  // namespace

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
      if (label != nullptr && (label->getParent() == this || label->getParent() == body)) label = nullptr;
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
  // The panel and everything on it in one full-window holder that shrinks to a narrow window;
  // the veil (this layer) stays the whole window.
  body = eng::Layer::create();
  if (body == nullptr) return;
  addChild(body, 2);
  panel = kit::takeFrame(economyAsset, 0);
  if (panel != nullptr) {
    panel->setPosition(middle);
    body->addChild(panel, 2);
  }
  menu = ZVMenu::create();
  if (menu == nullptr) return;
  menu->setTouchPriority(kit::kScreenMenuPriority);
  menu->setPosition(middle);
  menu->setCallback(this, &HintLayer::hintLayerMenuCallback);
  body->addChild(menu, 2);
  if (menuGroup != nullptr) menuGroup->runMenu(menu, 1);
  for (const pf::PowerUpInfo& p : pf::kPowerUps) {
    // The card's box: its item's place on the menu and the card frame's size.
    eng::Node* item = menu->getChildByTag(p.shopItem);
    const eng::Size card = kit::frameBox(economyAsset, 1 + 2 * p.shopItem).size;
    const eng::Vec2 cardAt = item != nullptr ? menu->convertToWorldSpace(item->getPosition()) : middle;
    char size[16], price[16];
    std::snprintf(size, sizeof size, "X%d", p.packSize);
    std::snprintf(price, sizeof price, "%d", p.packPrice);
    const char* texts[3] = {p.shopName, size, price};
    for (int k = 0; k < 3; ++k) {
      const LabelSpot& spot = kSpots[p.shopItem][k];
      ZVLabelFont* label =
          kit::makeText(k == 0 ? kit::TextRole::Heading : kit::TextRole::Count, kit::Font::Popup, texts[k]);
      labels[p.shopItem][k] = label;
      if (label == nullptr) continue;
      // Centred on its spot, the label may take twice the room between the spot and the
      // nearer side of the card (less the inset).
      const float x = spot.x * window.width;
      float room = kCardTextWidth;
      if (card.width > 0.0f) {
        const float left = x - (cardAt.x - card.width * 0.5f + kCardInset);
        const float right = cardAt.x + card.width * 0.5f - kCardInset - x;
        room = std::max(0.0f, 2.0f * std::min(left, right));
      }
      float scale = spot.scale;
      const float width = label->getContentSize().width * scale;
      if (width > room && width > 0.0f) scale *= room / width;
      label->setScale(scale);
      label->setPosition(x, spot.y * window.height);
      label->setColor(kGrey);
      body->addChild(label, 6);
    }
  }
  colourLabels(HelloWorld::getLevel());
  kit::showMissingMenus(body, {{menuGroup, kHintMenu}}, middle, 10);
  onViewResized();
}

void HintLayer::onViewResized() {
  if (body != nullptr) fit::layerToVisibleWidth(body, panel);
}

void HintLayer::colourLabels(int level) {
  for (const pf::PowerUpInfo& p : pf::kPowerUps) {
    for (ZVLabelFont* label : labels[p.shopItem]) {
      if (label != nullptr) label->setColor(level >= p.firstLevel ? kWhite : kGrey);
    }
  }
}

void HintLayer::hintLayerMenuCallback(eng::Ref* sender) {
  const int item = static_cast<ZVMenu*>(sender)->selectedIndex;
  if (item == kClose) {
    closeMenuCallback();
    return;
  }
  if (const pf::PowerUpInfo* p = pf::powerUpOfShopItem(item)) buy(p->type);
}

void HintLayer::buy(pf::PowerUp type) {
  const pf::PowerUpInfo& p = pf::powerUpOf(type);
  // One purchase at a time: a press while the price is still flying is ignored.
  if (flying != nullptr) return;
  const int level = HelloWorld::getLevel();
  const long long coins = ZVInApp::getinstance()->getTotalCoinsEarned();
  const bool canPay = coins >= p.packPrice && level >= p.firstLevel;
  if (!canPay) {
    // The shop stays open: the card shakes and says what is missing, nothing is charged.
    eng::Node* card = menu != nullptr ? menu->getChildByTag(p.shopItem) : nullptr;
    if (level < p.firstLevel) {
      feedback::refuse(card, "Opens at level " + std::to_string(p.firstLevel));
    } else {
      feedback::refuse(card, feedback::shortfallLine(p.packPrice, coins));
    }
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", p.packPrice);
  flying = kit::makeText(kit::TextRole::Count, text);
  if (flying == nullptr) {
    arrive(type);
    return;
  }
  flying->setScale(2.0f);
  flying->setVisible(level >= p.firstLevel);
  flying->setPosition(100.0f, window.height);
  body->addChild(flying, 6);
  const LabelSpot& to = priceSpot(p);
  flying->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, eng::Vec2(to.x * window.width, to.y * window.height)),
                             eng::CallFunc::create([this, type] { arrive(type); })}));
}

void HintLayer::arrive(pf::PowerUp type) {
  if (flying != nullptr) {
    flying->removeFromParentAndCleanup(true);
    flying = nullptr;
  }
  const pf::PowerUpInfo& p = pf::powerUpOf(type);
  if (!pf::isAvailable(type, HelloWorld::getLevel())) return;
  // The price and the pack land together, or neither does.
  const bool bought = pf::economy::charge(p.packPrice, [&p](eng::UserDefault& store) {
    store.setIntegerForKey(p.countKey, store.getIntegerForKey(p.countKey) + p.packSize);
  });
  if (bought && powerUpLayer != nullptr) powerUpLayer->showCount(type);
}

void HintLayer::closeMenuCallback() {
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  if (gameLayer != nullptr) gameLayer->resumeWorld();
  setTouchEnabled(false);
  if (powerUpLayer != nullptr) powerUpLayer->hintLayerSetVisible(false);
  setVisible(false);
}
