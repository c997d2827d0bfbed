/*
 * Reads unlock keys straight from the settings store, caching nothing.
 */
#include "services/Unlocks.h"

#include "engine/platform/UserDefault.h"
#include "formats/DataLayout.h"
#include "services/StoreKeys.h"

namespace pf::progress {

// Does not stop at a gap: with 0, 1 and 5 set, the answer is 5.
int highestUnlockedLevel() {
  int highest = 0;
  for (int n = 0; n <= formats::kLevelCount; ++n) {
    if (isUnlocked(n)) highest = n;
  }
  return highest;
}

bool isUnlocked(int level) {
  return eng::UserDefault::getInstance()->getBoolForKey(keys::numbered(keys::kUnlockedLevel, level).c_str());
}

}  // namespace pf::progress
