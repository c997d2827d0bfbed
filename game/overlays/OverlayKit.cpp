#include "overlays/OverlayKit.h"

#include <set>

#include "app/GameEngine.h"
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
  zvhAsset* asset = zvhResourceManager::getInstance()->LoadZVHAsset(group, path);
  if (asset == nullptr) eng::logError("overlay: asset %s/%s does not load", group, path);
  return asset;
}

zvhMenuGroup* loadMenu(const char* group, const char* path) {
  zvhMenuGroup* menu = zvhResourceManager::getInstance()->LoadZVHMenu(group, path);
  if (menu == nullptr) eng::logError("overlay: menu %s/%s does not load", group, path);
  return menu;
}

eng::Node* takeFrame(zvhAsset* asset, int index) {
  if (asset == nullptr) return nullptr;
  zvhFrame* frame = asset->getZVHFrame(index);
  if (frame == nullptr || frame->getNode() == nullptr) return nullptr;
  frame->UpdateNode(false);
  eng::Node* node = frame->getNode();
  node->removeFromParent();
  node->setVisible(true);
  return node;
}

eng::Node* cloneFrame(zvhAsset* asset, int index) {
  if (asset == nullptr) return nullptr;
  zvhFrame* frame = asset->getZVHFrame(index);
  return frame != nullptr ? frame->getClonedNode(false) : nullptr;
}

void deleteAsset(zvhAsset*& asset) {
  if (asset == nullptr) return;
  asset->StopAllAnims();
  for (int i = 0; i < asset->getFrameCount(); ++i) {
    zvhFrame* frame = asset->getZVHFrame(i);
    if (frame != nullptr && frame->getNode() != nullptr) frame->getNode()->removeFromParent();
  }
  delete asset;
  asset = nullptr;
}

ZVLabelFont* makeLabel(int font, const char* text, float width) {
  ZVFont* face = GameEngine::getinstance()->getFont(font);
  if (face == nullptr) {
    static std::set<int> told;
    if (told.insert(font).second) eng::logError("overlay: font %d not loaded; texts left out", font);
    return nullptr;
  }
  return ZVLabelFont::create(face, text, width, ZVLabelFont::kAlignCenter);
}

int highestUnlockedLevel() {
  auto* store = eng::UserDefault::getInstance();
  int highest = 0;
  for (int n = 0; n <= 90; ++n) {
    if (store->getBoolForKey(progress::levelKey("IsUnlockedLevels", n).c_str())) highest = n;
  }
  return highest;
}

void checkForPowerUp(HelloWorld* game) {
  PowerUpPanel* panel = HelloWorld::pPowerUplayer;
  if (game == nullptr || panel == nullptr) return;
  auto* store = eng::UserDefault::getInstance();
  if (store->getBoolForKey("IS_FREE_POWERCUT_POWER_CONSUMED") && !game->isPowerCutArmed())
    panel->SetPowerUpEnabled(3, true);
  if (store->getBoolForKey("IS_FREE_EXTRASLICE_POWER_CONSUMED")) panel->SetPowerUpEnabled(2, !game->isExtraCutLimit());
  if (store->getBoolForKey("IS_FREE_HINT_POWER_CONSUMED")) panel->SetPowerUpEnabled(4, true);
}

std::function<eng::Scene*()>& levelSelectionScene() {
  static std::function<eng::Scene*()> factory;
  return factory;
}

}  // namespace overlay

namespace overlay {

namespace {

// Until the game layer has its own power-up entry points: the same effects through its
// public interface (no icons, no pulses; those are the HUD's).
GameHooks defaultHooks() {
  GameHooks hooks;
  hooks.powerButton = [](HelloWorld* game) {
    PowerUpPanel* panel = HelloWorld::pPowerUplayer;
    if (game == nullptr || panel == nullptr || game->isLevelWon() || game->isLevelFailed()) return;
    if (panel->isVisible()) {
      panel->Hide();
    } else {
      checkForPowerUp(game);
      panel->Show();
    }
  };
  hooks.startHint = [](HelloWorld* game) {
    if (game == nullptr || game->isLevelWon() || game->isLevelFailed()) return;
    game->SetEventcallback();
    HintReplay* replay = game->getHintLayer();
    if (game->getPauseAndPowerMenu() != nullptr) game->getPauseAndPowerMenu()->setVisible(false);
    if (replay == nullptr || game->getElementCount() == 0) {
      game->setHintRunning(false);
      game->setTouchEnabled(true);
      return;
    }
    HelloWorld::setTimeStamp(0.0f);
    if (game->getBoard() != nullptr) game->getBoard()->setVisible(false);
    replay->StartHintLayer(game->getElementCount(), const_cast<Body*>(game->getBodies()), game->getHintCuts());
  };
  hooks.addExtraCut = [](HelloWorld* game) {
    if (game == nullptr) return;
    game->SetEventcallback();
    const int cuts = game->getRemainingCuts() + game->getExtraCutCount();
    game->setRemainingCuts(cuts);
    game->setTouchEnabled(true);
    HelloWorld::remainSlice = cuts;
    if (cuts > 5) {
      game->setExtraCutLimit(true);
      if (HelloWorld::pPowerUplayer != nullptr) HelloWorld::pPowerUplayer->SetPowerUpEnabled(2, false);
    }
  };
  hooks.armPowerCut = [](HelloWorld* game) {
    if (game == nullptr) return;
    game->SetEventcallback();
    game->setPowerCutArmed(true);
    game->setTouchEnabled(true);
  };
  // An introduction holds the board's touches only until the panel is out: then a touch
  // on the board closes the panel as usual.
  hooks.panelOpened = [](HelloWorld* game) {
    if (game == nullptr) return;
    if (game->getPauseAndPowerMenu() != nullptr) game->getPauseAndPowerMenu()->setEnabled(true);
    if (!game->isHintRunning()) game->setTouchEnabled(true);
  };
  hooks.panelClosed = [](HelloWorld* game) {
    if (game == nullptr) return;
    if (game->getPauseAndPowerMenu() != nullptr) game->getPauseAndPowerMenu()->setEnabled(true);
    if (!game->isHintRunning()) game->setTouchEnabled(true);
  };
  hooks.hintEnded = [](HelloWorld* game) {
    if (game == nullptr) return;
    HelloWorld::setTimeStamp(HelloWorld::kFrameStep);
    if (game->getBoard() != nullptr) game->getBoard()->setVisible(true);
    if (game->getPauseAndPowerMenu() != nullptr) game->getPauseAndPowerMenu()->setVisible(true);
  };
  return hooks;
}

}  // namespace

GameHooks& gameHooks() {
  static GameHooks hooks = defaultHooks();
  return hooks;
}

}  // namespace overlay
