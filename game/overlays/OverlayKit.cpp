/*
 * Gives the in-game overlays shared loading, labels, an unlock lookup and replaceable links to
 * other screens. The hooks and the level selection factory each live in a function-local static,
 * created on first use and returned by reference, so an assignment through the accessor is seen by
 * later callers. The default hooks forward to HelloWorld and do nothing for a null game.
 */
#include "overlays/OverlayKit.h"

#include <set>

#include "services/GameEngine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "framework/ZVLabelFont.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuGroup.h"
#include "engine/platform/UserDefault.h"
#include "framework/zvhResourceManager.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelProgress.h"

namespace overlay {

zvhAsset* loadAsset(const char* group, const char* path) {
  // Handed to the overlay that asked, which frees it with deleteAsset (some borrow the game
  // layer's copy instead, so they hold it by plain pointer).
  return loadAssetOrLog("overlay", group, path).release();
}

zvhMenuGroup* loadMenu(const char* group, const char* path) { return loadMenuOrLog("overlay", group, path); }

ZVLabelFont* makeLabel(int font, const char* text, float width) {
  ZVFont* face = GameEngine::getinstance()->getFont(font);
  if (face == nullptr) {
    // insert tells whether the number is new, so nine labels in one missing font give a single log
    // line.
    static std::set<int> told;
    if (told.insert(font).second) eng::logError("overlay: font %d not loaded; texts left out", font);
    return nullptr;
  }
  return ZVLabelFont::create(face, text, width, ZVLabelFont::kAlignCenter);
}

int highestUnlockedLevel() {
  auto* store = eng::UserDefault::getInstance();
  int highest = 0;
  // The scan runs to the end because unlocked levels may have gaps: with 1 and 5 set the result is
  // 5. No key set gives 0, the same as level 0 alone.
  for (int n = 0; n <= 90; ++n) {
    if (store->getBoolForKey(pf::progress::levelKey("IsUnlockedLevels", n).c_str())) highest = n;
  }
  return highest;
}

void checkForPowerUp(HelloWorld* game) {
  if (game != nullptr) game->CheckForPowerUP();
}

std::function<eng::Scene*()>& levelSelectionScene() {
  // Starts empty, and calling an empty std::function throws, so test it before the call.
  static std::function<eng::Scene*()> factory;
  return factory;
}

}  // namespace overlay

namespace overlay {

namespace {

// The game layer's own power-up entry points.
GameHooks defaultHooks() {
  // Fills all seven entries, so a caller need not test them unless a replacement was left empty.
  GameHooks hooks;
  hooks.powerButton = [](HelloWorld* game) {
    if (game != nullptr) game->PowerUpcallback(nullptr);
  };
  hooks.startHint = [](HelloWorld* game) {
    if (game != nullptr) game->HintAnimCallbackSlices(nullptr);
  };
  hooks.addExtraCut = [](HelloWorld* game) {
    if (game != nullptr) game->ExtraSliceAnimCallbackSlices(nullptr);
  };
  hooks.armPowerCut = [](HelloWorld* game) {
    if (game != nullptr) game->PowerCUtAnimCallbackSlices(nullptr);
  };
  hooks.panelOpened = [](HelloWorld* game) {
    if (game != nullptr) game->SetPowerUpLayerOpenAnim(true);
  };
  hooks.panelClosed = [](HelloWorld* game) {
    if (game != nullptr) game->SetPowerUpLayerCloseAnim(true);
  };
  hooks.hintEnded = [](HelloWorld* game) {
    if (game != nullptr) game->StartGameLayer();
  };
  return hooks;
}

}  // namespace

GameHooks& gameHooks() {
  static GameHooks hooks = defaultHooks();
  return hooks;
}

}  // namespace overlay
