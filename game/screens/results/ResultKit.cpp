#include "screens/results/ResultKit.h"

#include <cstdio>
#include <set>

#include "services/GameEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"

namespace results {

namespace {

std::string numbered(const char* prefix, int number) {
  char key[64];
  std::snprintf(key, sizeof key, "%s%d", prefix, number);
  return key;
}

}  // namespace

zvhAsset* loadAsset(const char* path) {
  // The caller owns it and frees it with deleteAsset (some screens borrow the game layer's copy).
  return loadAssetOrLog("results", kGroup, path).release();
}

zvhMenuGroup* loadMenu(const char* path) { return loadMenuOrLog("results", kGroup, path); }

eng::Rect frameBox(zvhAsset* asset, int index) {
  if (asset == nullptr) return eng::Rect();
  zvhFrame* frame = asset->getZVHFrame(index);
  if (frame == nullptr || frame->getNode() == nullptr) return eng::Rect();
  frame->UpdateNode(false);
  return frame->getNode()->getBoundingBox();
}

ZVLabelFont* makeLabel(int font, const char* text, float width) {
  ZVFont* face = GameEngine::getinstance()->getFont(font);
  if (face == nullptr) {
    static std::set<int> told;
    if (told.insert(font).second) eng::logError("results: font %d not loaded; texts left out", font);
    return nullptr;
  }
  return ZVLabelFont::create(face, text, width, ZVLabelFont::kAlignCenter);
}

int readInt(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getIntegerForKey(numbered(prefix, number).c_str());
}

bool readBool(const char* prefix, int number) {
  return eng::UserDefault::getInstance()->getBoolForKey(numbered(prefix, number).c_str());
}

void writeInt(const char* prefix, int number, int value) {
  eng::UserDefault::getInstance()->setIntegerForKey(numbered(prefix, number).c_str(), value);
}

void writeBool(const char* prefix, int number, bool value) {
  eng::UserDefault::getInstance()->setBoolForKey(numbered(prefix, number).c_str(), value);
}

void storeBalance(long long coins) {
  eng::UserDefault* store = eng::UserDefault::getInstance();
  store->setInteger64ForKey("TotalCoinsEarned", coins);
  store->flush();
  GameEngine::getinstance()->setLableCoinsEarned(coins);
}

Destinations& destinations() {
  static Destinations d;
  return d;
}

bool goTo(eng::Scene* scene, float fade) {
  if (scene == nullptr) return false;
  eng::Director* director = eng::Director::getInstance();
  if (fade > 0.0f) {
    director->replaceScene(eng::TransitionFade::create(fade, scene));
  } else {
    director->replaceScene(scene);
  }
  return true;
}

}  // namespace results
