#pragma once

// Finds the buttons a screen shows whose rectangle leaves the part of the design that the
// window shows (the director's visible origin and size).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace pf::test {

// The buttons a player can see: menu items shown with every ancestor.
inline void collectButtons(eng::Node* node, std::vector<eng::MenuItem*>& out) {
  if (node == nullptr || !node->isVisible()) return;
  if (auto* item = dynamic_cast<eng::MenuItem*>(node)) out.push_back(item);
  for (eng::Node* child : node->getChildren()) collectButtons(child, out);
}

// The world rectangle of a node's picture and of everything shown under it (a menu file's
// items carry their pictures as children).
inline bool shownRect(eng::Node* node, eng::Rect& box) {
  if (node == nullptr || !node->isVisible()) return false;
  bool any = false;
  const eng::Size s = node->getContentSize();
  // A layer is a full-window holder: only what it holds counts.
  if (dynamic_cast<const eng::Layer*>(node) == nullptr && s.width > 1.0f && s.height > 1.0f) {
    const eng::Vec2 a = node->convertToWorldSpace({0, 0});
    const eng::Vec2 b = node->convertToWorldSpace({s.width, s.height});
    box = eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    any = true;
  }
  for (eng::Node* child : node->getChildren()) {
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

// The buttons whose rectangle leaves the visible part of the design.
inline std::vector<std::string> buttonsOutOfView(eng::Node* root) {
  eng::Director* d = eng::Director::getInstance();
  const eng::Vec2 o = d->getVisibleOrigin();
  const eng::Size v = d->getVisibleSize();
  constexpr float kSlack = 1.0f;  // rounding of the art's sizes
  std::vector<eng::MenuItem*> items;
  collectButtons(root, items);
  std::vector<std::string> out;
  int seen = 0;
  for (eng::MenuItem* item : items) {
    eng::Rect r;
    if (!shownRect(item, r)) continue;  // a stand-in with no picture
    ++seen;
    if (r.getMinX() < o.x - kSlack || r.getMaxX() > o.x + v.width + kSlack || r.getMinY() < o.y - kSlack ||
        r.getMaxY() > o.y + v.height + kSlack) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "item %d at (%.0f..%.0f, %.0f..%.0f), visible (%.0f..%.0f, %.0f..%.0f)", item->getTag(),
                    r.getMinX(), r.getMaxX(), r.getMinY(), r.getMaxY(), o.x, o.x + v.width, o.y,
                    o.y + v.height);
      out.push_back(text);
    }
  }
  if (seen == 0) out.push_back("no button on screen");
  return out;
}

}  // namespace pf::test
