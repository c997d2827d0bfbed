#pragma once

// Where the level data lives in the packaged data folder. The game reads these paths,
// and the level compiler writes its outputs to them (the build takes the list of outputs
// from the compiler), so they are defined here once.
//
//   <root>/Level<n>/ZVLevel               the level file of level n
//   <root>/ClipFolder<f>/Clip<k>.png      the picture of clip k of clip folder f
//   <root>/ClipFolder<f>/ZVClip<k>        its clip outline file
//
// Numbers are plain decimal without leading zeros. A zvh asset group's clips follow the same
// folder pattern below "<group>/Clips".

#include <string>

namespace pf::formats {

// The level root below the data folder.
inline constexpr const char* kLevelRoot = "Test_Levels";

// The game's levels are numbered 1..kLevelCount.
inline constexpr int kLevelCount = 90;

std::string LevelFilePath(const std::string& root, int level);
std::string ClipPicturePath(const std::string& root, int folder, int clip);
std::string ClipOutlinePath(const std::string& root, int folder, int clip);

}  // namespace pf::formats
