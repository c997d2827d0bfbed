#pragma once

// Keeps a full-window layer's content inside the part of the design a window shows: a window
// narrower than 2:3 crops the design's sides, and a 360-point button or a 540-point panel
// would hang off them.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace fit {

// A holder whose children are laid out against one point of the visible part, given as shares
// of its width and height ((0, 1) the top-left corner): when the window changes size it moves
// by as much as that point did. Its children are laid out in the design's space as usual.
class Pin : public eng::Node {
 public:
  static Pin* create(float shareX, float shareY);
  void onViewResized() override;

 private:
  eng::Vec2 where() const;
  float shareX = 0.0f, shareY = 0.0f;
  eng::Vec2 laidAt;
};

// The world rectangle of a node's picture and of everything shown under it (layers count
// only for what they hold); false when nothing under it has a size.
bool shownRect(const eng::Node* node, eng::Rect& box);

// Scales a full-window layer (it scales about the design's centre, which is the middle of
// what any window shows) so that `content`, a node inside it, fits the visible width with
// `margin` points to spare on each side. Never enlarges; 1 restores the layer. Returns the scale.
float layerToVisibleWidth(eng::Node* layer, const eng::Node* content, float margin = 8.0f);
// The same for content whose width in the layer is known: a screen drawn as full-design
// pictures has no node of the width that must show.
float layerToVisibleWidth(eng::Node* layer, float contentWidth, float margin = 8.0f);

// The part of the design the window shows now.
eng::Rect visibleRect();

// Scales `node` by `scale` and moves it so that `local`, a point in the node's own space, lands
// on `target` in its parent's space: a corner holder follows its corner of the window.
void pinPoint(eng::Node* node, const eng::Vec2& local, const eng::Vec2& target, float scale);

}  // namespace fit
