#pragma once

#include "engine/base/Types.h"

// One stored solution cut of a level, replayed by the hint feature: a plain value
// made by the level reader; copies are independent.
class FakeCuts {
 public:
  FakeCuts() = default;
  FakeCuts(int cutNumber, const eng::Vec2& start, const eng::Vec2& end, int cutCount)
      : cutNumber(cutNumber), cutCount(cutCount), start(start), end(end) {}

  int getCutNumber() const { return cutNumber; }
  // The number of hint cuts of the level, the same in every record of it.
  int getCutCount() const { return cutCount; }
  // Level coordinates in points.
  const eng::Vec2& getStartPoint() const { return start; }
  const eng::Vec2& getEndPoint() const { return end; }

 private:
  int cutNumber = 0;
  int cutCount = 0;
  eng::Vec2 start;
  eng::Vec2 end;
};
