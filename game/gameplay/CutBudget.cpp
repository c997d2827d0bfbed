/*
 * Keeps the level's cut counts; after a successful spend(), further calls fail until beginSwipe().
 */
#include "gameplay/CutBudget.h"

namespace pf {

void CutBudget::start(int budget) {
  total = budget;
  left = budget;
  spent = 0;
  swipeSpent = false;
  extraLimit = false;
}

bool CutBudget::spend() {
  if (swipeSpent || left <= 0) return false;
  --left;
  ++spent;
  swipeSpent = true;
  extraLimit = false;
  return true;
}

void CutBudget::addExtra(int cuts) {
  left += cuts;
  // Five left is still allowed; a sixth sets the flag.
  if (left > kExtraCutCeiling) extraLimit = true;
}

}  // namespace pf
