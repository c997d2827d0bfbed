/*
 * Puts a card, a looping tutorial scene and a caption on screen for the few levels listed in a
 * small table, and does nothing for other levels. The tutorial asset is loaded once in init and
 * kept for the layer's life, while the nodes on show are rebuilt by each CreateInstructionFor and
 * dropped by Clear. Each visual part is optional: a missing asset, frame or font leaves that part
 * out and the rest still appears.
 */
#include "gameplay/InstructionLayer.h"

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"
#include "screens/Utils.h"
#include "services/ScreenKit.h"

namespace {

constexpr InstructionLayer::Entry kEntries[] = {
    {31, 3, "Sticky Platform"}, {39, 2, "Slippery Platform"}, {46, 4, "Bolted Platform"},
    {61, 1, "Jumper Platform"}, {76, 0, "Conveyor Platform"},
};
// The card is cream paper: its text is tinted dark, as the introduction captions are.
constexpr eng::Color3B kCardText{92, 48, 30};
// The card in each theme's own art: theme one's, then the garden picnic's and the workshop's.
constexpr int kInstructionFrame = 52;
constexpr int kGardenInstructionFrame = 75;
constexpr int kWorkshopInstructionFrame = 76;

}  // namespace

int InstructionLayer::cardFrameFor(int level) {
  switch (Utils::GetThemeOfLevelNo(level)) {
    case 200:
      return kGardenInstructionFrame;
    case 300:
      return kWorkshopInstructionFrame;
    default:
      return kInstructionFrame;
  }
}

// Matches the level number exactly, so level 32 gets null although 31 has an entry. The pointer
// refers to the constant table and must not be freed.
const InstructionLayer::Entry* InstructionLayer::entryFor(int level) {
  for (const Entry& e : kEntries) {
    if (e.level == level) return &e;
  }
  return nullptr;
}

InstructionLayer* InstructionLayer::create() {
  auto* layer = new InstructionLayer();
  return eng::autoreleased(layer, layer->init());
}

bool InstructionLayer::init() {
  if (!eng::Layer::init()) return false;
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  centre = eng::Vec2(win.width * 0.5f, win.height * 0.5f);
  tutorialAsset = zvhResourceManager::getInstance()->LoadZVHAsset(kit::kTutorialGroup, kit::kTutorialAsset);
  if (tutorialAsset == nullptr) eng::logError("InstructionLayer: the tutorial asset does not load");
  setTag(0);
  setKeypadEnabled(true);
  return true;
}

// Clear runs here while tutorialAsset is still alive, since members are destroyed only after this
// body.
InstructionLayer::~InstructionLayer() {
  Clear();
}

// The scene is stopped before its node is removed, because the animation belongs to the asset and
// outlives the node. Resetting the pointers and the index to -1 makes a second call harmless.
void InstructionLayer::Clear() {
  if (tutorialAsset != nullptr && animation >= 0) {
    if (zvhAnim* anim = tutorialAsset->getZVHAnim(animation)) anim->StopAnim();
  }
  frame = nullptr;
  animationNode = nullptr;
  animation = -1;
  removeAllChildren();
}

// Returns false before touching the layer when the level has no entry; true means an entry exists,
// even if the card or scene could not be built.
bool InstructionLayer::CreateInstructionFor(int level, zvhAsset* asset) {
  const Entry* entry = entryFor(level);
  if (entry == nullptr) return false;
  eng::log("InstructionLayer::CreateInstructionFor%d", 12);
  // A restart shows the instruction again: start from an empty layer.
  Clear();
  if (asset == nullptr) {
    if (ownCardAsset == nullptr) ownCardAsset = kit::loadAsset(kit::kResultAsset);
    asset = ownCardAsset.get();
  }
  if (asset != nullptr) {
    zvhFrame* card = asset->getZVHFrame(cardFrameFor(level));
    // An asset without the theme's card still has theme one's.
    if (card == nullptr) card = asset->getZVHFrame(kInstructionFrame);
    if (card != nullptr) {
      // A copy: the asset may be the game layer's, which frees it before this layer goes.
      frame = card->getClonedNode(false);
      if (frame != nullptr) {
        frame->setPosition(centre);
        frame->setVisible(true);
        addChild(frame, 1);
      }
    }
  }
  if (tutorialAsset != nullptr) {
    if (zvhAnim* anim = tutorialAsset->getZVHAnim(entry->animation)) {
      animationNode = eng::Node::create();
      animationNode->setPosition(centre);
      addChild(animationNode, 5);
      anim->runAnim(animationNode, true);
      animation = entry->animation;
    }
  }
  if (ZVFont* font = kit::font(kit::Font::Level)) {
    if (ZVLabelFont* label = ZVLabelFont::create(font, entry->text, -1.0f, ZVLabelFont::kAlignCenter)) {
      label->setScale(0.8f);
      label->setColor(kCardText);
      // The caption sits midway between the card's middle and its top: a card from y 100 to 500
      // has its middle at 300, giving 400. Without a card the empty box puts it at the centre.
      const eng::Rect box = frame != nullptr ? frame->getBoundingBox() : eng::Rect(centre, eng::Size());
      label->setPosition(box.getMidX(), (box.getMaxY() + box.getMidY()) * 0.5f);
      addChild(label, 5);
    }
  }
  setVisible(true);
  return true;
}
