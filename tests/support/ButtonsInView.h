#pragma once

// Finds the buttons a screen shows whose rectangle leaves the part of the design that the
// window shows (the director's visible origin and size).

#include <cstdio>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/MenuItem.h"
#include "screens/FitToView.h"

namespace pf::test {

// The window sizes every layout must hold at: portrait, tall, narrow, landscape and fullscreen.
struct WindowSize {
  const char* name;
  float width, height;
};
inline constexpr WindowSize kWindowSizes[] = {
    {"640x960", 640, 960},   {"500x1000", 500, 1000},   {"300x900", 300, 900},
    {"1200x600", 1200, 600}, {"1920x1080", 1920, 1080},
};

// The buttons a player can see: menu items shown with every ancestor.
inline void collectButtons(eng::Node* node, std::vector<eng::MenuItem*>& out) {
  if (node == nullptr || !node->isVisible()) return;
  if (auto* item = dynamic_cast<eng::MenuItem*>(node)) out.push_back(item);
  for (eng::Node* child : node->getChildren()) collectButtons(child, out);
}

// What a node shows is measured by the rule the screens fit themselves with.
using fit::shownRect;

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
    if (!fit::shownRect(item, r)) continue;  // a stand-in with no picture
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
