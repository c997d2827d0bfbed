/*
 * Fills the game layer's table of parts with factories, so that the game layer gets its overlays
 * as base types. Each factory creates an object, ties it to the game passed in and returns null
 * when creation fails.
 */
#include "overlays/RegisterOverlays.h"

#include "engine/base/Types.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "gameplay/GameLayerParts.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/HintWorld.h"
#include "gameplay/InstructionLayer.h"
#include "overlays/OverlayKit.h"
#include "overlays/PauseLayer.h"
#include "overlays/PowerUpLayer.h"

namespace {

// The HUD's power button rectangle; until the HUD makes it, the one its frames 79/80
// give at the bottom-left corner.
eng::Rect powerButtonRect(HelloWorld* game) {
  // A rectangle without area counts as not made yet. With no asset or frame the size stays 96 by
  // 96, which gives an origin of 96 * 0.5 + 10 = 58 on both axes.
  eng::Rect r = game->getPowerButtonRect();
  if (r.size.width > 0.0f && r.size.height > 0.0f) return r;
  float w = 96.0f, h = 96.0f;
  if (zvhAsset* asset = game->getResultScreenAsset()) {
    if (zvhFrame* frame = asset->getZVHFrame(79)) {
      w = static_cast<float>(frame->width);
      h = static_cast<float>(frame->height);
    }
  }
  return eng::Rect(w * 0.5f + 10.0f, h * 0.5f + 10.0f, w, h);
}

}  // namespace

void registerOverlays() {
  GameLayerParts& parts = gameLayerParts();
  parts.pauseOverlay = [](HelloWorld* game) -> eng::Layer* {
    PauseLayer* layer = PauseLayer::create();
    if (layer != nullptr) layer->SetGameLayer(game);
    return layer;
  };
  // The order matters: CreateLayer clones button pictures from the assets and attaches the glow to
  // the game layer, so both must be set before it.
  parts.powerUpPanel = [](HelloWorld* game) -> PowerUpPanel* {
    PowerUpLayer* panel = PowerUpLayer::create();
    if (panel == nullptr) return nullptr;
    panel->SetGameLayer(game);
    panel->SetAssets(game->getHudAsset());
    panel->CreateLayer(powerButtonRect(game));
    return panel;
  };
  parts.instructionLayer = [](HelloWorld* game) -> InstructionOverlay* {
    InstructionLayer* layer = InstructionLayer::create();
    if (layer != nullptr) layer->SetGameLayer(game);
    return layer;
  };
  parts.hintReplay = [](HelloWorld* game) -> HintReplay* {
    HintWorld* replay = HintWorld::create();
    if (replay != nullptr) replay->SetGameLayer(game);
    return replay;
  };
  // The hook is looked up when a replay ends, so one installed after registration is still found.
  HintWorld::hintEnded = [](HelloWorld* game) {
    if (overlay::gameHooks().hintEnded) overlay::gameHooks().hintEnded(game);
  };
}
