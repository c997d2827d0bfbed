#pragma once

// The codes a level element carries, as the level file, the level compiler and the game
// share them, plus the theme numbers. Files and records keep them as plain
// ints; an int compares with a code directly (`body.getColor() == pf::Colour::Target`)
// and `pf::code()` gives the number where an int is asked for. No engine dependency.

#include <type_traits>

namespace pf {

// Which factory makes the element; other values make nothing.
enum class ElementType : int {
  Obstacle = 0,  // static body (or no body, for an arrow area)
  Loose = 1,     // dynamic body that can be cut
};

// What a box means for the outcome; other values are cut only by the power cut.
enum class Colour : int {
  None = 0,
  Target = 1,     // its area counts towards the level's percentage
  Risky = 2,      // the level fails when a piece of it falls off
  Neutral = 3,    // can be cut, does not count
  Solid = 4,      // cannot be cut without the power cut
  Trigger = 5,    // sensor obstacle giving one bonus cut
  BeltLink = 10,  // a conveyor belt link: drawn, never counted or cut
};

// How the element behaves.
enum class Property : int {
  None = 0,
  Slippery = 1,            // obstacle with friction 0
  Sticky = 2,              // obstacle that welds what touches it
  Jumper = 3,              // obstacle with restitution 2
  Bolted = 4,              // loose element pinned by two bolts
  ConveyorWheel = 6,       // motor-driven wheel; two carry a belt
  IntroducedObstacle = 8,  // obstacle that goes at the first touch, with a caption
  ArrowArea = 9,           // no body: where the arrow pointer bobs
};

// The zone of a level, deciding border, background and music.
enum class Theme : int {
  Birthday = 100,
  Friendship = 200,
  Love = 300,
};

// 32 screen points per physics metre.
inline constexpr float kPointsPerMeter = 32.0f;
inline constexpr float kMetersPerPoint = 0.03125f;
static_assert(kPointsPerMeter * kMetersPerPoint == 1.0f);

template <class E>
concept CodeEnum = std::is_same_v<E, ElementType> || std::is_same_v<E, Colour> ||
    std::is_same_v<E, Property> || std::is_same_v<E, Theme>;

template <CodeEnum E>
constexpr int code(E value) {
  return static_cast<int>(value);
}

// Stored codes are ints; this lets them meet the names without a cast at every use.
// The constraint sits in a default template argument: clang 14 forms the declaration before it
// checks a concept, and operator==(int, int) is ill-formed rather than merely not viable.
template <class E, class = std::enable_if_t<CodeEnum<E>>>
constexpr bool operator==(int stored, E value) {
  return stored == static_cast<int>(value);
}

}  // namespace pf
