/*
 * Answers a screen's ad request through its registered AdListener and reports level and exit to
 * Java. LoadAd and the Java completions lead to closeSoon, which arms a one-shot timer; onAdClosed
 * then sends the last OnAdDismiss(true). All screens share one layer and one listener, and without
 * a listener the completions do nothing. The timer needs the layer on stage, so whoever calls
 * attachToGameLayer must add the result to the running scene.
 */
#include "bridge/AdLayer.h"

#include "services/GameEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "services/Unlocks.h"

#include <cstdio>

namespace {
constexpr const char* kNotificationClass = "com/util/MyNotificationManager";
constexpr const char* kGameClass = "com/zorvik/Plankfall";
}  // namespace

AdLayer* AdLayer::sharedAdLayer() {
  static AdLayer* layer = [] {
    auto* l = new AdLayer();
    if (!l->init()) eng::logError("AdLayer: could not be set up");
    return l;  // keeps the reference of `new` for the life of the process
  }();
  return layer;
}

bool AdLayer::init() {
  // The comma expression hides the layer only after the colour set-up succeeded, and then yields
  // true.
  return initWithColor(eng::Color4B{82, 0, 125, 220}, 0.f, 0.f) && (setVisible(false), true);
}

eng::Layer* AdLayer::attachToGameLayer() {
  AdLayer* layer = sharedAdLayer();
  if (layer->getParent() != nullptr) layer->removeFromParentAndCleanup(true);
  return layer;
}

void AdLayer::LoadAd() {
  GameEngine::getinstance()->setCurrentScene(STATE_VIDEOAD);
  onAdFailed();
}

void AdLayer::closeSoon() {
  eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  // Cancelling first restarts the delay: completions 0.2 s apart give one closed answer, 0.55 s
  // after the first.
  unschedule(&AdLayer::onAdClosed);
  scheduleOnce(&AdLayer::onAdClosed, kClosedDelay);
}

void AdLayer::onAdFailed() {
  if (adListener == nullptr) return;
  adListener->OnFullVideoView(true);
  closeSoon();
  setVisible(false);
  // The listener may replace itself (or clear the listener) from inside this call.
  if (adListener != nullptr) adListener->OnAdDismiss(false);
}

void AdLayer::onAdClosed(float) {
  setVisible(false);
  // The listener is read when the timer fires, so one registered during the delay gets this
  // answer.
  if (adListener != nullptr) adListener->OnAdDismiss(true);
}

void AdLayer::onAdDismiss() {
  if (adListener == nullptr) return;
  closeSoon();
}

void AdLayer::onAdFullView() {
  if (adListener == nullptr) return;
  adListener->OnFullVideoView(true);
  onAdDismiss();
}

void AdLayer::onAdFullViewDismiss() {
  if (adListener == nullptr) return;
  adListener->OnFullVideoViewDismiss(true);
  onAdDismiss();
}

void AdLayer::onVungleAdFailed() {
  if (adListener == nullptr) return;
  adListener->OnFullVideoViewDismiss(false);
  onAdDismiss();
}

void AdLayer::setCurrentLevel(int) {
  int level = pf::progress::highestUnlockedLevel();
  // With level 12 the highest unlocked, the level-over screen reports 13 and other screens 12.
  if (GameEngine::getinstance()->getCurrentScene() == STATE_LEVELOVER) level += 1;
  tellCurrentLevel(level);
}

void AdLayer::tellCurrentLevel(int level) {
  eng::JniHelper::callStaticVoidMethod(kNotificationClass, "setCurrentLevel", "(I)V", {level});
}

void AdLayer::ExitGame() {
  setCurrentLevel(0);
  eng::JniHelper::callStaticVoidMethod(kGameClass, "onExit", "()V");
}
