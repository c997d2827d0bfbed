#pragma once

// What every screen, overlay and result screen builds with: the zvh group and asset paths of the
// menus' art, the touch priorities that order the layers over a level, labels in the game engine's
// named fonts, and loading and freeing an asset the screen owns.

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/base/Types.h"
#include "framework/zvhAsset.h"

namespace eng {
class Node;
}  // namespace eng
class ZVFont;
class ZVLabelFont;
class zvhMenuGroup;

namespace kit {

// Every screen's assets and menus sit in this zvh group.
inline constexpr const char* kGroup = "Menu_HD";

// Asset paths inside kGroup.
inline constexpr const char* kMainMenuAsset = "/Sprites/Main_menu/Main_Menu/ZVMain_Menu";
inline constexpr const char* kHudAsset = "/Sprites/Hud/Hud/ZVHud";
inline constexpr const char* kResultAsset = "/Sprites/Result_Screen/Mask_Bg/ZVMask_Bg";
inline constexpr const char* kEconomyAsset = "/Sprites/Economy_Pop_Up/Economy_Pop_Up/ZVEconomy_Pop_Up";
inline constexpr const char* kPauseAsset = "/Sprites/Pause_Menu/Pause_Menu/ZVPause_Menu";
inline constexpr const char* kTooltipAsset = "/Sprites/tutorial_pop_up/Sprite0/ZVSprite0";
inline constexpr const char* kSplashAsset = "/Sprites/Splash/Splash/ZVSplash";
inline constexpr const char* kZoneAsset = "/Sprites/Zone/Zone/ZVZone";
inline constexpr const char* kLevelBoardAsset = "/Sprites/Level_Selection/Bg/ZVBg";
inline constexpr const char* kThemeBackgroundAsset = "/Sprites/Background/BG_theme/ZVBG_theme";
// The special platforms' looping scenes, in a group of their own.
inline constexpr const char* kTutorialGroup = "animated_tutorial";
inline constexpr const char* kTutorialAsset = "/Sprites/tutorial/tutorial/ZVtutorial";

// Touch priorities, most negative first served. A layer that takes input swallows at its
// priority; its menu sits one below, so the buttons are asked before the layer.
inline constexpr int kMessagePriority = -140;  // the message box, over everything
inline constexpr int kMessageMenuPriority = -141;
inline constexpr int kRateUsPriority = -133;
inline constexpr int kRateUsMenuPriority = -134;
inline constexpr int kScreenPriority = -128;  // screens before play and overlays over a level
inline constexpr int kScreenMenuPriority = -129;
inline constexpr int kPanelMenuPriority = -127;  // the power-up panel's buttons, under the overlays

// The game engine's three bitmap fonts (GameEngine::getFont numbers).
enum class Font { Credit = 1, Level = 2, Popup = 3 };
// That font, or null while it is not loaded.
ZVFont* font(Font which);

// An asset of kGroup for the caller to own, or null with a log line.
std::unique_ptr<zvhAsset> loadAsset(const char* path);
// A menu group of kGroup the caller holds one reference to (releaseMenu), or null with a log line.
zvhMenuGroup* loadMenu(const char* path);
// Takes the asset's frames off the stage, stops its animations and frees it.
using ::deleteAsset;
void releaseMenu(zvhMenuGroup*& group);
// A screen whose menu files (paths inside kGroup) could not be loaded says so: a notice naming
// the missing ones, at `at` on `parent` (tag kMissingNoticeTag). Null when every menu is there.
inline constexpr int kMissingNoticeTag = 30;
ZVLabelFont* showMissingMenus(eng::Node* parent,
                              std::initializer_list<std::pair<const zvhMenuGroup*, const char*>> menus,
                              const eng::Vec2& at, int z);
// Drops the textures nothing shows any more, once a screen has freed its assets.
void dropUnusedTextures();

using ::cloneFrame;
using ::takeFrame;
inline eng::Node* takeFrame(const std::unique_ptr<zvhAsset>& asset, int index) {
  return ::takeFrame(asset.get(), index);
}
inline eng::Node* cloneFrame(const std::unique_ptr<zvhAsset>& asset, int index) {
  return ::cloneFrame(asset.get(), index);
}
// The frame's box where its file places it (for frames never put on stage); empty when missing.
eng::Rect frameBox(zvhAsset* asset, int index);
inline eng::Rect frameBox(const std::unique_ptr<zvhAsset>& asset, int index) {
  return frameBox(asset.get(), index);
}

// A centred label in one of the game engine's fonts, `width` points wide at most (-1: one line);
// null, logged once per font, when that font is not loaded.
ZVLabelFont* makeLabel(Font font, const char* text, float width = -1.0f);

// What a text is for. Each role has one look on every screen, so a title reads as a title
// wherever it stands.
enum class TextRole {
  Title,    // a screen's or layer's name ("SETTINGS", the pause title)
  Heading,  // a popup's or bubble's heading
  Body,     // running text and questions
  Button,   // a caption on a button
  Count,    // counts, coin totals and prices
  Notice,   // notices and feedback lines over a screen
};
struct TextStyle {
  Font font;
  eng::Color3B colour;
  float scale;
};
const TextStyle& textStyle(TextRole role);
// A centred label in the role's style (as makeLabel: `width` before scaling, -1 one line; null
// when the font is not loaded). Where a screen's layout names another font for one label, the
// second form keeps the role's colour and scale in that font.
ZVLabelFont* makeText(TextRole role, const char* text, float width = -1.0f);
ZVLabelFont* makeText(TextRole role, Font font, const char* text, float width = -1.0f);

}  // namespace kit
