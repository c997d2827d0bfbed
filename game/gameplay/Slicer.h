#pragma once

// Cutting on the board: a swipe is cast through the world as a ray both ways, and every
// body it went fully through is split along the chord into two new bodies and sprites
// (made with the geometry library's polygon-body factory); the original waits on the
// board's removal list.

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "geometry/PhysicsConfig.h"

class GameBoard;
class PolygonSprite;
class RaycastCallback;

namespace eng {
class Node;
}

class Slicer {
 public:
  Slicer();
  ~Slicer();

  // Casts the cut from a to b (points) forward and backward, clipped to the rectangle
  // [lower, upper] (points) first; a cut that misses the rectangle casts nothing.
  void castCut(b2World& world, const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& lower,
               const eng::Vec2& upper);
  // The bodies the last cast went through that may be cut: targets, risky and neutral
  // boxes, anything but triggers and conveyor wheels under the power cut.
  std::vector<PolygonSprite*> slicedSprites(b2World& world, bool powerCut) const;
  // Splits `sprite` into two pieces on `layer`. False, with the body left whole and
  // cuttable again, when either piece is an outline Box2D cannot take. On success the
  // original is queued for removal and parked off screen at `parkAt`.
  bool split(GameBoard& board, eng::Node& layer, PolygonSprite* sprite, const eng::Vec2& parkAt);
  // Clears every sprite's entry and exit marks.
  static void resetCutPoints(b2World& world);

 private:
  std::unique_ptr<RaycastCallback> raycast;
};
