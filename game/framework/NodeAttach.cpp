/*
 * Moves scene nodes between parents in a fixed order: test for a loop, hold a reference, detach,
 * add. A refused attach leaves the node where it was, because the test comes before the detach. It
 * also turns float edges into ints without the undefined result of an out-of-range cast.
 */
#include "framework/NodeAttach.h"

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"

namespace pf::zvhnodes {

namespace {

bool Allowed(const eng::Node* parent, const eng::Node* child) {
  if (parent == nullptr || child == nullptr) return false;
  // The walk starts at the parent itself, so attaching a node to itself is caught at the first
  // step.
  for (const eng::Node* n = parent; n != nullptr; n = n->getParent()) {
    if (n == child) {
      eng::logError("zvh node not attached: it would be placed inside itself");
      return false;
    }
  }
  return true;
}

}  // namespace

void Detach(eng::Node* node) {
  if (node != nullptr && node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
}

bool Attach(eng::Node* parent, eng::Node* child) {
  if (!Allowed(parent, child)) return false;
  eng::RefPtr<eng::Node> keep(child);  // the old parent may hold the only reference
  Detach(child);
  parent->addChild(child);
  return true;
}

bool Attach(eng::Node* parent, eng::Node* child, int zOrder, int tag) {
  if (!Allowed(parent, child)) return false;
  eng::RefPtr<eng::Node> keep(child);
  Detach(child);
  parent->addChild(child, zOrder, tag);
  return true;
}

int TruncatedEdge(float value) {
  // NaN compares false with both limits and would reach the cast, so it is taken out first. Of the
  // rest, 12.9 gives 12, -12.9 gives -12 and 3e9 gives the largest int.
  if (std::isnan(value)) return 0;
  constexpr float kMax = 2147483520.f;  // the largest float below 2^31
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= -kMax) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace pf::zvhnodes
