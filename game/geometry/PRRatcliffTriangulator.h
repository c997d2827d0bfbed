#pragma once

#include "geometry/Vector2d.h"

// Triangulates outlines for a filled polygon with the ear clipper. Each filled
// polygon owns one.
class PRRatcliffTriangulator {
 public:
  // The triangles of points, three points each. Whatever the ear clipper found
  // is returned, also when it gave up on a bad outline.
  const Vector2dVector& triangulateVertices(const Vector2dVector& points);

  const Vector2dVector& getTriangles() const { return triangles; }

 private:
  Vector2dVector triangles;
};
