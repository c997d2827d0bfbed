/*
 * Paints the demo's pictures pixel by pixel from formulas. Each painter fills a float canvas with
 * straight colour and alpha, row 0 at the top, then calls texture(), which multiplies colour by
 * alpha, rounds to bytes and hands the caller a new texture. The box shapes turn a signed distance
 * into a soft outline, and wood and stone get their surface from hashed noise. Nothing is kept
 * between calls, so a picture comes out the same each time.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo {
namespace {

struct Canvas {
  int w, h;
  std::vector<float> px;  // straight RGBA in [0, 1]
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.f) {}
  // Row by row, four floats to a pixel: in a 64-wide canvas, pixel (2, 1) starts at (64 + 2) * 4 =
  // 264. x and y must lie inside the canvas.
  float* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  void set(int x, int y, float r, float g, float b, float a) {
    float* p = at(x, y);
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  eng::Texture2D* texture() const {
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
      float a = std::clamp(px[i + 3], 0.f, 1.f);
      // The clamp is needed because painters can push a channel past 1 when they add highlights.
      // Full colour at alpha 0.5 is stored as 0.5 * 255 + 0.5 = 128.
      for (size_t k = 0; k < 3; ++k)
        out[i + k] = static_cast<uint8_t>(std::clamp(px[i + k], 0.f, 1.f) * a * 255.f + 0.5f);
      out[i + 3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
    auto* t = new eng::Texture2D();
    t->initWithRgba(w, h, std::move(out), true);
    return t;
  }
};

// Eased step from 0 at e0 to 1 at e1, which must differ. With e0 above e1 it falls instead:
// smooth(0.8, -0.8, sd) gives 1 at sd = -0.8, 0.5 on the outline and 0 at 0.8.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// Cheap value noise for wood grain and stone.
float hash(int x, int y) {
  // Unsigned, so overflow wraps and negative lattice points hash too; 16 bits of the result become
  // a value from 0 to 1.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

float noise(float x, float y) {
  // floor rather than a plain cast keeps fx and fy between 0 and 1 for negative input as well.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
  return mix(mix(hash(xi, yi), hash(xi + 1, yi), u), mix(hash(xi, yi + 1), hash(xi + 1, yi + 1), u), v);
}

// Signed distance to a rounded rectangle centred in a w x h box.
float roundedBox(float x, float y, float w, float h, float r) {
  // Measured from the centre of the corner arc. In the middle of a 256 x 56 box with r = 10, qx =
  // -118 and qy = -18, so the result is -18 - 10 = -28: 28 pixels inside.
  float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

eng::Texture2D* makeSky() {
  Canvas c(1, 256);
  // Rows top to bottom: night blue, violet, warm horizon.
  const float stops[][4] = {{0.f, 0.09f, 0.07f, 0.22f},
                            {0.45f, 0.29f, 0.16f, 0.45f},
                            {0.78f, 0.80f, 0.38f, 0.42f},
                            {1.f, 0.99f, 0.66f, 0.42f}};
  for (int y = 0; y < 256; ++y) {
    float t = y / 255.f;
    // k stops at 2, so stops[k + 1] stays in the table. Halfway down, t = 0.5 is past 0.45 but not
    // 0.78, so k = 1 and the row blends the second and third stops.
    int k = 0;
    while (k < 2 && t > stops[k + 1][0]) ++k;
    float u = smooth(stops[k][0], stops[k + 1][0], t);
    c.set(0, y, mix(stops[k][1], stops[k + 1][1], u), mix(stops[k][2], stops[k + 1][2], u),
          mix(stops[k][3], stops[k + 1][3], u), 1.f);
  }
  return c.texture();
}

eng::Texture2D* makeHills() {
  Canvas c(512, 192);
  for (int x = 0; x < 512; ++x) {
    float fx = x / 512.f * 6.2831853f;
    float back = 70 + 26 * std::sin(fx * 1.0f + 0.6f) + 14 * std::sin(fx * 2.3f + 1.7f);
    float front = 38 + 20 * std::sin(fx * 1.6f + 2.4f) + 9 * std::sin(fx * 3.7f);
    for (int y = 0; y < 192; ++y) {
      float up = 191.f - y;  // height above the bottom edge
      float aBack = smooth(back + 1.f, back - 1.f, up);
      float aFront = smooth(front + 1.f, front - 1.f, up);
      float r = mix(0.23f, 0.13f, aFront), g = mix(0.12f, 0.07f, aFront), b = mix(0.30f, 0.20f, aFront);
      // The larger alpha, not the sum, keeps the overlap of the two ridges from going past opaque.
      c.set(x, y, r, g, b, std::max(aBack, aFront));
    }
  }
  return c.texture();
}

eng::Texture2D* makeSoftDot() {
  Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 31.5f;
      // Corners lie beyond d = 1; without the clamp pow would get a negative base and return NaN.
      float a = std::pow(std::clamp(1.f - d, 0.f, 1.f), 1.6f);
      c.set(x, y, 1, 1, 1, a);
    }
  return c.texture();
}

eng::Texture2D* makeSpark() {
  Canvas c(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      float dx = std::fabs(x - 23.5f) / 23.5f, dy = std::fabs(y - 23.5f) / 23.5f;
      // The product is near 0 along the axes and grows fast off them, which makes the four points.
      // At dx = 0.5, dy = 0 star is about 0.57; at dx = dy = 0.5 it is 0.
      float star = std::max(0.f, 1.f - std::pow(dx * dy * 40.f + (dx + dy) * 0.6f, 0.7f));
      float core = std::max(0.f, 1.f - std::hypot(dx, dy) * 2.2f);
      float a = std::clamp(star + core * core, 0.f, 1.f);
      c.set(x, y, 1.f, mix(0.85f, 1.f, core), mix(0.6f, 1.f, core), a);
    }
  return c.texture();
}

eng::Texture2D* makeStreak() {
  Canvas c(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = std::fabs(x - 15.5f) / 15.5f;
      c.set(x, y, 1, 1, 1, std::pow(1.f - d, 1.5f));
    }
  return c.texture();
}

eng::Texture2D* makePlank() {
  const int w = 256, h = 56;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sd = roundedBox(x + 0.5f, y + 0.5f, w, h, 10);
      float a = smooth(0.8f, -0.8f, sd);
      if (a <= 0) continue;
      // Grain: long stretched noise with a few darker rings.
      float g = noise(x * 0.035f, y * 0.45f) * 0.6f + noise(x * 0.12f, y * 1.3f) * 0.25f;
      float ring = 0.5f + 0.5f * std::sin((y + 6.f * noise(x * 0.02f, 3.f)) * 0.9f + g * 6.f);
      float shade = 0.82f + 0.18f * g - 0.10f * ring * ring;
      float r = 0.78f * shade, gg = 0.50f * shade, b = 0.26f * shade;
      // Bevel: light top edge, dark bottom edge and border.
      float top = smooth(6.f, 0.f, static_cast<float>(y)) * 0.25f;
      float bottom = smooth(h - 8.f, h - 1.f, static_cast<float>(y)) * 0.30f;
      float border = smooth(-3.5f, -0.5f, sd) * 0.45f;
      // The highlight is added, weaker in green and blue to keep it warm, while the dark parts
      // take a share of the channel.
      r = r + top - bottom * r - border * r, gg = gg + top * 0.8f - bottom * gg - border * gg,
      b = b + top * 0.5f - bottom * b - border * b;
      // Two nails.
      for (float nx : {18.f, w - 18.f}) {
        float nd = std::hypot(x - nx, y - h / 2.f);
        if (nd < 4.5f) {
          float k = smooth(4.5f, 3.f, nd);
          // The comparison counts as 1 or 0, so the upper half of a nail head is lighter: red 0.60
          // against 0.35.
          r = mix(r, 0.35f + 0.25f * (y < h / 2.f), k), gg = mix(gg, 0.33f + 0.22f * (y < h / 2.f), k),
          b = mix(b, 0.36f + 0.2f * (y < h / 2.f), k);
        }
      }
      c.set(x, y, r, gg, b, a);
    }
  return c.texture();
}

eng::Texture2D* makePlatform() {
  const int w = 512, h = 48;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sd = roundedBox(x + 0.5f, y + 0.5f, w, h, 12);
      float a = smooth(0.8f, -0.8f, sd);
      if (a <= 0) continue;
      float n = noise(x * 0.08f, y * 0.08f) * 0.5f + noise(x * 0.3f, y * 0.3f) * 0.2f;
      float base = 0.30f + 0.12f * n;
      float grass = smooth(9.f, 4.f, static_cast<float>(y));
      float shadow = smooth(h - 14.f, h - 1.f, static_cast<float>(y)) * 0.5f;
      float r = mix(base * 0.85f, 0.36f, grass), g = mix(base * 0.80f, 0.78f, grass),
            b = mix(base, 0.46f, grass);
      r *= 1 - shadow, g *= 1 - shadow, b *= 1 - shadow;
      c.set(x, y, r, g, b, a);
    }
  return c.texture();
}

eng::Texture2D* makeButton(bool pressed) {
  const int w = 320, h = 104;
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sd = roundedBox(x + 0.5f, y + 0.5f, w, h - 8.f, 40);
      // Drop edge below the face (the face moves down when pressed).
      float face = pressed ? roundedBox(x + 0.5f, y - 5.5f, w, h - 8.f, 40) : sd;
      // The face is 96 rows high. Its dark edge is the same shape 8 rows lower; a pressed face
      // sits 6 rows lower, leaving 2 rows of edge in view.
      float edge = roundedBox(x + 0.5f, y - 7.5f, w, h - 8.f, 40);
      float aEdge = smooth(0.8f, -0.8f, edge), aFace = smooth(0.8f, -0.8f, face);
      float a = std::max(aEdge, aFace);
      if (a <= 0) continue;
      float t = std::clamp((y - (pressed ? 6.f : 0.f)) / (h - 8.f), 0.f, 1.f);
      float shine = smooth(0.45f, 0.05f, t) * 0.35f;
      float dim = pressed ? 0.86f : 1.f;
      float r = (mix(0.46f, 0.18f, t) + shine) * dim, g = (mix(0.86f, 0.58f, t) + shine) * dim,
            b = (mix(0.36f, 0.22f, t) + shine * 0.6f) * dim;
      float rim = smooth(-4.f, -1.f, face) * 0.35f;
      r = mix(r, 0.08f, rim), g = mix(g, 0.33f, rim), b = mix(b, 0.12f, rim);
      if (aFace < 0.5f) r = 0.09f, g = 0.36f, b = 0.14f;  // the darker edge under the face
      c.set(x, y, r, g, b, a);
    }
  return c.texture();
}

}  // namespace demo
