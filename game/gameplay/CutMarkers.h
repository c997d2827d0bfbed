#pragma once

// The marks that follow a swipe on the board: a dot at each end and the strip stretched
// between them, in a plain look and in the power cut's; the set of the cut in use shows.

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class CutMarkers {
 public:
  struct Set {
    eng::Sprite* start = nullptr;
    eng::Sprite* end = nullptr;
    eng::Sprite* strip = nullptr;
  };

  // Both sets, hidden, on `board` (dots over the strip, batched in one draw call).
  void create(eng::Node& board);
  const Set& plain() const { return plainSet; }
  const Set& power() const { return powerSet; }
  // The plain set is all there (a missing picture leaves the swipe unmarked).
  bool complete() const {
    return plainSet.start != nullptr && plainSet.end != nullptr && plainSet.strip != nullptr;
  }

  // Shows or hides the dots and the strip of one set.
  void show(bool powerCut, bool visible);
  // Both sets' dots at the swipe's ends; the same for the end alone.
  void place(const eng::Vec2& start, const eng::Vec2& end);
  void placeEnd(const eng::Vec2& end);
  // The set's strip from `start` to `end`.
  void stretch(bool powerCut, const eng::Vec2& start, const eng::Vec2& end);

 private:
  Set plainSet, powerSet;
};
