#pragma once

// The built-in target percentage and cut budget of every level (1..pf::formats::kLevelCount).
namespace pf::LevelTable {

// Out of range (no such level) gives 0.
int targetPercent(int level);
int cutBudget(int level);

}  // namespace pf::LevelTable
