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

}  // namespace pf::progress
