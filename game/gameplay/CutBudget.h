#pragma once

// The level's cuts: the budget from the level table, what is left and what was spent, and the
// rule that one swipe spends at most one cut however many boxes it splits. Cuts come back from
// a trigger (one a level), the extra-cut power-up and the failed screen's offer; once more than
// kExtraCutCeiling are left the extra cut is refused until a cut is spent.

namespace pf {

class CutBudget {
 public:
  static constexpr int kExtraCutCeiling = 5;

  // A new level: `budget` cuts, none spent.
  void start(int budget);
  int remaining() const { return left; }
  int budget() const { return total; }
  int used() const { return spent; }
  // Tests and the failed screen's set-ups put a count in place.
  void setRemaining(int cuts) { left = cuts; }

  // A swipe begins: it may spend one cut.
  void beginSwipe() { swipeSpent = false; }
  // A box was split by the current swipe: the first split spends a cut, if one is left. True
  // when this call spent it.
  bool spend();
  bool swipeSpentACut() const { return swipeSpent; }

  // Cuts given back (a trigger, the failed screen's offer).
  void add(int cuts) { left += cuts; }
  // The extra-cut power-up's cuts.
  void addExtra(int cuts);
  bool isExtraCutLimit() const { return extraLimit; }
  void setExtraCutLimit(bool limit) { extraLimit = limit; }

 private:
  int total = 0;
  int left = 0;
  int spent = 0;
  bool swipeSpent = false;
  bool extraLimit = false;
};

}  // namespace pf
