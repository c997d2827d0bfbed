#pragma once

// The arithmetic of a level's progress and result, kept apart from the game layer so
// that the board and the hint replay share it and tests can check it directly.
//
// A level whose target boxes have no area on the board at the start (total 0) has
// nothing left to bring down: it counts as fully fallen (100 %) and is won at once.
#include <string>

namespace pf::progress {

// Percentage fallen as the win test sees it: ceil((total - onBoard) * 100 / total).
int fallenPercent(double totalArea, double areaOnBoard);

// The HUD's number: ceilf(100 - onBoard * 100 / total) in single precision, never
// below 0.
int hudPercent(double totalArea, double areaOnBoard);

// Percent of the total still on the board, truncated (the progress value).
int percentOnBoard(double totalArea, double areaOnBoard);

// The progress fill's x scale in the bar's integer arithmetic; 0 without a fill.
int fillScaleX(int progressValue, int barWidth, int fillWidth);

// 1 star with no cut left, 2 with one, 3 with two or more.
int starsForRemainingCuts(int remainingCuts);

// "Stars" + n, "Current_Stars" + n and "NeedImprovment" + n after a win on `level`
// (n its level key number) with `remainingCuts` left. Returns the stars of this win.
int storeLevelResult(int level, int remainingCuts);

// Stars a win pays out: those of the best result (1..3) not paid before; none for a damaged best.
int starsToPay(int paidBefore, int best);

// What a win changed, as the level-complete screen shows it.
struct Win {
  int level = 0;
  int stars = 0;             // of this win
  int best = 0;              // the level's best, this win included
  int celebratedBefore = 0;  // best already celebrated by an earlier level-complete screen
  bool masteredBefore = false;
  int starsPaid = 0;
  long long balance = 0;  // after the payout
  int unlocked = 0;       // the level the win opens (the last level opens itself)
  bool newlyUnlocked = false;
  int highestUnlockedBefore = 0;
  bool saved = true;  // false: the store refused it (a full disk); nothing of it is kept or paid
};

// The whole of a win on `level` with `remainingCuts` left, decided at once and committed as one
// transaction: the star keys, the unlock of the next level, the level-complete screen's marks
// (celebrated, mastered, improvement) and the payout with its paid mark. A kill at any moment
// leaves all of it or none; the screen then only shows what is stored.
Win saveWin(int level, int remainingCuts);

// The last win of `level` as the store holds it, nothing paid: for a screen shown without a win
// decided in this run.
Win storedWin(int level);

}  // namespace pf::progress
