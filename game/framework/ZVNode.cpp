/*
 * Tests a world point against a node's content rectangle and then, depth first, against its
 * children's, so a child lying outside its parent can still be hit. Visibility plays no part in
 * it.
 */
#include "framework/ZVNode.h"

#include "engine/actions/Action.h"

ZVNode* ZVNode::create() {
  auto* node = new ZVNode();
  return eng::autoreleased(node, node->init());
}

bool ZVNode::ContainsPoint(const eng::Vec2& worldPoint) const {
  return ContainsPoint(this, worldPoint);
}

bool ZVNode::ContainsPoint(const eng::Node* node, const eng::Vec2& worldPoint) {
  if (node == nullptr) return false;
  const eng::Size& size = node->getContentSize();
  const eng::Rect world = node->nodeToWorldTransform().apply(eng::Rect(0.f, 0.f, size.width, size.height));
  if (world.containsPoint(worldPoint)) return true;
  for (const eng::Node* child : node->getChildren()) {
    if (ContainsPoint(child, worldPoint)) return true;
  }
  return false;
}
