#pragma once

// Shared pieces of the end-of-level screens: their assets and menus, frames taken by
// index, labels in the game engine's fonts, the settings keys they touch, and the
// screens they lead to (level selection, zone selection, main menu), which live
// elsewhere and are handed in by the application.

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "framework/zvhAsset.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng
class ZVLabelFont;
class zvhAsset;
class zvhMenuGroup;

namespace results {

constexpr const char* kGroup = "Menu_HD";
constexpr const char* kResultAsset = "/Sprites/Result_Screen/Mask_Bg/ZVMask_Bg";
constexpr const char* kEconomyAsset = "/Sprites/Economy_Pop_Up/Economy_Pop_Up/ZVEconomy_Pop_Up";
constexpr const char* kHudAsset = "/Sprites/Hud/Hud/ZVHud";
constexpr int kOverlayPriority = -128;
constexpr int kMenuPriority = -129;
constexpr int kLastLevel = 90;
// The skip and the extra cut of the level-failed screen.
constexpr int kSkipPrice = 300;
constexpr int kExtraCutPrice = 300;

// A new asset the caller owns, or null with a log line.
zvhAsset* loadAsset(const char* path);
// A menu group the caller holds one reference to, or null with a log line.
zvhMenuGroup* loadMenu(const char* path);
// Frames and freeing, as every screen does them.
using ::cloneFrame;
using ::deleteAsset;
using ::takeFrame;
// The frame's box where its file places it (frames never put on stage).
eng::Rect frameBox(zvhAsset* asset, int index);
// A centred label in font 1-3; null (logged once) when the font is not loaded.
ZVLabelFont* makeLabel(int font, const char* text, float width = -1.0f);

// Settings store shorthands; numbered keys are prefix + decimal number.
int readInt(const char* prefix, int number);
bool readBool(const char* prefix, int number);
void writeInt(const char* prefix, int number, int value);
void writeBool(const char* prefix, int number, bool value);
// The balance into "TotalCoinsEarned" and the game engine's coins text.
void storeBalance(long long coins);

// Where the end-of-level screens lead. Each returns a new scene, or null when that
// screen cannot be shown (the player then stays where they are).
struct Destinations {
  std::function<eng::Scene*()> levelSelection;
  std::function<eng::Scene*()> zoneSelection;
  std::function<eng::Scene*()> mainMenu;
};
Destinations& destinations();

// The player's attention moves to another screen: `scene` replaces the running one
// (with a fade when `fade` > 0). False when there is no scene.
bool goTo(eng::Scene* scene, float fade);

}  // namespace results
