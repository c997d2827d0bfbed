/*
 * Keeps one blade per touch, keyed by the touch's pointer: a touch that begins creates it, moves
 * push points to it, and an end or cancel finishes it and drops the entry.
 */
#include "gameplay/TouchTrailLayer.h"

#include "engine/input/Touch.h"
#include "gameplay/Blade.h"

TouchTrailLayer* TouchTrailLayer::create() {
  auto* layer = new TouchTrailLayer();
  return eng::autoreleased(layer, layer->init());
}

bool TouchTrailLayer::init() {
  if (!eng::Layer::init()) return false;
  setTouchEnabled(true);
  return true;
}

void TouchTrailLayer::onTouchesBegan(const eng::TouchList& touches) {
  // Blocks new blades only; those already in the map still follow and end with their touches.
  if (hintRunning) return;
  for (eng::Touch* touch : touches) {
    Blade* blade = Blade::create(kBladeTexture, 10.0f, 50);
    if (blade == nullptr) continue;
    auto old = blades.find(touch);
    // The entry is about to be overwritten, after which no end event could reach the old blade.
    if (old != blades.end()) old->second->autoCleanup();
    blades[touch] = blade;
    addChild(blade);
    blade->setColor(powerCutArmed ? eng::Color3B{255, 123, 25} : eng::Color3B{255, 255, 255});
    blade->setOpacity(100);
    blade->setDrainInterval(1.0f / 60.0f);
    blade->push(convertTouchToNodeSpace(touch));
  }
}

void TouchTrailLayer::onTouchesMoved(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    auto it = blades.find(touch);
    if (it != blades.end()) it->second->push(convertTouchToNodeSpace(touch));
  }
}

void TouchTrailLayer::onTouchesEnded(const eng::TouchList& touches) {
  endTouches(touches);
}

void TouchTrailLayer::onTouchesCancelled(const eng::TouchList& touches) {
  endTouches(touches);
}

void TouchTrailLayer::endTouches(const eng::TouchList& touches) {
  for (eng::Touch* touch : touches) {
    auto it = blades.find(touch);
    if (it == blades.end()) continue;
    // Must come before the erase, which invalidates the iterator.
    it->second->autoCleanup();
    blades.erase(it);
  }
}
