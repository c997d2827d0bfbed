#pragma once

// 4x4 matrix, column-major like GL: m[col * 4 + row]; translation in m[12], m[13], m[14].

#include <cmath>
#include <numbers>

#include "engine/base/Types.h"

namespace eng {

struct Vec3 {
  float x = 0.f, y = 0.f, z = 0.f;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }

  static Mat4 translation(float x, float y, float z = 0.f) {
    Mat4 r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
  }
  static Mat4 scale(float x, float y, float z = 1.f) {
    Mat4 r;
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
  }
  // Counter-clockwise about +z (the usual maths sense; nodes rotate clockwise and pass -angle).
  static Mat4 rotationZ(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c, r.m[1] = s, r.m[4] = -s, r.m[5] = c;
    return r;
  }
  static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
  }
  static Mat4 fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a, r.m[1] = t.b, r.m[4] = t.c, r.m[5] = t.d, r.m[12] = t.tx, r.m[13] = t.ty;
    return r;
  }
  // The 2D part (drops z).
  AffineTransform toAffine() const { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }

  // (a * b) applied to p = a(b(p)).
  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0.f;
        for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
        r.m[c * 4 + row] = s;
      }
    return r;
  }
  Mat4& operator*=(const Mat4& o) { return *this = *this * o; }

  Vec2 transformPoint(const Vec2& p) const {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
  }
  Vec3 transformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }

  // A singular matrix has no inverse; identity comes back and ok (if given) is false.
  Mat4 getInversed(bool* ok = nullptr) const;

  bool operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
      if (m[i] != o.m[i]) return false;
    return true;
  }
};

inline float degreesToRadians(float deg) {
  return deg * std::numbers::pi_v<float> / 180.f;
}
inline float radiansToDegrees(float rad) {
  return rad * 180.f / std::numbers::pi_v<float>;
}

}  // namespace eng
