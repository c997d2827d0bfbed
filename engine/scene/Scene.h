#pragma once

// The root of what the director shows: a node of the design size whose position is its
// bottom-left corner.

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

 protected:
  Scene() = default;
};

}  // namespace eng
