/*
 * Fills three hooks of the shared game-layer parts with captureless lambdas that forward to
 * AdLayer and AnalyticX; they hold no state, so they stay valid for as long as the registry does.
 */
#include "bridge/BridgeSetup.h"

#include <string>

#include "bridge/AdLayer.h"
#include "bridge/AnalyticX.h"
#include "gameplay/GameLayerParts.h"

void installBridgeParts() {
  GameLayerParts& parts = gameLayerParts();
  parts.videoLayer = [](HelloWorld*) -> eng::Layer* { return AdLayer::attachToGameLayer(); };
  parts.reportHighestUnlockedLevel = [](int level) { AdLayer::setCurrentLevel(level); };
  parts.analyticsEvent = [](const std::string& event) { AnalyticX::flurryLogEvent(event.c_str()); };
}

// Weak, so a strong definition elsewhere in the link replaces it; that one must call
// installBridgeParts itself if the hooks are to be set.
__attribute__((weak)) void PlankfallLibraryWillLaunch() {
  installBridgeParts();
}
