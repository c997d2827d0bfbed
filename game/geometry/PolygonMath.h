#pragma once

#include <utility>
#include <vector>

#include "geometry/Vector2d.h"

// The arithmetic of filled polygons and their borders, kept apart from the
// drawing so that it can be checked without a GL context.
namespace pf {

// One (u, v) per point: the texture is mapped at a fixed scale, so every piece
// cut from a box keeps showing its part of the picture. A texture that is not
// upright (every clip picture) has its v flipped.
Vector2dVector textureCoordinates(const Vector2dVector& points, float scaleX, float scaleY,
                                  float texturePixelsWide, float texturePixelsHigh, float contentScaleFactor,
                                  bool uprightTexture);

// The border's segments in drawing order: each outline edge, the closing one
// last. Fewer than two points make no border.
std::vector<std::pair<Vector2d, Vector2d>> borderSegments(const Vector2dVector& outline);

// Where a line sprite goes so that it stretches from a to b with its right
// edge at a (anchor (1, 0.5)).
struct LinePlacement {
  Vector2d position;
  float rotationDegrees = 0.0f;  // clockwise, as nodes rotate
  float scaleX = 1.0f;
};
LinePlacement lineSpritePlacement(const Vector2d& a, const Vector2d& b, float spriteContentWidth);

// Unsigned area of a point list in square units; 0 below three points.
double calcArea(const Vector2dVector& points);

}  // namespace pf
