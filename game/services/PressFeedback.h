#pragma once

// The answer to a press that cannot act (a locked power-up, a pack the balance cannot pay
// for, a page that needs the Java side): the button shakes at once and, where a word helps,
// a short line shows over it and fades. Nothing else happens: no coins move.

#include <string>

namespace eng {
class Node;
}

namespace feedback {

// Tag of the shake action on the button and of the line on its scene.
inline constexpr int kShakeTag = 0x5A4B;
inline constexpr int kLineTag = 0x5A4C;
// How long the shake and the line last, in seconds.
inline constexpr float kShakeSeconds = 0.3f;
inline constexpr float kLineSeconds = 1.6f;

// Shakes `button` sideways and brings it back to where it was; a press during a shake
// adds no second one (the button would drift). A non-empty `line` shows in font 2 above
// the button, inside the window, replacing an earlier line; it goes by itself.
void refuse(eng::Node* button, const std::string& line = "");

// "Need 500 more coins" for a price above the balance; empty when the balance pays.
std::string shortfallLine(long long price, long long balance);

}  // namespace feedback
