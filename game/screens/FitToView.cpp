/*
 * Measures what a node shows and shrinks layers to the visible width, and shifts nodes so that a
 * chosen point keeps its place in the window. The window's state is read from the Director at each
 * call, so apart from a pin, which follows resizes itself, a fit must be requested again after the
 * window changes.
 */
#include "screens/FitToView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/base/Ref.h"

namespace fit {

// An invisible node hides its whole subtree. On false the box is left untouched, so test the
// result before using it.
bool shownRect(const eng::Node* node, eng::Rect& box) {
  if (node == nullptr || !node->isVisible()) return false;
  bool any = false;
  const eng::Size s = node->getContentSize();
  // A layer is a full-window holder, not a picture: only what it holds counts.
  if (dynamic_cast<const eng::Layer*>(node) == nullptr && s.width > 1.0f && s.height > 1.0f) {
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({s.width, s.height});
    box = eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    any = true;
  }
  for (const eng::Node* child : node->getChildren()) {
    eng::Rect c;
    if (!shownRect(child, c)) continue;
    if (!any) {
      box = c;
      any = true;
      continue;
    }
    const float minX = std::min(box.getMinX(), c.getMinX()), minY = std::min(box.getMinY(), c.getMinY());
    const float maxX = std::max(box.getMaxX(), c.getMaxX()), maxY = std::max(box.getMaxY(), c.getMaxY());
    box = eng::Rect(minX, minY, maxX - minX, maxY - minY);
  }
  return any;
}

float layerToVisibleWidth(eng::Node* layer, const eng::Node* content, float margin) {
  if (layer == nullptr) return 1.0f;
  // Reset before measuring: shownRect works in world space, so an earlier scale would distort the
  // width.
  layer->setScale(1.0f);
  eng::Rect box;
  if (content == nullptr || !shownRect(content, box)) return 1.0f;
  return layerToVisibleWidth(layer, box.size.width, margin);
}

float layerToVisibleWidth(eng::Node* layer, float contentWidth, float margin) {
  if (layer == nullptr) return 1.0f;
  // With 540 points visible, a margin of 8 and content 610 wide, room is 524 and the scale about
  // 0.86.
  const float room = eng::Director::getInstance()->getVisibleSize().width - 2.0f * margin;
  const float scale = room > 0.0f && contentWidth > 0.0f ? std::min(1.0f, room / contentWidth) : 1.0f;
  layer->setScale(scale);
  return scale;
}

Pin* Pin::create(float shareX, float shareY) {
  auto* pin = new Pin;
  pin->shareX = shareX;
  pin->shareY = shareY;
  pin->laidAt = pin->where();
  return eng::autoreleased(pin, pin->init());
}

eng::Vec2 Pin::where() const {
  const eng::Rect v = visibleRect();
  return eng::Vec2(v.getMinX() + shareX * v.size.width, v.getMinY() + shareY * v.size.height);
}

void Pin::onViewResized() {
  // Measured from the point recorded at creation, so repeated resizes do not add up.
  const eng::Vec2 now = where();
  setPosition(eng::Vec2(now.x - laidAt.x, now.y - laidAt.y));
}

eng::Rect visibleRect() {
  eng::Director* director = eng::Director::getInstance();
  return eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

void pinPoint(eng::Node* node, const eng::Vec2& local, const eng::Vec2& target, float scale) {
  if (node == nullptr) return;
  // Scale and zero position come first, so the transform shows where the point lands unmoved; the
  // difference to the target is then the position.
  node->setScale(scale);
  node->setPosition(eng::Vec2(0.0f, 0.0f));
  const eng::Vec2 at = node->nodeToParentTransform().apply(local);
  node->setPosition(eng::Vec2(target.x - at.x, target.y - at.y));
}

}  // namespace fit
