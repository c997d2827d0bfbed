/*
 * Looks up a level's target percentage and cut budget in two constant tables, both indexed by
 * level number minus one and guarded by the same range check.
 */
#include "gameplay/LevelTable.h"
#include "formats/DataLayout.h"

namespace {

constexpr int kTargets[pf::formats::kLevelCount] = {
    70, 70, 70, 70, 70, 70, 70, 70, 70, 60,  // 1-10
    70, 70, 70, 70, 63, 87, 75, 75, 75, 67,  // 11-20
    75, 75, 68, 75, 67, 75, 67, 75, 67, 67,  // 21-30
    80, 80, 72, 72, 72, 72, 43, 47, 80, 80,  // 31-40
    80, 80, 54, 80, 72, 85, 85, 85, 85, 77,  // 41-50
    85, 85, 85, 85, 77, 85, 85, 77, 77, 46,  // 51-60
    90, 90, 90, 90, 81, 68, 90, 90, 90, 81,  // 61-70
    81, 81, 90, 81, 81, 69, 90, 81, 49, 90,  // 71-80
    90, 70, 90, 90, 81, 90, 90, 81, 81, 81,  // 81-90
};

// Must stay in step with kTargets, one entry per level. Too many entries do not compile, but
// missing ones silently become 0.
constexpr int kCuts[pf::formats::kLevelCount] = {
    4, 4, 4, 4, 4, 4, 4, 4, 5, 4,  // 1-10
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4,  // 11-20
    4, 5, 4, 4, 4, 4, 4, 3, 4, 3,  // 21-30
    4, 4, 4, 5, 4, 4, 5, 6, 4, 4,  // 31-40
    4, 4, 6, 4, 5, 4, 4, 4, 4, 4,  // 41-50
    4, 4, 5, 4, 6, 4, 5, 6, 4, 6,  // 51-60
    5, 4, 4, 4, 4, 4, 5, 4, 4, 5,  // 61-70
    5, 5, 3, 5, 4, 5, 5, 5, 5, 4,  // 71-80
    6, 6, 4, 5, 5, 5, 5, 3, 6, 5,  // 81-90
};

bool inRange(int level) {
  return level >= 1 && level <= pf::formats::kLevelCount;
}

}  // namespace

// Level 16 reads index 15 and gives 87, the fallen percentage at which the outcome decision counts
// the level as won.
int pf::LevelTable::targetPercent(int level) {
  return inRange(level) ? kTargets[level - 1] : 0;
}

int pf::LevelTable::cutBudget(int level) {
  return inRange(level) ? kCuts[level - 1] : 0;
}
