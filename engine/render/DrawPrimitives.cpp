/*
 * Draws points, lines, outlines and filled shapes straight from vertex arrays in memory. Each
 * shape function prepares its vertices and passes them to submit(), which sets up the
 * uniform-colour shader and issues one glDrawArrays. Outlines take the colour kept in state(),
 * while solid shapes take theirs as an argument and leave the stored one alone. Blending stays as
 * the caller left it.
 */
#include "engine/render/DrawPrimitives.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"

namespace eng::draw {
namespace {

struct State {
  Color4F color{1, 1, 1, 1};
  float pointSize = 1.f;
};

State& state() {
  static State s;
  return s;
}

// Draws `count` points as `mode` with `color`.
void submit(GLenum mode, const Vec2* points, unsigned count, const Color4F& color) {
  if (!gl::hasContext() || count == 0) return;
  GLProgram* program = ShaderCache::getInstance()->getProgram(kShaderPositionUColor);
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(program->getUniformLocation("u_color"), color.r, color.g, color.b,
                                    color.a);
  program->setUniformLocationWith1f(program->getUniformLocation("u_pointSize"), state().pointSize);
  gl::enableVertexAttribs(gl::kFlagPosition);
  // GL reads the points from this memory during glDrawArrays and not later, so the callers' stack
  // arrays live long enough.
  glVertexAttribPointer(gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, points);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
  gl::addDrawCalls(1);
}

}  // namespace

void setColor(const Color4F& color) {
  state().color = color;
}
void setColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  state().color = Color4F::fromBytes({r, g, b, a});
}
void resetColor() {
  state().color = Color4F{1, 1, 1, 1};
}
Color4F getColor() {
  return state().color;
}
void setPointSize(float size) {
  state().pointSize = size;
}

void setLineWidth(float width) {
  // Nothing is stored here: a width set without a context is lost, unlike the point size.
  if (gl::hasContext()) glLineWidth(width);
}

void drawPoint(const Vec2& p) {
  submit(GL_POINTS, &p, 1, state().color);
}

void drawLine(const Vec2& a, const Vec2& b) {
  Vec2 v[2] = {a, b};
  submit(GL_LINES, v, 2, state().color);
}

void drawRect(const Vec2& origin, const Vec2& destination) {
  Vec2 v[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  submit(GL_LINE_LOOP, v, 4, state().color);
}

void drawPoly(const Vec2* points, unsigned count, bool closed) {
  if (!points) return;
  submit(closed ? GL_LINE_LOOP : GL_LINE_STRIP, points, count, state().color);
}

void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter) {
  if (segments == 0) return;
  std::vector<Vec2> v;
  v.reserve(segments + 2);
  const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segments);
  // `<=` repeats the first vertex at the end, because GL_LINE_STRIP does not close itself: 4
  // segments give 5 points, at `angle` plus 0, 90, 180, 270 and 360 degrees.
  for (unsigned i = 0; i <= segments; ++i) {
    float a = angle + step * static_cast<float>(i);
    v.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
  // The strip has just returned to the point at `angle`, so the radius runs from there.
  if (lineToCenter) v.push_back(center);
  submit(GL_LINE_STRIP, v.data(), static_cast<unsigned>(v.size()), state().color);
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  // Strip order, not the outline order of drawRect(): the triangles 0-1-2 and 1-2-3 share a
  // diagonal and fill the rectangle.
  Vec2 v[4] = {origin, {destination.x, origin.y}, {origin.x, destination.y}, destination};
  submit(GL_TRIANGLE_STRIP, v, 4, color);
}

void drawSolidPoly(const Vec2* points, unsigned count, const Color4F& color) {
  if (!points || count < 3) return;
  // All triangles of the fan start at points[0], which fills convex polygons correctly.
  submit(GL_TRIANGLE_FAN, points, count, color);
}

}  // namespace eng::draw
