/*
 * Builds a message box from frames of the economy asset and puts it on a parent node. show clears
 * away a box already open there, has build assemble the new one and adds it only when that
 * succeeded. From then on the parent keeps the box alive, until okCallback takes it off again.
 */
#include "screens/results/PopupMessage.h"

#include "services/MediaPlayer.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAsset.h"
#include "screens/results/ResultKit.h"
#include "services/ScreenKit.h"

namespace {
// The economy asset's message panel and its OK button (normal, pressed).
constexpr int kFramePanel = 60;
constexpr int kFrameOk = 61;
constexpr int kFrameOkPressed = 62;
}  // namespace

PopupMessage* PopupMessage::show(eng::Node* parent, const char* title, const char* message) {
  if (parent == nullptr) return nullptr;
  // The tag finds the open box, so a second message replaces the first. This runs before build, so
  // the older box is gone even when the new one fails.
  parent->removeChildByTag(kTag, true);
  auto* box = new PopupMessage();
  if (!box->build(title, message)) {
    // Drops the reference from new; the destructor then also frees an asset that build had loaded
    // before giving up.
    box->release();
    eng::log("PopupMessage: %s: %s", title, message);
    return nullptr;
  }
  box->autorelease();
  parent->addChild(box, 50, kTag);
  return box;
}

PopupMessage::~PopupMessage() {
  kit::deleteAsset(economyAsset);
}

bool PopupMessage::build(const char* title, const char* message) {
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  if (!eng::LayerColor::initWithColor(eng::Color4B{40, 0, 64, 170}, win.width, win.height)) return false;
  // A node-relative position: the parent may be a layer placed anywhere.
  const eng::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
  economyAsset = kit::loadAsset(kit::kEconomyAsset);
  eng::Node* panel = kit::cloneFrame(economyAsset, kFramePanel);
  // Everything below is placed from the panel's box, so a missing panel ends the build, while a
  // missing text is just left out.
  if (panel == nullptr) return false;
  panel->setPosition(centre);
  addChild(panel, 0);
  // Read after the panel is positioned. With a box from y 120 to 520, the title sits at 470, the
  // message at 340 and the button at 190.
  const eng::Rect box = panel->getBoundingBox();

  if (ZVLabelFont* heading = kit::makeText(kit::TextRole::Heading, title, box.size.width * 0.8f)) {
    heading->setPosition(box.getMidX(), box.getMaxY() - 50.0f);
    addChild(heading, 2);
  }
  // The popup font is large: the message is shown smaller than a caption.
  if (ZVLabelFont* text = kit::makeText(kit::TextRole::Body, message, box.size.width * 0.75f)) {
    text->setScale(0.6f);
    text->setPosition(box.getMidX(), box.getMidY() + 20.0f);
    addChild(text, 2);
  }
  eng::Node* normal = kit::cloneFrame(economyAsset, kFrameOk);
  eng::Node* pressed = kit::cloneFrame(economyAsset, kFrameOkPressed);
  if (normal != nullptr && pressed != nullptr) {
    eng::MenuItemSprite* ok =
        eng::MenuItemSprite::create(normal, pressed, nullptr, this, &PopupMessage::okCallback);
    eng::Menu* menu = eng::Menu::createWithItem(ok);
    menu->setTouchPriority(kMenuPriority);
    // With the menu at the origin, the button's position is in the same coordinates as the panel's
    // box.
    menu->setPosition(eng::Vec2(0.0f, 0.0f));
    ok->setPosition(box.getMidX(), box.getMinY() + 70.0f);
    addChild(menu, 3);
    if (ZVLabelFont* caption = kit::makeText(kit::TextRole::Button, "OK")) {
      caption->setPosition(box.getMidX(), box.getMinY() + 72.0f);
      addChild(caption, 4);
    }
  }
  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

void PopupMessage::okCallback(eng::Ref*) {
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  setTouchEnabled(false);
  // Must stay last: the parent may hold the final reference, so the box can be destroyed here.
  removeFromParentAndCleanup(true);
}
