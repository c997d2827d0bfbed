#pragma once

#include <vector>

// A point of the polygon code: two 32-bit floats, x then y.
struct Vector2d {
  float x = 0.0f;
  float y = 0.0f;

  Vector2d() = default;
  Vector2d(float px, float py) : x(px), y(py) {}

  float GetX() const { return x; }
  float GetY() const { return y; }
  void Set(float px, float py) {
    x = px;
    y = py;
  }

  bool operator==(const Vector2d&) const = default;
};

// Point lists are kept in outline order.
using Vector2dVector = std::vector<Vector2d>;
