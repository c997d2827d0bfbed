#pragma once

// Lines and shapes for editing aids and debug outlines, in the coordinate space of the node being
// drawn (gl::currentMVP()). The draw colour persists until changed; resetColor() restores white.
// Each call is one draw call; nothing happens without a GL context.

#include "engine/base/Types.h"

namespace eng::draw {

void setColor(const Color4F& color);
void setColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void resetColor();
Color4F getColor();
void setPointSize(float size);
void setLineWidth(float width);

void drawPoint(const Vec2& p);
void drawLine(const Vec2& a, const Vec2& b);
// Outline of the axis-aligned rectangle with corners `origin` and `destination`.
void drawRect(const Vec2& origin, const Vec2& destination);
void drawPoly(const Vec2* points, unsigned count, bool closed);
// `angle` in radians turns the first segment; with lineToCenter a radius line is added.
void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool lineToCenter);
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void drawSolidPoly(const Vec2* points, unsigned count, const Color4F& color);

}  // namespace eng::draw
