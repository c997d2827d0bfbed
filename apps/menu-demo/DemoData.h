#pragma once

// The sample menu's data folder, written through the format writers: fonts, pictures with their
// meshes, the zvh asset "Menu_HD/Sprites/Demo/Demo/ZVDemo" and the menu file
// "Menu_HD/Menus/Demo/ZVDemo" (PLAY and LEVELS animated, SOUND an on/off toggle pair).

#include <string>

namespace pf::menudemo {

inline constexpr const char* kGroup = "Menu_HD";
inline constexpr const char* kAssetPath = "/Sprites/Demo/Demo/ZVDemo";
inline constexpr const char* kMenuPath = "/Menus/Demo/ZVDemo";
inline constexpr const char* kBoldFont = "Fonts/LiberationSans-Bold.ttf";

// Fills `root`; false (with `error`) when something cannot be written. Sets the engine's data root.
bool writeDemoData(const std::string& root, std::string& error);

}  // namespace pf::menudemo
