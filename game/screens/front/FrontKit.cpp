/*
 * Builds the pieces that the screens before play have in common and places them by the visible
 * area's corners. The coin counter and the back button sit in pins, so they follow their corner
 * after a resize without help from the screen. The coin counter works in two steps: addCoinCounter
 * creates the label and records the width its number may take, and refreshCoins then uses that
 * width whenever the text changes.
 */
#include "screens/front/FrontKit.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/textures/TextureCache.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAsset.h"
#include "services/GameEngine.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"
#include "services/ZVInApp.h"

namespace front {

// The centre is the design's, while the corners are those of the visible part, so the two differ
// in how they react to a cropped window. The bottom corners are raised by 7 % of the visible
// height: 67.2 points when 960 are visible.
Anchors anchors() {
  eng::Director* director = eng::Director::getInstance();
  const eng::Size win = director->getWinSize();
  const eng::Size visible = director->getVisibleSize();
  const eng::Vec2 origin = director->getVisibleOrigin();
  Anchors a;
  a.visible = visible;
  a.centre = {win.width * 0.5f, win.height * 0.5f};
  a.topLeft = {origin.x, origin.y + visible.height};
  a.topRight = {origin.x + visible.width, origin.y + visible.height};
  a.bottomLeft = {origin.x, origin.y + 0.07f * visible.height};
  a.bottomRight = {origin.x + visible.width, origin.y + 0.07f * visible.height};
  return a;
}

namespace {
// The width the number may take beside the coin, in every screen's counter (one asset).
float coinTextWidth = 110.0f;
}  // namespace

ZVLabelFont* addCoinCounter(eng::Node* into, zvhAsset* hud, int z) {
  const Anchors a = anchors();
  // A new pin has no offset, so its children can take positions in design coordinates, as the
  // anchors give them.
  eng::Node* parent = fit::Pin::create(0.0f, 1.0f);
  if (parent == nullptr || into == nullptr) return nullptr;
  into->addChild(parent, z);
  if (eng::Node* bar = cloneFrame(hud, kHudBar)) {
    bar->setPosition(a.topLeft);
    parent->addChild(bar, z);
  }
  // Stand-by box for the label's layout, used when the coin box frame cannot be had; otherwise the
  // frame's own bounding box replaces it.
  eng::Rect box(a.topLeft.x + 10.0f, a.topLeft.y - 66.0f, 180.0f, 56.0f);
  if (eng::Node* coins = cloneFrame(hud, kCoinBox)) {
    coins->setPosition(a.topLeft);
    parent->addChild(coins, z + 1);
    box = coins->getBoundingBox();
  }
  ZVInApp* inApp = ZVInApp::getinstance();
  GameEngine::getinstance()->setLableCoinsEarned(inApp->getTotalCoinsEarned());
  ZVLabelFont* label =
      kit::makeText(kit::TextRole::Count, kit::Font::Level, GameEngine::getinstance()->getLableCoinsEarned());
  if (label != nullptr) {
    // The coin sits at the box's left end; the number takes the rest.
    label->setPosition(box.getMidX() + box.size.width * 0.1f, box.getMidY());
    // Kept for refreshCoins, which receives only the label. A box 180 points wide leaves 111.6 for
    // the number.
    coinTextWidth = box.size.width * 0.62f;
    label->fitWidth(coinTextWidth);
    parent->addChild(label, z + 6);
  }
  return label;
}

void refreshCoins(ZVLabelFont* label) {
  GameEngine* engine = GameEngine::getinstance();
  // The engine's text is updated even when there is no label to show it.
  engine->setLableCoinsEarned(ZVInApp::getinstance()->getTotalCoinsEarned());
  if (label == nullptr) return;
  const std::string before = label->getString();
  label->setString(engine->getLableCoinsEarned(), true);
  // This runs every frame, so the width is fitted again only when the text has changed, for
  // instance when the balance gains a digit.
  if (label->getString() != before) label->fitWidth(coinTextWidth);
}

// Returns null when a button picture, the item or the menu cannot be made. The callback is copied
// into the item, so the caller's function object need not outlive this call.
eng::Node* makeBackButton(zvhAsset* mainMenu, std::function<void()> pressed) {
  eng::Node* normal = cloneFrame(mainMenu, kBackButton);
  eng::Node* selected = cloneFrame(mainMenu, kBackButtonPressed);
  if (normal == nullptr || selected == nullptr) return nullptr;
  eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, selected);
  if (item == nullptr) return nullptr;
  item->setCallback([pressed](eng::Ref*) {
    if (pressed) pressed();
  });
  eng::Menu* menu = eng::Menu::create();
  if (menu == nullptr) return nullptr;
  menu->addChild(item);
  menu->setTouchPriority(kit::kScreenMenuPriority);
  const Anchors a = anchors();
  const eng::Size size = item->getContentSize();
  menu->setPosition(eng::Vec2(0.0f, 0.0f));
  item->setPosition(a.bottomLeft.x + size.width * 0.5f, a.bottomLeft.y + size.height * 0.5f);
  // The shares must match the bottomLeft anchor, left edge and 7 % up, or the button would drift
  // from its place on a resize.
  eng::Node* pin = fit::Pin::create(0.0f, 0.07f);
  // Without a pin the button still works, but stays where it was laid out.
  if (pin == nullptr) return menu;
  pin->addChild(menu);
  return pin;
}

eng::ParticleSystemQuad* makeFallingParticles(bool boxes) {
  const unsigned count = boxes ? 20 : 5;
  eng::ParticleSystemQuad* p = eng::ParticleSystemQuad::create(count);
  if (p == nullptr) return nullptr;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  const float life = 8.0f;
  p->setDuration(-1.0f);
  // The start speed is zero, so gravity alone moves the particles: 0.5 * 100 * 8 * 8 = 3200 points
  // over a life of 8 seconds.
  p->setGravity({0.0f, -100.0f});
  p->setSpeed(0.0f);
  p->setSpeedVar(0.0f);
  // Born a tenth of the height above the top edge, so they do not pop into view; the variance of
  // half the width spreads them from side to side.
  p->setPosition(0.5f * win.width, 1.1f * win.height);
  p->setPosVar({0.5f * win.width, 0.0f});
  p->setLife(life);
  p->setLifeVar(0.0f);
  p->setStartSize(boxes ? 35.0f : 300.0f);
  p->setStartSizeVar(boxes ? 10.0f : 50.0f);
  p->setEndSize(boxes ? 10.0f : 100.0f);
  p->setEndSizeVar(boxes ? 10.0f : 50.0f);
  if (boxes) {
    p->setAngle(0.0f);
    p->setAngleVar(360.0f);
    p->setStartSpinVar(45.0f);
  }
  const float alpha = boxes ? 0.25f : 0.15f;
  p->setStartColor({0.62f, 1.0f, 0.0f, alpha});
  p->setStartColorVar({1.0f, 1.0f, 1.0f, 0.1f});
  p->setEndColor({0.91f, 1.0f, 0.91f, 0.1f});
  p->setEndColorVar({0.78f, 0.86f, 0.94f, 0.1f});
  // Emitting the full count over one lifetime keeps the number alive steady: 20 boxes / 8 s = 2.5
  // per second, 5 strips / 8 s = 0.625.
  p->setEmissionRate(static_cast<float>(count) / life);
  p->setOpacityModifyRGB(true);
  const std::string picture = boxes ? "sprite/block.png" : "sprite/strip.png";
  if (eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(
          eng::FileUtils::getInstance()->fullPathForFilename(picture))) {
    p->setTexture(texture);
  } else {
    eng::logError("screens: %s is missing; the falling particles are drawn untextured", picture.c_str());
  }
  p->setBlendAdditive(boxes);
  return p;
}

// The menus' colours are the starting value, so 0 and any code without a case of its own keep
// them.
void applySideFill(int themeCode) {
  // Each pair is a theme background's top and bottom colour, dimmed to a third, so the
  // game's own picture stays the brightest thing on the screen.
  eng::Color3B top{58, 20, 72};
  eng::Color3B bottom{28, 10, 44};
  switch (themeCode) {
    case 100:
      top = {86, 30, 64};
      bottom = {40, 16, 52};
      break;
    case 200:
      top = {34, 66, 44};
      bottom = {18, 40, 26};
      break;
    case 300:
      top = {30, 34, 70};
      bottom = {14, 16, 38};
      break;
    default:
      break;
  }
  eng::Director::getInstance()->setSideFill(top, bottom);
}

}  // namespace front
