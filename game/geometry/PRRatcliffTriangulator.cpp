/*
 * Wraps the ear clipper for filled polygons and keeps the latest triangles as a member.
 */
#include "geometry/PRRatcliffTriangulator.h"

#include "geometry/Triangulate.h"

const Vector2dVector& PRRatcliffTriangulator::triangulateVertices(const Vector2dVector& points) {
  // Callers may pass the reference from getTriangles(), which the clear below would empty, so the
  // input is copied first.
  const Vector2dVector copy = points;
  triangles.clear();
  Triangulate::Process(copy, triangles);
  return triangles;
}
