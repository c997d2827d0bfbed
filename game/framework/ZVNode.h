#pragma once

// A node whose hit test covers its whole subtree; the menu layer applies the same test to its
// items, which are not ZVNodes, through the static form.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ZVNode : public eng::Node {
 public:
  static ZVNode* create();

  // The world rectangle of this node's content, else of any descendant's (in child order, the
  // first hit wins).
  bool ContainsPoint(const eng::Vec2& worldPoint) const;
  static bool ContainsPoint(const eng::Node* node, const eng::Vec2& worldPoint);
};
