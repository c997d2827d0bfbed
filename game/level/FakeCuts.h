#pragma once

#include <memory>

#include "engine/base/Types.h"

// One stored solution cut of a level, replayed by the hint feature. Made by the level
// reader; whoever takes the reader's list owns and deletes the records.
class FakeCuts {
 public:
  FakeCuts(int cutNumber, const eng::Vec2& start, const eng::Vec2& end, int cutCount);
  FakeCuts(const FakeCuts&) = delete;
  FakeCuts& operator=(const FakeCuts&) = delete;

  int getCutNumber() const { return cutNumber; }
  // The number of hint cuts of the level, the same in every record of it.
  int getCutCount() const { return cutCount; }
  // Level coordinates in points.
  const eng::Vec2& getStartPoint() const { return *start; }
  const eng::Vec2& getEndPoint() const { return *end; }

 private:
  int cutNumber;
  int cutCount;
  std::unique_ptr<eng::Vec2> start;
  std::unique_ptr<eng::Vec2> end;
};
