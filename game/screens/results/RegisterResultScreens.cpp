#include "screens/results/RegisterResultScreens.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "screens/results/LevelCompleted.h"
#include "screens/results/LevelFailed.h"
#include "screens/results/PopupMessage.h"
#include "screens/results/RateUsLayer.h"
#include "screens/results/ResultKit.h"
#include "services/ScreenKit.h"
#include "services/Economy.h"

namespace {

// The HUD's popup panel (frame 17) when the HUD asset has one; null otherwise, and the
// popup takes its own.
eng::Node* hudPopupPanel() {
  std::unique_ptr<zvhAsset> hud = kit::loadAsset(kit::kHudAsset);
  if (hud == nullptr) return nullptr;
  eng::Node* panel = nullptr;
  if (zvhFrame* frame = hud->getZVHFrame(17); frame != nullptr && frame->width > 1 && frame->height > 1) {
    panel = frame->getClonedNode(false);
  }
  kit::deleteAsset(hud);
  return panel;
}

}  // namespace

void registerResultScreens() {
  GameLayerParts& parts = gameLayerParts();
  parts.levelComplete = [](HelloWorld* game) -> ResultOverlay* {
    LevelCompleted* layer = LevelCompleted::create();
    if (layer == nullptr) return nullptr;
    layer->CreateLayer(game->getResultScreenAsset());
    layer->SetGameLayer(game);
    return layer;
  };
  parts.levelFailed = [](HelloWorld* game) -> ResultOverlay* {
    LevelFailed* layer = LevelFailed::create();
    if (layer == nullptr) return nullptr;
    layer->CreateLayer(game->getResultScreenAsset(), nullptr, nullptr);
    layer->SetGameLayer(game);
    return layer;
  };
  // Made after the level-complete screen, which opens it.
  parts.rateUsPopup = [](HelloWorld* game) -> eng::Layer* {
    RateUsLayer* layer = RateUsLayer::create();
    if (layer == nullptr) return nullptr;
    layer->CreateRateUsPopup(hudPopupPanel());
    if (auto* complete = dynamic_cast<LevelCompleted*>(game->getChildByTag(HelloWorld::kTagLevelComplete))) {
      complete->SetRateUsLayer(layer);
    }
    return layer;
  };
  parts.messageBox = [](eng::Node* screen, const char* title, const char* message) {
    PopupMessage::show(screen, title, message);
  };
  // A charge or a payout that could not be saved is undone in memory too; the player hears of it.
  pf::economy::saveFailed() = [] {
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
      PopupMessage::show(scene, "Information", "Progress could not be saved");
    }
  };
}
