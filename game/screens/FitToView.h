#pragma once

// Keeps a full-window layer's content inside the part of the design a window shows: a window
// narrower than 2:3 crops the design's sides, and a 360-point button or a 540-point panel
// would hang off them.

namespace eng {
class Node;
struct Rect;
}  // namespace eng

namespace fit {

// The world rectangle of a node's picture and of everything shown under it (layers count
// only for what they hold); false when nothing under it has a size.
bool shownRect(const eng::Node* node, eng::Rect& box);

// Scales a full-window layer (it scales about the design's centre, which is the middle of
// what any window shows) so that `content`, a node inside it, fits the visible width with
// `margin` points to spare on each side. Never enlarges; 1 restores the layer. Returns the scale.
float layerToVisibleWidth(eng::Node* layer, const eng::Node* content, float margin = 8.0f);

}  // namespace fit
