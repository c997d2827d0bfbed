#pragma once

// Shared pieces of the screens before play (logo, main menu, zone and level selection):
// their zvh assets and menus, frames taken out of an asset, labels in the game engine's
// fonts, the anchors of the visible area, the HUD strip with the coin counter, the back
// button, the falling-box particles and the side fills of a wide window.

#include <functional>

#include "engine/base/Types.h"
#include "framework/zvhAsset.h"

namespace eng {
class Menu;
class Node;
class ParticleSystemQuad;
}  // namespace eng
class ZVLabelFont;
class zvhAsset;
class zvhMenuGroup;

namespace front {

constexpr const char* kGroup = "Menu_HD";
constexpr const char* kMainMenuAsset = "/Sprites/Main_menu/Main_Menu/ZVMain_Menu";
constexpr const char* kHudAsset = "/Sprites/Hud/Hud/ZVHud";
// Screens take touches swallowing at this priority; their menus sit one below.
constexpr int kScreenPriority = -128;
constexpr int kMenuPriority = -129;
constexpr float kFadeSeconds = 0.5f;

// Frames of the main-menu asset that every screen here uses.
enum MainMenuFrame { kBackButton = 16, kBackButtonPressed = 17 };
// Frames of the HUD asset.
enum HudFrame { kHudBar = 0, kCoinBox = 10, kCoinIcon = 14, kPopupPanel = 17 };

// A new asset the caller owns, or null with a log line.
zvhAsset* loadAsset(const char* path);
// A menu group the caller holds one reference to, or null with a log line.
zvhMenuGroup* loadMenu(const char* path);
using ::cloneFrame;
using ::takeFrame;
// Takes every frame node of the asset off the stage, deletes it and drops the textures
// nothing shows any more.
void deleteAsset(zvhAsset*& asset);
void releaseMenu(zvhMenuGroup*& group);
// A label in font 1, 2 or 3 of the game engine, centred; null (logged once per font) when
// the font is not loaded.
ZVLabelFont* makeLabel(int font, const char* text, float width = -1.0f);

// The corners of the part of the design area that is on screen.
struct Anchors {
  eng::Vec2 centre, topLeft, topRight, bottomLeft, bottomRight;
  eng::Size visible;
};
Anchors anchors();

// HUD frame 0 at the top-left corner, the coin box and the coins label in it; the label is
// returned so that the screen refreshes it every frame.
ZVLabelFont* addCoinCounter(eng::Node* parent, zvhAsset* hud, int z);
// Refreshes the game engine's coins text from the balance and shows it.
void refreshCoins(ZVLabelFont* label);

// A plain menu holding the back button (copies of main-menu frames 16 and 17) at the
// bottom-left corner raised by 7 % of the visible height, plus half the button.
eng::Menu* makeBackButton(zvhAsset* mainMenu, std::function<void()> pressed);

// The menu's falling boxes (20, additive) or light strips (5), over the whole width.
eng::ParticleSystemQuad* makeFallingParticles(bool boxes);

// Dimmed fills beside the game when the window is wider than the design: in the colours
// of the theme (100, 200, 300) or, for 0, of the menus.
void applySideFill(int themeCode);

}  // namespace front
