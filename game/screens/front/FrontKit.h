#pragma once

// What the screens before play (logo, main menu, zone and level selection) share beyond the
// screen kit (services/ScreenKit.h): the anchors of the visible area, the HUD strip with the
// coin counter, the back button, the falling-box particles and the side fills of a wide window.

#include <functional>

#include "engine/base/Types.h"

namespace eng {
class Menu;
class Node;
class ParticleSystemQuad;
}  // namespace eng
class ZVLabelFont;
class zvhAsset;

namespace front {

constexpr float kFadeSeconds = 0.5f;
// The selection screens' boards, doors and signs are full-design pictures whose art stops
// this many points short of each side (the signs reach x = 625 of 640).
constexpr float kArtRim = 15.0f;

// Frames of the main-menu asset that every screen here uses.
enum MainMenuFrame { kBackButton = 16, kBackButtonPressed = 17 };
// Frames of the HUD asset.
enum HudFrame { kHudBar = 0, kCoinBox = 10, kCoinIcon = 14, kPopupPanel = 17 };

// The corners of the part of the design area that is on screen.
struct Anchors {
  eng::Vec2 centre, topLeft, topRight, bottomLeft, bottomRight;
  eng::Size visible;
};
Anchors anchors();

// HUD frame 0 at the top-left corner, the coin box and the coins label in it (in a holder that
// follows that corner when the window changes size); the label is returned so that the screen
// refreshes it every frame.
ZVLabelFont* addCoinCounter(eng::Node* parent, zvhAsset* hud, int z);
// Refreshes the game engine's coins text from the balance and shows it.
void refreshCoins(ZVLabelFont* label);

// A plain menu holding the back button (copies of main-menu frames 16 and 17) at the
// bottom-left corner raised by 7 % of the visible height, plus half the button.
// Returned in a holder that keeps it at that corner when the window changes size.
eng::Node* makeBackButton(zvhAsset* mainMenu, std::function<void()> pressed);

// The menu's falling boxes (20, additive) or light strips (5), over the whole width.
eng::ParticleSystemQuad* makeFallingParticles(bool boxes);

// Dimmed fills beside the game when the window is wider than the design: in the colours
// of the theme (100, 200, 300) or, for 0, of the menus.
void applySideFill(int themeCode);

}  // namespace front
