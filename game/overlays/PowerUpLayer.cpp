/*
 * Shows the hint, extra cut and power cut buttons in a panel that slides in beside the level, and
 * spends an owned use or opens the shop when one is pressed. The game layer and assets have to be
 * set before CreateLayer, which builds everything hidden; Show and Hide then move the buttons. A
 * press goes through common and canUse, then either grantedUse and a game hook or openShop. Counts
 * and "already used" flags live in UserDefault. Action tag 1 marks the pending end of a slide and
 * tag 2 a pending introduction; each is stopped before a new one starts.
 */
#include "overlays/PowerUpLayer.h"

#include <algorithm>
#include <cstdio>

#include "services/GameEngine.h"
#include "services/MediaPlayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenuItemSprite.h"
#include "gameplay/HelloWorld.h"
#include "overlays/HintLayer.h"
#include "overlays/OverlayKit.h"
#include "services/PressFeedback.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"

bool PowerUpLayer::isLayerEnabled = false;
// Shared by all panels and parented to the game layer, not to this one, so Detach has to clear it
// before the game layer goes.
eng::Sprite* PowerUpLayer::pPowerupGlow = nullptr;

namespace {

// Texts on the cream bubble are tinted dark, as the introduction captions are.
constexpr eng::Color3B kBubbleText{92, 48, 30};
// Room between a bubble and the window's right edge.
constexpr float kBubbleMargin = 6.0f;
// Room for a bubble's pointer between the buttons and the bubble.
constexpr float kPointerRoom = 30.0f;

using pf::PowerUp;
using pf::powerUpOf;

eng::UserDefault* store() {
  return eng::UserDefault::getInstance();
}

}  // namespace

PowerUpLayer* PowerUpLayer::create() {
  auto* layer = new PowerUpLayer();
  return eng::autoreleased(layer, layer->init());
}

// The visible rectangle is kept as it was at layout time; fitBubbles later measures how far the
// window's origin has moved from it.
bool PowerUpLayer::init() {
  if (!eng::Layer::init()) return false;
  isLayerEnabled = true;
  eng::Director* director = eng::Director::getInstance();
  visibleRect = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
  const eng::Size win = director->getWinSize();
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  // Heights above baseY, 100 apart, with the hint on top.
  hint.offset = 360.0f;
  extraCut.offset = 260.0f;
  powerCut.offset = 160.0f;
  shop = HintLayer::create();
  if (shop != nullptr) {
    // The shop gets this panel here; the real game layer follows in CreateLayer, once it is known.
    shop->setGameLayer(this);
    shop->setVisible(false);
    addChild(shop, 200, 1);
  }
  return true;
}

PowerUpLayer::~PowerUpLayer() {
  UnLoadAsset();
}

// Deletes the HUD asset only if it was loaded here; a borrowed one is just forgotten. The slots
// are emptied so that no pointer to a button, label or bubble outlives this call.
void PowerUpLayer::UnLoadAsset() {
  kit::deleteAsset(ownHudAsset);
  hudAsset = nullptr;
  kit::deleteAsset(tooltipAsset);
  for (Slot* s : {&hint, &extraCut, &powerCut}) *s = Slot{};
}

// Cuts the ties to the game layer, which may go before the panel does. Afterwards the panel works
// with a null game, which its own code and the default hooks accept.
void PowerUpLayer::Detach() {
  if (pPowerupGlow != nullptr) {
    pPowerupGlow->removeFromParentAndCleanup(true);
    pPowerupGlow = nullptr;
  }
  if (shop != nullptr) shop->SetHelloworldLayer(nullptr);
  gameLayer = nullptr;
}

void PowerUpLayer::SetGameLayer(HelloWorld* game) {
  gameLayer = game;
}

// A null asset means there is no HUD to borrow from, so the panel loads and owns one. The tooltip
// asset is its own in either case.
void PowerUpLayer::SetAssets(zvhAsset* asset) {
  hudAsset = asset;
  if (hudAsset == nullptr) {
    ownHudAsset = kit::loadAsset(kit::kHudAsset);
    hudAsset = ownHudAsset.get();
  }
  tooltipAsset = kit::loadAsset(kit::kTooltipAsset);
}

PowerUpLayer::Slot& PowerUpLayer::slot(PowerUp type) {
  // Whatever is neither Hint nor ExtraCut gets the power cut's slot.
  return type == PowerUp::Hint ? hint : type == PowerUp::ExtraCut ? extraCut : powerCut;
}

const PowerUpLayer::Slot& PowerUpLayer::slot(PowerUp type) const {
  return type == PowerUp::Hint ? hint : type == PowerUp::ExtraCut ? extraCut : powerCut;
}

ZVMenuItemSprite* PowerUpLayer::getButton(PowerUp type) const {
  return slot(type).button;
}

// Extra cut and power cut share the upper bubble, so its visibility alone does not tell which of
// them is being introduced.
eng::Node* PowerUpLayer::getBubble(PowerUp type) const {
  return type == PowerUp::Hint ? hintBubble : upperBubble;
}

ZVLabelFont* PowerUpLayer::getCountLabel(PowerUp type) const {
  return slot(type).count;
}

// The pointer stands for the whole introduction: each power-up has its own, and it is shown and
// hidden along with the texts.
bool PowerUpLayer::isIntroductionShown(PowerUp type) const {
  const Slot& s = slot(type);
  return s.pointer != nullptr && s.pointer->isVisible();
}

// Takes the button rectangle relative to the visible origin. The panel ends up hidden, with its
// buttons parked at hiddenX until Show. Nodes that could not be made stay null, and the other
// methods test for that.
void PowerUpLayer::CreateLayer(const eng::Rect& r) {
  if (shop != nullptr) shop->SetHelloworldLayer(gameLayer);
  const eng::Rect& v = visibleRect;
  buttonRect = r;
  // Bubbles, texts and pointers share one holder so that fitBubbles can scale them as a whole. If
  // it cannot be made they go straight onto the panel and are not fitted.
  if (bubbles == nullptr && (bubbles = eng::Node::create()) != nullptr) addChild(bubbles, 0);
  eng::Node* onBubbles = bubbles != nullptr ? bubbles : this;

  if (pPowerupGlow != nullptr) pPowerupGlow->removeFromParentAndCleanup(true);
  pPowerupGlow =
      eng::Sprite::create(eng::FileUtils::getInstance()->fullPathForFilename("Border/PowerUpglow.png"));
  if (pPowerupGlow != nullptr && gameLayer != nullptr) {
    pPowerupGlow->setPosition(v.origin.x + r.getMinX(), v.origin.y + r.getMinY());
    pPowerupGlow->setVisible(false);
    gameLayer->addChild(pPowerupGlow, 4);
    // The pulse, 1.5 seconds a round, keeps running while the glow is hidden; showing it is only a
    // matter of visibility.
    pPowerupGlow->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeIn::create(0.75f), eng::FadeOut::create(0.75f)})));
  } else {
    // With no game layer to carry it the sprite is given up, and the pointer must not keep it.
    pPowerupGlow = nullptr;
  }

  // For a rectangle at x 60, y 40, sized 120 by 120, the buttons rest at x 60 and hide at -60; y0
  // is 100 and baseY 0, which puts power cut at 160, extra cut at 260 and hint at 360.
  shownX = r.getMinX();
  hiddenX = r.getMinX() - r.size.width;
  const float y0 = r.getMinY() + r.size.height * 0.5f;
  baseY = y0 - 100.0f;

  // Makes a power-up's title and description, hidden, over its bubble. The title sits 0.4 of the
  // half height below the top edge, 40 down on a bubble 200 high; widths are shares of the
  // bubble's own width.
  auto placeTexts = [](Slot& s, eng::Node* bubble, const pf::PowerUpInfo& i, float descriptionShare,
                       eng::Node* parent) {
    if (bubble == nullptr) return;
    const eng::Rect b = bubble->getBoundingBox();
    s.title = kit::makeText(kit::TextRole::Heading, kit::Font::Credit, i.title, 0.8f * b.size.width);
    if (s.title != nullptr) {
      s.title->setPosition(b.getMidX(), b.getMaxY() - (b.getMaxY() - b.getMidY()) * 0.4f);
      s.title->setColor(kBubbleText);
      s.title->setVisible(false);
      parent->addChild(s.title, 6);
    }
    s.description =
        kit::makeText(kit::TextRole::Body, kit::Font::Level, i.tooltip, descriptionShare * b.size.width);
    if (s.description != nullptr) {
      s.description->setScale(0.8f);
      s.description->setPosition(b.getMidX(), b.getMidY() - 10.0f);
      s.description->setColor(kBubbleText);
      s.description->setVisible(false);
      parent->addChild(s.description, 6);
    }
  };

  upperBubble = kit::cloneFrame(tooltipAsset, 0);
  if (upperBubble != nullptr) {
    upperBubble->setPosition(v.getMidX() + upperBubble->getContentSize().width * 0.1f,
                             v.origin.y + y0 + 200.0f);
    upperBubble->setVisible(false);
    onBubbles->addChild(upperBubble, 0);
    extraCut.bubble = powerCut.bubble = upperBubble;
    placeTexts(extraCut, upperBubble, powerUpOf(PowerUp::ExtraCut), 0.7f, onBubbles);
    placeTexts(powerCut, upperBubble, powerUpOf(PowerUp::PowerCut), 0.8f, onBubbles);
  }
  hintBubble = kit::cloneFrame(tooltipAsset, 0);
  if (hintBubble != nullptr) {
    // As baseY is y0 - 100, this height equals the upper bubble's y0 + 200: the two bubbles stand
    // at the same spot, and an introduction shows the one its power-up uses.
    hintBubble->setPosition(v.getMidX() + hintBubble->getContentSize().width * 0.1f,
                            v.origin.y + baseY + 300.0f);
    hintBubble->setVisible(false);
    onBubbles->addChild(hintBubble, 0);
    hint.bubble = hintBubble;
    placeTexts(hint, hintBubble, powerUpOf(PowerUp::Hint), 0.7f, onBubbles);
  }

  std::vector<eng::MenuItem*> items;
  const int level = HelloWorld::getLevel();
  for (const PowerUp type : {PowerUp::PowerCut, PowerUp::ExtraCut, PowerUp::Hint}) {
    Slot& s = slot(type);
    const pf::PowerUpInfo& i = powerUpOf(type);
    // Copies, not the frames' own nodes: the HUD asset may go with the game layer
    // before this panel does.
    eng::Node* normal = kit::cloneFrame(hudAsset, i.iconFrame);
    eng::Node* pressed = kit::cloneFrame(hudAsset, i.iconPressedFrame);
    eng::Node* disabled = kit::cloneFrame(hudAsset, i.iconDisabledFrame);
    for (eng::Node* n : {normal, pressed, disabled}) {
      if (n == nullptr) continue;
      // A menu item lays its images out from its lower-left corner.
      n->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
      n->setPosition(eng::Vec2(0.0f, 0.0f));
    }
    // Empty nodes stand in for missing normal and pressed pictures, so the button can still be
    // made. A missing disabled picture is passed on as null.
    if (normal == nullptr) normal = eng::Node::create();
    if (normal != nullptr && pressed == nullptr) pressed = eng::Node::create();
    s.button = ZVMenuItemSprite::create(normal, pressed, disabled);
    if (s.button == nullptr) continue;
    if (type == PowerUp::Hint) s.button->setTarget(this, &PowerUpLayer::HintCallback);
    if (type == PowerUp::ExtraCut) s.button->setTarget(this, &PowerUpLayer::ExtraCutCallback);
    if (type == PowerUp::PowerCut) s.button->setTarget(this, &PowerUpLayer::PowerCutCallback);
    s.button->setPosition(hiddenX, baseY + s.offset);
    // Hint and extra cut start disabled and wait for CheckForPowerUpEnabled or SetPowerUpEnabled.
    s.button->setEnabled(type == PowerUp::PowerCut);
    char text[16];
    std::snprintf(text, sizeof text, "%d", store()->getIntegerForKey(i.countKey));
    s.count = kit::makeText(kit::TextRole::Count, kit::Font::Credit, text);
    if (s.count != nullptr) {
      // On the button's dark lower edge, where it reads as the button's own count.
      s.count->setPosition(r.size.width - 24.0f, 24.0f);
      // Below the power-up's first level the count stays hidden; showCount turns it on when the
      // power-up is available.
      s.count->setVisible(level >= i.firstLevel);
      s.button->addChild(s.count, 6);
    }
    items.push_back(s.button);

    s.pointer = kit::cloneFrame(tooltipAsset, 1);
    eng::Node* onBubble = type == PowerUp::Hint ? hintBubble : upperBubble;
    if (s.pointer != nullptr) {
      const float bubbleLeft = onBubble != nullptr ? onBubble->getBoundingBox().getMinX() : v.getMidX();
      // Half its width left of the bubble and level with the button it belongs to. From there it
      // sways 10 units left and back every two seconds.
      s.pointer->setPosition(bubbleLeft - s.pointer->getContentSize().width * 0.5f,
                             v.origin.y + baseY + s.offset);
      s.pointer->setVisible(false);
      onBubbles->addChild(s.pointer, 0);
      s.pointer->runAction(eng::RepeatForever::create(
          eng::Sequence::create({eng::MoveBy::create(1.0f, eng::Vec2(-10.0f, 0.0f)),
                                 eng::MoveBy::create(1.0f, eng::Vec2(10.0f, 0.0f))})));
    }
  }
  menu = eng::Menu::createWithArray(items);
  if (menu != nullptr) {
    menu->setTouchPriority(kit::kPanelMenuPriority);
    menu->setPosition(v.origin);
    // A locked button answers its press: a shake, and the level it opens at.
    menu->setDisabledPressHandler([this](eng::MenuItem* pressed) {
      // The pressed item is matched to its power-up by pointer. Before its first level the refusal
      // names that level, "Opens at level 5" for a first level of 5; later it passes an empty
      // text.
      for (const pf::PowerUpInfo& i : pf::kPowerUps) {
        if (slot(i.type).button != pressed) continue;
        const bool early = HelloWorld::getLevel() < i.firstLevel;
        feedback::refuse(pressed, early ? "Opens at level " + std::to_string(i.firstLevel) : std::string());
      }
    });
    addChild(menu, 0);
  }
  // Done once the bubbles have their places, since the fit is computed from their boxes.
  if (bubbles != nullptr) fitBubbles(fit::visibleRect());
  setVisible(false);
}

// Buttons start from wherever they are, so a panel caught while closing turns round without a
// jump. Replacing the tag 1 action also drops Hide's pending end, which would otherwise hide the
// panel just reopened. The 0.5 second wait outlasts the slowest slide, 0.35, so panelOpened is
// called with the buttons at rest.
void PowerUpLayer::Show() {
  setVisible(true);
  auto slide = [this](Slot& s, float seconds) {
    if (s.button == nullptr) return;
    s.button->stopAllActions();
    s.button->runAction(eng::MoveTo::create(seconds, eng::Vec2(shownX, baseY + s.offset)));
  };
  slide(powerCut, 0.35f);
  slide(extraCut, 0.3f);
  slide(hint, 0.2f);
  stopActionByTag(1);
  eng::Action* done =
      runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                         if (overlay::gameHooks().panelOpened)
                                           overlay::gameHooks().panelOpened(gameLayer);
                                       })}));
  if (done != nullptr) done->setTag(1);
  if (shop != nullptr) shop->setVisible(false);
  GameEngine::getinstance()->setCurrentScene(STATE_HINTPOPUPLAYER);
}

// The panel stays visible until the 0.5 second wait is over, or the buttons would vanish instead
// of sliding out. Stopping tag 1 also cancels a panelOpened that has not yet been called.
void PowerUpLayer::Hide() {
  if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(false);
  auto slide = [this](Slot& s, float seconds) {
    if (s.button == nullptr) return;
    s.button->stopAllActions();
    s.button->runAction(eng::MoveTo::create(seconds, eng::Vec2(hiddenX, baseY + s.offset)));
  };
  slide(hint, 0.1f);
  slide(extraCut, 0.2f);
  slide(powerCut, 0.3f);
  stopActionByTag(1);
  eng::Action* done =
      runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                         // Paused (or in the replay) meanwhile: that screen keeps its state.
                                         GameEngine* engine = GameEngine::getinstance();
                                         if (engine->getCurrentScene() == STATE_HINTPOPUPLAYER)
                                           engine->setCurrentScene(STATE_GAMESCENE);
                                         setVisible(false);
                                         if (overlay::gameHooks().panelClosed)
                                           overlay::gameHooks().panelClosed(gameLayer);
                                       })}));
  if (done != nullptr) done->setTag(1);
}

// Clears the introduction's nodes and leaves the buttons and their counts as they are.
void PowerUpLayer::setvisibilityfalse() {
  for (eng::Node* n : {upperBubble, hintBubble}) {
    if (n != nullptr) n->setVisible(false);
  }
  for (Slot* s : {&hint, &extraCut, &powerCut}) {
    for (eng::Node* n :
         {s->pointer, static_cast<eng::Node*>(s->title), static_cast<eng::Node*>(s->description)}) {
      if (n != nullptr) n->setVisible(false);
    }
  }
  if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(false);
}

// Button positions are relative to the menu, so moving the menu to the new origin moves them all.
// The glow is on the game layer and has to be moved by itself.
void PowerUpLayer::onViewResized() {
  const eng::Rect v = fit::visibleRect();
  if (menu != nullptr) menu->setPosition(v.origin);
  if (bubbles != nullptr) fitBubbles(v);
  if (pPowerupGlow != nullptr)
    pPowerupGlow->setPosition(v.origin.x + buttonRect.getMinX(), v.origin.y + buttonRect.getMinY());
}

// The bubbles stand beside the buttons, wider than a narrow window leaves them: they shrink into
// the room right of the buttons, about the hint bubble's height.
void PowerUpLayer::fitBubbles(const eng::Rect& v) {
  // Full size first, so that the early returns below leave the bubbles unscaled.
  bubbles->setScale(1.0f);
  const float dy = v.origin.y - visibleRect.origin.y;
  bubbles->setPosition(0.0f, dy);
  float left = 0.0f, right = 0.0f;
  bool any = false;
  for (const eng::Node* b : {hintBubble, upperBubble}) {
    if (b == nullptr) continue;
    const eng::Rect r = b->getBoundingBox();
    left = any ? std::min(left, r.getMinX()) : r.getMinX();
    right = any ? std::max(right, r.getMaxX()) : r.getMaxX();
    any = true;
  }
  const float limit = v.getMaxX() - kBubbleMargin;
  // Nothing to shrink when the bubbles already fit; the last test also keeps the division below
  // from dividing by zero.
  if (!any || right <= limit || right <= left) return;
  // Nor may a bubble slide under the buttons: its pointer keeps the room it has on a wide window.
  float start = left;
  if (hint.button != nullptr) {
    const float buttonsRight = v.origin.x + shownX + hint.button->getContentSize().width * 0.5f;
    start = std::max(left, buttonsRight + kPointerRoom);
  }
  // No room at all right of the buttons: the bubbles keep their full size.
  if (limit <= start) return;
  // With bubbles from 200 to 600, a start of 220 and a limit of 500, the scale is 280 / 400 = 0.7.
  // The holder goes to x = 220 - 140 = 80, so the edges land on 220 and 500. The y shift keeps the
  // hint bubble's centre line at its height: at 300 it is 210 + 90.
  const float scale = std::min(1.0f, (limit - start) / (right - left));
  const float pivotY = hintBubble != nullptr ? hintBubble->getPositionY() : 0.0f;
  bubbles->setScale(scale);
  bubbles->setPosition(start - left * scale, dy + pivotY * (1.0f - scale));
}

void PowerUpLayer::ShowGlow() {
  if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(true);
}

// Reads the count afresh from the store. It can turn the label on but does not hide it.
void PowerUpLayer::showCount(PowerUp type) {
  const pf::PowerUpInfo& i = powerUpOf(type);
  Slot& s = slot(type);
  if (s.count == nullptr) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", store()->getIntegerForKey(i.countKey));
  s.count->setString(text);
  if (pf::isAvailable(type, HelloWorld::getLevel())) s.count->setVisible(true);
}

// Runs for each press, granted or not, so the use event is also sent when the press ends in the
// shop.
void PowerUpLayer::common(PowerUp type) {
  const int level = HelloWorld::getLevel();
  if (shop != nullptr) shop->colourLabels(level);
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  if (gameLayerParts().analyticsEvent) gameLayerParts().analyticsEvent(powerUpOf(type).useEvent);
  showCount(type);
}

// Call only after canUse: the count is lowered without a check and would go below zero.
void PowerUpLayer::grantedUse(PowerUp type) {
  const pf::PowerUpInfo& i = powerUpOf(type);
  {
    eng::UserDefault::Batch batch;
    store()->setIntegerForKey(i.countKey, store()->getIntegerForKey(i.countKey) - 1);
    // The introduction is over once the player has used the power-up: from now on the
    // panel's enabling follows the game (SetPowerUpEnabled).
    store()->setBoolForKey(i.freeUseKey, true);
  }
  // Outside the inner block, so the batch has ended before the flush.
  store()->flush();
  showCount(type);
}

// The panel itself starts taking touches at screen priority while the shop is up;
// hintLayerSetVisible ends that.
void PowerUpLayer::openShop() {
  if (gameLayer != nullptr) gameLayer->pauseWorld();
  GameEngine::getinstance()->setCurrentScene(STATE_HINTPOPUPLAYER);
  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(kit::kScreenPriority);
  setTouchEnabled(true);
  if (shop != nullptr) {
    shop->colourLabels(HelloWorld::getLevel());
    shop->setVisible(true);
  }
}

// A use is granted while one is owned and the power-up is available on this level; otherwise
// the shop opens.
bool PowerUpLayer::canUse(PowerUp type) const {
  return store()->getIntegerForKey(powerUpOf(type).countKey) > 0 &&
         pf::isAvailable(type, HelloWorld::getLevel());
}

void PowerUpLayer::HintCallback(eng::Ref*) {
  common(PowerUp::Hint);
  if (!canUse(PowerUp::Hint)) {
    openShop();
    return;
  }
  grantedUse(PowerUp::Hint);
  // The replay takes the screen: the panel goes at once, and nothing it had pending
  // (a slide's end, an introduction's opening) may touch the state while it runs.
  stopActionByTag(1);
  stopActionByTag(2);
  for (Slot* s : {&hint, &extraCut, &powerCut}) {
    if (s->button == nullptr) continue;
    s->button->stopAllActions();
    s->button->setPosition(hiddenX, baseY + s->offset);
  }
  setVisible(false);
  // The slide's end, which normally calls this, was stopped above, so it is called by hand.
  if (overlay::gameHooks().panelClosed) overlay::gameHooks().panelClosed(gameLayer);
  if (gameLayer != nullptr) {
    // The game is marked as replaying and stops taking touches before the replay starts.
    gameLayer->setHintRunning(true);
    gameLayer->setTouchEnabled(false);
  }
  if (overlay::gameHooks().startHint) overlay::gameHooks().startHint(gameLayer);
  for (eng::Node* n : {hint.bubble, hint.pointer}) {
    if (n != nullptr) n->setVisible(false);
  }
  if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(false);
  if (hint.button != nullptr) hint.button->setEnabled(true);
}

// The button is enabled on both paths, and after the hook on the granted one, so that setting has
// the last word.
void PowerUpLayer::PowerCutCallback(eng::Ref*) {
  common(PowerUp::PowerCut);
  if (!canUse(PowerUp::PowerCut)) {
    if (powerCut.button != nullptr) powerCut.button->setEnabled(true);
    openShop();
    return;
  }
  grantedUse(PowerUp::PowerCut);
  for (eng::Node* n : {powerCut.bubble, powerCut.pointer}) {
    if (n != nullptr) n->setVisible(false);
  }
  if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(false);
  if (overlay::gameHooks().armPowerCut) overlay::gameHooks().armPowerCut(gameLayer);
  if (powerCut.button != nullptr) powerCut.button->setEnabled(true);
}

void PowerUpLayer::ExtraCutCallback(eng::Ref*) {
  common(PowerUp::ExtraCut);
  if (canUse(PowerUp::ExtraCut)) {
    // Tested before grantedUse, so a press at the limit costs nothing: with 6 cuts left it returns
    // here, with 5 it goes through.
    if (HelloWorld::inPlay().remainingCuts > 5) return;
    grantedUse(PowerUp::ExtraCut);
    if (overlay::gameHooks().addExtraCut) overlay::gameHooks().addExtraCut(gameLayer);
    for (eng::Node* n : {extraCut.pointer, extraCut.bubble}) {
      if (n != nullptr) n->setVisible(false);
    }
    if (pPowerupGlow != nullptr) pPowerupGlow->setVisible(false);
    if (extraCut.button != nullptr) extraCut.button->setEnabled(true);
    return;
  }
  if (extraCut.button != nullptr) extraCut.button->setEnabled(true);
  openShop();
}

// Used to leave the shop: the state returns to the game and the panel stops taking touches,
// whichever visibility is asked for.
void PowerUpLayer::hintLayerSetVisible(bool visible) {
  if (!isLayerEnabled) return;
  GameEngine::getinstance()->setCurrentScene(STATE_GAMESCENE);
  setTouchEnabled(false);
  if (shop != nullptr) shop->setVisible(visible);
}

// Sets the button, then introduces the power-up if this is its first level and it has not been
// used yet; grantedUse writes the flag that ends this.
void PowerUpLayer::CheckForPowerUpEnabled(PowerUp type, bool enabled, int level) {
  const pf::PowerUpInfo& i = powerUpOf(type);
  Slot& s = slot(type);
  if (s.button != nullptr) s.button->setEnabled(enabled);
  if (store()->getBoolForKey(i.freeUseKey) || level != i.firstLevel) return;
  // Two power-ups share a bubble, so the other's texts must go or they would overlap. The loop
  // hides this slot's nodes too and therefore has to run before they are shown.
  for (Slot* other : {&hint, &extraCut, &powerCut}) {
    for (eng::Node* n : {other->pointer, static_cast<eng::Node*>(other->title),
                         static_cast<eng::Node*>(other->description)}) {
      if (n != nullptr) n->setVisible(false);
    }
  }
  for (eng::Node* n : {static_cast<eng::Node*>(s.count), s.bubble, static_cast<eng::Node*>(s.description),
                       s.pointer, static_cast<eng::Node*>(s.title), static_cast<eng::Node*>(pPowerupGlow)}) {
    if (n != nullptr) n->setVisible(true);
  }
  // The level takes no touches during the introduction, which leaves the player the panel's
  // button.
  if (gameLayer != nullptr) gameLayer->setTouchEnabled(false);
  openForIntroduction(1.0f);
}

// Tries after the delay, then every half second until the game is in play: with a pause that ends
// 1.7 seconds in, the tries at 1.0 and 1.5 fail and the one at 2.0 opens the panel.
void PowerUpLayer::openForIntroduction(float delay) {
  stopActionByTag(2);
  eng::Action* open = runAction(
      eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                               // Only over a level in play: a pause (or the shop, or the replay) comes first,
                               // and the panel opens once the player is back.
                               if (GameEngine::getinstance()->getCurrentScene() != STATE_GAMESCENE) {
                                 openForIntroduction(0.5f);
                                 return;
                               }
                               // The power button toggles, so pressing it for a panel that is
                               // already open would close it.
                               if (!isVisible() && overlay::gameHooks().powerButton)
                                 overlay::gameHooks().powerButton(gameLayer);
                             })}));
  if (open != nullptr) open->setTag(2);
}

// Ignored until the power-up has been used once; up to then CheckForPowerUpEnabled decides the
// button's state.
void PowerUpLayer::SetPowerUpEnabled(PowerUp type, bool enabled) {
  if (!store()->getBoolForKey(powerUpOf(type).freeUseKey)) return;
  Slot& s = slot(type);
  if (s.button != nullptr) s.button->setEnabled(enabled);
  showCount(type);
}
