#pragma once

#include "geometry/Vector2d.h"

// Ear-clipping triangulation of a simple polygon, all in 32-bit floats. The
// polygon may be given in either winding; the walk is always counter-clockwise.
class Triangulate {
 public:
  Triangulate() = delete;

  // Appends the triangles (three points each) to result. False when fewer than
  // three points are given (result untouched) or when no ear is left to clip
  // (self-intersecting or degenerate outline); what was clipped so far stays.
  static bool Process(const Vector2dVector& contour, Vector2dVector& result);

  // Signed area, positive for counter-clockwise order.
  static float Area(const Vector2dVector& contour);

  // True when P lies inside triangle ABC or on one of its edges.
  static bool InsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px, float Py);

  // Whether the corner at V[v] (between V[u] and V[w]) is an ear among the n
  // remaining entries of V.
  static bool Snip(const Vector2dVector& contour, int u, int v, int w, int n, const int* V);
};
