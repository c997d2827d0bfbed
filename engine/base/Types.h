/*
 * Small header-only types for geometry, colour, blending and vertices, compared by value. Rect
 * builds on Vec2 and Size, AffineTransform maps both points and rectangles, and the vertex types
 * pack position, colour and texture coordinate together. Defaults are usable starting values: zero
 * vectors, opaque white, the identity map. Equality is exact, with Vec2::fuzzyEquals for comparing
 * within a tolerance.
 */
#pragma once

// Plain value types of the engine, in points.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2& o) const = default;

  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Signed area: positive when o lies counter-clockwise of this vector, zero when the two are
  // parallel; (1, 0) cross (0, 1) is 1.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  constexpr float lengthSquared() const { return x * x + y * y; }
  float length() const { return std::sqrt(lengthSquared()); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 getNormalized() const {
    float l = length();
    return l > 0.f ? Vec2{x / l, y / l} : Vec2{};
  }
  constexpr Vec2 getPerp() const { return {-y, x}; }
  // Angle from the +x axis in radians, counter-clockwise.
  float getAngle() const { return std::atan2(y, x); }
  static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
  // t is not clamped: 0 gives a, 0.5 the midpoint, and 2 goes as far again beyond b.
  static constexpr Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
  bool fuzzyEquals(const Vec2& o, float eps) const {
    // The axes are tested separately, so the tolerance is a square: with eps 1, points off by (1,
    // 1) match though they are about 1.41 apart.
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }
};

constexpr Vec2 operator*(float s, const Vec2& v) {
  return v * s;
}

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const = default;
};

// The origin is the minimum corner as long as width and height are not negative; the tests below
// rely on that, and nothing here normalizes it.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr bool operator==(const Rect& o) const = default;

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }

  // Edges included.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Touching edges count as intersecting.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const {
    // An empty rectangle still counts as a point: joining a default Rect with (10, 10, 5, 5) gives
    // (0, 0, 15, 15).
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B& o) const = default;

  static const Color3B WHITE;
  static const Color3B BLACK;
};
// Defined outside the struct because a constexpr member of its own type needs that type to be
// complete; inline lets several source files include the definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B& o) const = default;
};

struct Color4F {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  constexpr bool operator==(const Color4F& o) const = default;

  static constexpr Color4F fromBytes(const Color4B& c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
  }
  // Clamped to [0, 1] and rounded.
  Color4B toBytes() const {
    // Clamping comes before the cast, since a value past the byte range would wrap: 1.2 becomes
    // 255, and 0.5 is 127.5, rounded to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(r), q(g), q(b), q(a)};
  }
};

// GL blend factors as plain numbers (GL_ONE = 1, GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771).
struct BlendFunc {
  unsigned src = 1;
  unsigned dst = 771;
  constexpr bool operator==(const BlendFunc& o) const = default;

  static const BlendFunc ALPHA_PREMULTIPLIED;
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  static const BlendFunc ADDITIVE;
  static const BlendFunc DISABLE;
};
// The factors scale source and destination before the two are added. Premultiplied colour already
// carries its alpha, so the source goes in whole; these are also the BlendFunc defaults.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 771};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{770, 771};
inline constexpr BlendFunc BlendFunc::ADDITIVE{770, 1};
inline constexpr BlendFunc BlendFunc::DISABLE{1, 0};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }

  constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Axis-aligned box around the transformed corners.
  Rect apply(const Rect& r) const {
    // All four corners are needed, since rotation can make any of them the extreme. A quarter turn
    // (a 0, b 1, c -1, d 0) of (0, 0, 2, 1) gives (-1, 0, 1, 2).
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // this applied after `first`: (this * first)(p) = this(first(p)).
  constexpr AffineTransform concat(const AffineTransform& first) const {
    // Order matters: a translation by (10, 0) with a scale of 2 as first takes (1, 1) to (12, 2);
    // swapped, it goes to (22, 2).
    return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
  }
  // A singular map has no inverse; it comes back as identity.
  AffineTransform invert() const {
    float det = a * d - b * c;
    if (det == 0.f) return {};
    float inv = 1.f / det;
    // The offset is the old one carried through the inverted linear part and negated. Scale 2 with
    // tx 10 gives scale 0.5 and tx -5, so 12 maps back to 1.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  constexpr bool operator==(const AffineTransform& o) const = default;
};

struct Tex2F {
  float u = 0.f, v = 0.f;
  constexpr bool operator==(const Tex2F& o) const = default;
};

// The 20-byte vertex of textured, coloured drawing: position, colour, texture coordinate.
struct V2F_C4B_T2F {
  Vec2 vertices;
  Color4B colors;
  Tex2F texCoords;
};
// Position takes 8 bytes, colour 4 and texture coordinate 8; the build stops if a new field or
// padding changes that.
static_assert(sizeof(V2F_C4B_T2F) == 20);

// Corners of one sprite: bottom-left, bottom-right, top-left, top-right.
struct V2F_C4B_T2F_Quad {
  V2F_C4B_T2F bl, br, tl, tr;
};

}  // namespace eng
