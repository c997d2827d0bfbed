/*
 * Splits a simple outline into triangles by ear clipping. Process walks a shrinking list of vertex
 * indices, asks Snip whether each corner can be cut off, and appends accepted corners to the
 * result. Area supplies the winding, because Snip and InsideTriangle rely on counter-clockwise
 * order.
 */
#include "geometry/Triangulate.h"

#include <vector>

namespace {
constexpr float kEpsilon = 0.0000000001f;
}

float Triangulate::Area(const Vector2dVector& contour) {
  const int n = static_cast<int>(contour.size());
  float a = 0.0f;
  // p trails q by one and starts at the last vertex, so the closing edge is included. The result
  // is positive for counter-clockwise outlines.
  for (int p = n - 1, q = 0; q < n; p = q++) {
    a += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
  }
  return a * 0.5f;
}

bool Triangulate::InsideTriangle(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px,
                                 float Py) {
  const float ax = Cx - Bx, ay = Cy - By;
  const float bx = Ax - Cx, by = Ay - Cy;
  const float cx = Bx - Ax, cy = By - Ay;
  const float apx = Px - Ax, apy = Py - Ay;
  const float bpx = Px - Bx, bpy = Py - By;
  const float cpx = Px - Cx, cpy = Py - Cy;

  const float aCrossBp = ax * bpy - ay * bpx;
  const float cCrossAp = cx * apy - cy * apx;
  const float bCrossCp = bx * cpy - by * cpx;
  // For a counter-clockwise triangle, a point inside lies left of all three edges. Points exactly
  // on an edge count as inside.
  return aCrossBp >= 0.0f && bCrossCp >= 0.0f && cCrossAp >= 0.0f;
}

bool Triangulate::Snip(const Vector2dVector& contour, int u, int v, int w, int n, const int* V) {
  const float Ax = contour[V[u]].x, Ay = contour[V[u]].y;
  const float Bx = contour[V[v]].x, By = contour[V[v]].y;
  const float Cx = contour[V[w]].x, Cy = contour[V[w]].y;

  // The right side is twice the signed area of the corner, so reflex and flat corners are refused.
  if (kEpsilon > ((Bx - Ax) * (Cy - Ay)) - ((By - Ay) * (Cx - Ax))) return false;

  for (int p = 0; p < n; p++) {
    if (p == u || p == v || p == w) continue;
    const float Px = contour[V[p]].x, Py = contour[V[p]].y;
    if (InsideTriangle(Ax, Ay, Bx, By, Cx, Cy, Px, Py)) return false;
  }
  return true;
}

// Appends to result without clearing it; the caller does that. A complete run adds n - 2
// triangles, so a square adds six points.
bool Triangulate::Process(const Vector2dVector& contour, Vector2dVector& result) {
  const int n = static_cast<int>(contour.size());
  if (n < 3) return false;

  std::vector<int> V(n);
  // Clockwise outlines are indexed backwards, so V runs counter-clockwise either way.
  if (0.0f < Area(contour)) {
    for (int v = 0; v < n; v++) V[v] = v;
  } else {
    for (int v = 0; v < n; v++) V[v] = (n - 1) - v;
  }

  int nv = n;
  // Allows two rounds of failed corners, renewed after each cut. Without it a self-crossing
  // outline could loop forever. Triangles found before giving up stay in result.
  int budget = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    int u = v;
    if (nv <= u) u = 0;
    v = u + 1;
    if (nv <= v) v = 0;
    int w = v + 1;
    if (nv <= w) w = 0;

    if (Snip(contour, u, v, w, nv, V.data())) {
      result.push_back(contour[V[u]]);
      result.push_back(contour[V[v]]);
      result.push_back(contour[V[w]]);
      // Closes the gap left by the cut corner. v now indexes the vertex after it, or equals nv if
      // the last was cut, which the wrap at the loop's start handles.
      for (int s = v, t = v + 1; t < nv; s++, t++) V[s] = V[t];
      nv--;
      budget = 2 * nv;
    } else if (--budget <= 0) {
      return false;
    }
  }
  return true;
}
