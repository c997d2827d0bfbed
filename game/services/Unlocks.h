#pragma once

// Which levels the player may play, as the unlock keys of the settings store say.

namespace pf::progress {

// The highest level whose unlock key is set: the scan of 0..kLevelCount that every screen and the
// Java side use (0 when only level 0 is unlocked).
int highestUnlockedLevel();

bool isUnlocked(int level);

}  // namespace pf::progress
