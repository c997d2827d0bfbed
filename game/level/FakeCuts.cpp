/*
 * Builds one hint cut holding its own copies of both end points.
 */
#include "level/FakeCuts.h"

FakeCuts::FakeCuts(int cutNumber, const eng::Vec2& start, const eng::Vec2& end, int cutCount)
    : cutNumber(cutNumber),
      cutCount(cutCount),
      start(std::make_unique<eng::Vec2>(start)),
      end(std::make_unique<eng::Vec2>(end)) {}
