#pragma once

// What the end-of-level screens share beyond the screen kit (services/ScreenKit.h): the
// settings keys they touch, their prices, and the screens they lead to (level selection, zone
// selection, main menu), which live elsewhere and are handed in by the application.

#include <functional>

namespace eng {
class Scene;
}  // namespace eng

namespace results {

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
// To level selection, with the menu music (a result screen's way out). False when there is none.
bool toLevelSelection();

}  // namespace results
