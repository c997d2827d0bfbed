#pragma once

// The built-in target percentage and cut budget of every level (1..90).
namespace pf::LevelTable {

inline constexpr int kLevelCount = 90;

// Out of range (no such level) gives 0.
int targetPercent(int level);
int cutBudget(int level);

}  // namespace pf::LevelTable
