#include "screens/FitToView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace fit {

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
  layer->setScale(1.0f);
  eng::Rect box;
  if (content == nullptr || !shownRect(content, box) || box.size.width <= 0.0f) return 1.0f;
  const float room = eng::Director::getInstance()->getVisibleSize().width - 2.0f * margin;
  const float scale = room > 0.0f ? std::min(1.0f, room / box.size.width) : 1.0f;
  layer->setScale(scale);
  return scale;
}

}  // namespace fit
