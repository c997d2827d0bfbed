#include "screens/results/RateUsLayer.h"

#include <algorithm>

#include "services/MediaPlayer.h"
#include "bridge/PlatformHelper.h"
#include "engine/director/Director.h"
#include "engine/platform/UserDefault.h"
#include "framework/ZVLabelFont.h"
#include "framework/ZVMenu.h"
#include "framework/zvhMenuGroup.h"
#include "screens/results/ResultKit.h"
#include "screens/FitToView.h"
#include "services/ScreenKit.h"
#include "services/StoreKeys.h"

namespace {
constexpr const char* kMenuPath = "/Menus/MainMenu/RateUS/ZVRateUS";
// The economy asset's answer buttons (their boxes place the captions) and the panel
// used when the game layer hands none over.
constexpr int kFrameAnswer[3] = {54, 55, 56};
constexpr int kFramePanel = 57;
constexpr float kCaptionShift[3] = {5.0f, 0.0f, -5.0f};
// Room between the lowest answer and the panel's edge.
constexpr float kAnswerMargin = 18.0f;
constexpr const char* kCaptions[3] = {"Rate Us", "Later", "Never"};
constexpr float kQuestionScale = 0.6f;
constexpr float kCaptionScale = 0.8f;
}  // namespace

RateUsLayer* RateUsLayer::create() {
  auto* layer = new RateUsLayer();
  return eng::autoreleased(layer, layer->init());
}

bool RateUsLayer::init() {
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  if (!eng::LayerColor::initWithColor(eng::Color4B{82, 0, 125, 220}, win.width, win.height)) return false;
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  // The asset first: the menu shows the frames of the asset last loaded under its path.
  economyAsset = kit::loadAsset(kit::kEconomyAsset);
  menuGroup = kit::loadMenu(kMenuPath);
  return true;
}

RateUsLayer::~RateUsLayer() {
  if (menu != nullptr) menu->removeAllChildrenWithCleanup(false);
  kit::releaseMenu(menuGroup);
  kit::deleteAsset(economyAsset);
}

void RateUsLayer::CreateRateUsPopup(eng::Node* panel) {
  if (panel == nullptr) panel = kit::cloneFrame(economyAsset, kFramePanel);
  // The popup in a full-window holder that shrinks to a narrow window; the veil stays the window.
  body = eng::Layer::create();
  if (body == nullptr) return;
  addChild(body, 0);
  popupPanel = panel;
  eng::Rect panelBox(centre, eng::Size());
  if (panel != nullptr) {
    panel->setPosition(centre);
    body->addChild(panel, 0);
    panelBox = panel->getBoundingBox();
  }
  menu = ZVMenu::create();
  menu->setTouchPriority(kMenuPriority);
  menu->setPosition(centre);
  menu->setCallback(this, &RateUsLayer::RateUsMenuCallback);
  body->addChild(menu, 0);
  if (menuGroup != nullptr) menuGroup->runMenu(menu, 1);
  kit::showMissingMenus(body, {{menuGroup, kMenuPath}}, centre, 10);

  // The popup font is large: the question is shown smaller than the other popup texts.
  if (ZVLabelFont* question =
          kit::makeText(kit::TextRole::Body, "Enjoying playing Plankfall,Please rate us 5 Stars!",
                        panelBox.size.width * 0.8f)) {
    question->setScale(kQuestionScale);
    question->setPosition(panelBox.getMidX(), (panelBox.getMaxY() + panelBox.getMidY()) * 0.5f);
    body->addChild(question, 3);
  }
  float lowest = panelBox.getMinY();
  for (int i = 0; i < 3; ++i) {
    eng::Node* frame = kit::cloneFrame(economyAsset, kFrameAnswer[i]);
    if (frame == nullptr) continue;
    frame->setPosition(centre);
    const eng::Rect box = frame->getBoundingBox();
    lowest = std::min(lowest, box.getMinY());
    if (ZVLabelFont* caption = kit::makeText(kit::TextRole::Button, kCaptions[i])) {
      // On its button, whatever the word: smaller than usual where the word is long.
      const float width = caption->getContentSize().width;
      const float room = box.size.width * 0.8f;
      caption->setScale(width * kCaptionScale > room && width > 0.0f ? room / width : kCaptionScale);
      caption->setPosition(box.getMidX(), box.getMidY() + kCaptionShift[i]);
      body->addChild(caption, 3);
    }
  }
  // The art draws the last answer below the panel's edge: the panel grows down to hold it, its top
  // and the question where they were.
  if (panel != nullptr && lowest < panelBox.getMinY() + kAnswerMargin && panelBox.size.height > 0.0f) {
    const float grown = panelBox.getMaxY() - (lowest - kAnswerMargin);
    panel->setScaleY(panel->getScaleY() * grown / panelBox.size.height);
    const eng::Rect stretched = panel->getBoundingBox();
    panel->setPositionY(panel->getPositionY() + panelBox.getMaxY() - stretched.getMaxY());
  }
  onViewResized();
}

void RateUsLayer::onViewResized() {
  if (body != nullptr) fit::layerToVisibleWidth(body, popupPanel);
}

void RateUsLayer::Open() {
  setVisible(true);
  setTouchMode(eng::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
}

bool RateUsLayer::leaveOnBack() {
  if (!isVisible() || menuGroup != nullptr) return false;
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  close();
  return true;
}

// The layer stays on its parent with all its nodes, so Open() can show it again without another
// CreateRateUsPopup().
void RateUsLayer::close() {
  setVisible(false);
  setTouchEnabled(false);
}

void RateUsLayer::RateUsMenuCallback(eng::Ref* sender) {
  auto* source = static_cast<ZVMenu*>(sender);
  MediaPlayer::playSoundEffect(MediaPlayer::kButtonClick);
  eng::UserDefault* store = eng::UserDefault::getInstance();
  switch (source->selectedIndex) {
    case kRate:
      PlatformHelper::RateApp();
      store->setIntegerForKey(pf::keys::kRateMe, 2);
      store->flush();
      close();
      break;
    case kLater:
      close();
      break;
    case kNever:
      store->setIntegerForKey(pf::keys::kRateMe, 2);
      store->flush();
      close();
      break;
    default:
      break;
  }
}
