/*
 * Paints the menu's background and button pictures in memory and saves them as PNGs. Canvas keeps
 * floating-point RGBA with colour not multiplied by alpha, and each drawing method works out a
 * coverage per pixel and passes it to blend(). Most shapes take that coverage from one signed
 * distance to a rounded rectangle. Layers build up in call order, so shadows and glows must be
 * painted before what lies over them.
 */
#include "apps/menu-demo/DemoArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextRasterizer.h"
#include "engine/textures/Image.h"

namespace pf::menudemo {

namespace {

float clamp01(float v) {
  return std::min(1.f, std::max(0.f, v));
}

// Signed distance from (px, py) to the rounded rectangle (negative inside).
float roundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
  // Measures from the centre against the half size less the radius. For a box from (0, 0) to (100,
  // 40) with radius 10, the point (100, 20) gives q = (10, -10) and distance 10 + 0 - 10 = 0, on
  // the edge; the centre gives -10 - 10 = -20.
  const float cx = (x0 + x1) / 2.f, cy = (y0 + y1) / 2.f;
  const float bx = (x1 - x0) / 2.f - radius, by = (y1 - y0) / 2.f - radius;
  const float qx = std::fabs(px - cx) - bx, qy = std::fabs(py - cy) - by;
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Eases from 0 at edge0 to 1 at edge1 with no kink at either end; halfway it is 0.5. The edges
// must differ, or the division is by zero.
float smooth(float edge0, float edge1, float x) {
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.f - 2.f * t);
}

}  // namespace

Rgb hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f};
}

// t is not clamped here, so callers keep it between 0 and 1.
Rgb mix(const Rgb& a, const Rgb& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Starts fully transparent, so whatever a button leaves unpainted stays transparent in its PNG.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 4, 0.f) {}

void Canvas::blend(int x, int y, const Rgb& c, float a) {
  // Pixels off the canvas are dropped here, which lets text and other shapes overlap the edge.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || a <= 0.f) return;
  float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  const float outA = a + p[3] * (1.f - a);
  if (outA <= 0.f) return;
  // Dividing by the resulting alpha keeps the colour unmultiplied. White at 0.5 over opaque black
  // gives 0.5 grey with alpha 1; over an empty pixel it stays full white with alpha 0.5.
  p[0] = (c.r * a + p[0] * p[3] * (1.f - a)) / outA;
  p[1] = (c.g * a + p[1] * p[3] * (1.f - a)) / outA;
  p[2] = (c.b * a + p[2] * p[3] * (1.f - a)) / outA;
  p[3] = outA;
}

void Canvas::verticalGradient(const Rgb& top, const Rgb& bottom) {
  for (int y = 0; y < m_height; ++y) {
    // Dividing by the height less one makes the last row reach the bottom colour exactly, so the
    // canvas must be at least two rows high.
    const Rgb c = mix(top, bottom, static_cast<float>(y) / static_cast<float>(m_height - 1));
    for (int x = 0; x < m_width; ++x) blend(x, y, c, 1.f);
  }
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float radius, const Rgb& top,
                       const Rgb& bottom, float alpha) {
  // The loops reach a little past the box to take in the softened edge, which is why the gradient
  // position is clamped.
  for (int y = std::max(0, static_cast<int>(y0) - 1); y < std::min(m_height, static_cast<int>(y1) + 2); ++y) {
    const Rgb c = mix(top, bottom, clamp01((static_cast<float>(y) - y0) / (y1 - y0)));
    for (int x = std::max(0, static_cast<int>(x0) - 1); x < std::min(m_width, static_cast<int>(x1) + 2);
         ++x) {
      const float d = roundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0,
                                        x1, y1, radius);
      // The distance is taken at the pixel's centre. Coverage is 1 from half a pixel inside, 0.5
      // on the edge and 0 from half a pixel outside, which smooths the border.
      blend(x, y, c, alpha * clamp01(0.5f - d));
    }
  }
}

void Canvas::shadow(float x0, float y0, float x1, float y1, float radius, float blur, const Rgb& colour,
                    float alpha) {
  for (int y = std::max(0, static_cast<int>(y0 - blur));
       y < std::min(m_height, static_cast<int>(y1 + blur) + 1); ++y) {
    for (int x = std::max(0, static_cast<int>(x0 - blur));
         x < std::min(m_width, static_cast<int>(x1 + blur) + 1); ++x) {
      const float d = roundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0,
                                        x1, y1, radius);
      // Full strength lasts until half the blur inside the edge and reaches zero one blur outside.
      // With blur 12 the fade runs from -6 to 12 and is half gone at 3. blur must be above zero.
      blend(x, y, colour, alpha * (1.f - smooth(-blur * 0.5f, blur, d)));
    }
  }
}

void Canvas::outline(float x0, float y0, float x1, float y1, float radius, float width, const Rgb& colour,
                     float alpha) {
  for (int y = std::max(0, static_cast<int>(y0) - 1); y < std::min(m_height, static_cast<int>(y1) + 2); ++y) {
    for (int x = std::max(0, static_cast<int>(x0) - 1); x < std::min(m_width, static_cast<int>(x1) + 2);
         ++x) {
      const float d = roundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0,
                                        x1, y1, radius);
      // The first ramp ends the band at the edge and the second ends it width pixels inside, so
      // the line does not widen the shape. For width 3, a distance of -1.5 is fully covered, -3
      // half covered and -4 not at all.
      blend(x, y, colour, alpha * clamp01(0.5f - d) * clamp01(d + width + 0.5f));
    }
  }
}

void Canvas::gloss(float x0, float y0, float x1, float y1, float radius, float alpha) {
  const float inset = 5.f;
  // The highlight stops halfway down, where its fade reaches zero, so it ends without a visible
  // line. Squaring the fade makes it drop quickly: a quarter of the way down the box, it is at
  // 0.25 of its alpha.
  const float bottom = y0 + (y1 - y0) * 0.5f;
  for (int y = std::max(0, static_cast<int>(y0)); y < std::min(m_height, static_cast<int>(bottom) + 1); ++y) {
    const float fade = 1.f - clamp01((static_cast<float>(y) - y0) / (bottom - y0));
    for (int x = std::max(0, static_cast<int>(x0)); x < std::min(m_width, static_cast<int>(x1) + 1); ++x) {
      const float d =
          roundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0 + inset,
                            y0 + inset * 0.6f, x1 - inset, y1 - inset, std::max(2.f, radius - inset));
      blend(x, y, {1, 1, 1}, alpha * fade * fade * clamp01(0.5f - d));
    }
  }
}

void Canvas::glow(float cx, float cy, float rx, float ry, const Rgb& colour, float alpha) {
  for (int y = std::max(0, static_cast<int>(cy - ry)); y < std::min(m_height, static_cast<int>(cy + ry) + 1);
       ++y) {
    for (int x = std::max(0, static_cast<int>(cx - rx)); x < std::min(m_width, static_cast<int>(cx + rx) + 1);
         ++x) {
      // Scaling each axis by its own radius turns the ellipse into a unit circle. Halfway out, the
      // strength is 0.5 squared, a quarter of alpha. Both radii must be above zero.
      const float r =
          std::hypot((static_cast<float>(x) + 0.5f - cx) / rx, (static_cast<float>(y) + 0.5f - cy) / ry);
      if (r >= 1.f) continue;
      const float k = 1.f - r;
      blend(x, y, colour, alpha * k * k);
    }
  }
}

void Canvas::text(const std::string& text, const std::string& font, float size, float cx, float cy,
                  const Rgb& colour, float alpha, float outlineWidth, const Rgb& outlineColour) {
  eng::TextDefinition def;
  def.text = text;
  def.fontName = font;
  def.fontSize = size;
  eng::Image image;
  // Text that cannot be rendered is left out without telling the caller.
  if (!eng::TextRasterizer::getInstance()->render(def, image)) return;
  const int iw = image.getWidth(), ih = image.getHeight();
  const std::vector<uint8_t>& data = image.getData();
  // Draws the glyphs centred on (cx, cy) plus an offset, rounded to whole pixels. Just the image's
  // alpha is read, as coverage, so one rendering serves both outline and fill.
  auto stamp = [&](float ox, float oy, const Rgb& c, float a) {
    const int left = static_cast<int>(std::lround(cx - static_cast<float>(iw) / 2.f + ox));
    const int top = static_cast<int>(std::lround(cy - static_cast<float>(ih) / 2.f + oy));
    for (int y = 0; y < ih; ++y) {
      for (int x = 0; x < iw; ++x) {
        const float coverage = static_cast<float>(data[(static_cast<size_t>(y) * iw + x) * 4 + 3]) / 255.f;
        blend(left + x, top + y, c, a * coverage);
      }
    }
  };
  // The outline is 16 copies set around a circle, 22.5 degrees apart, with the fill stamped over
  // them. Overlapping copies add up, so at alpha 0.5 two of them already give 0.75; the outlined
  // calls below pass alpha 1.
  if (outlineWidth > 0.f) {
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
      const float t = static_cast<float>(i) * 6.2831853f / steps;
      stamp(std::cos(t) * outlineWidth, std::sin(t) * outlineWidth, outlineColour, alpha);
    }
  }
  stamp(0.f, 0.f, colour, alpha);
}

bool Canvas::save(const std::string& path) const {
  std::vector<uint8_t> bytes(m_pixels.size());
  for (size_t i = 0; i < m_pixels.size(); ++i)
    bytes[i] = static_cast<uint8_t>(std::lround(clamp01(m_pixels[i]) * 255.f));
  return eng::Image::savePng(path, m_width, m_height, bytes.data());
}

bool paintBackground(const std::string& path, const std::string& font) {
  Canvas c(640, 960);
  c.verticalGradient(hex(0x2a1b5e), hex(0xf6a27a));
  c.glow(320.f, 330.f, 520.f, 520.f, hex(0xff6f91), 0.35f);
  c.glow(520.f, 110.f, 220.f, 220.f, hex(0xffe29a), 0.3f);
  // Boxes drifting in the sky, as in the game.
  const struct {
    // x and y are the box's centre, s its side and a its alpha: the first box spans 41 to 99
    // across and 91 to 149 down.
    float x, y, s, a;
    uint32_t colour;
  } boxes[] = {{70, 120, 58, 0.22f, 0xffd36e}, {585, 300, 44, 0.2f, 0x9be7ff},
               {40, 560, 50, 0.18f, 0xff9fb8}, {600, 700, 62, 0.18f, 0xc3f584},
               {120, 890, 46, 0.2f, 0xffffff}, {520, 905, 38, 0.22f, 0xffd36e}};
  for (const auto& b : boxes) {
    c.roundRect(b.x - b.s / 2, b.y - b.s / 2, b.x + b.s / 2, b.y + b.s / 2, b.s * 0.18f, hex(b.colour),
                hex(b.colour), b.a);
    c.outline(b.x - b.s / 2, b.y - b.s / 2, b.x + b.s / 2, b.y + b.s / 2, b.s * 0.18f, 2.f, {1, 1, 1}, b.a);
  }
  // The panel behind the buttons.
  c.shadow(80.f, 262.f, 560.f, 812.f, 40.f, 26.f, hex(0x1a0f3a), 0.45f);
  // The shadow above lies 12 pixels lower than the panel and is painted first. At alpha 0.2 the
  // panel lets the shadow and the sky show through.
  c.roundRect(80.f, 250.f, 560.f, 800.f, 40.f, hex(0xffffff), hex(0xfbe3f0), 0.2f);
  c.outline(80.f, 250.f, 560.f, 800.f, 40.f, 3.f, {1, 1, 1}, 0.55f);
  // Title.
  c.text("PLANKFALL", font, 96.f, 324.f, 150.f, hex(0x1a0f3a), 0.35f);
  // Covers most of the faint dark copy drawn 4 pixels to the right and 6 down, which is left
  // showing as a drop shadow.
  c.text("PLANKFALL", font, 96.f, 320.f, 144.f, hex(0xffffff), 1.f, 5.f, hex(0x5b2a86));
  c.text("slice every box!", font, 30.f, 320.f, 220.f, hex(0xfff3d6), 0.95f);
  return c.save(path);
}

bool paintButton(const std::string& path, const ButtonStyle& s, int face, const std::string& font) {
  Canvas c(kButtonImageWidth, kButtonImageHeight);
  const float x0 = 20.f, x1 = 360.f, radius = 30.f;
  // Pressing lowers the face from 14–114 to 20–120 while the edge stays at 24–124, so the visible
  // lip shrinks from 10 pixels to 4 and the button looks pushed in.
  const float drop = face == kFacePressed ? 6.f : 0.f;
  const float y0 = 14.f + drop, y1 = 114.f + drop;
  const Rgb darkLip = mix(s.lip, {0, 0, 0}, 0.35f);
  // Painted before the rest so that the light shows around the button, not over it.
  if (face == kFaceFlash) {
    c.glow(190.f, 68.f, 190.f, 70.f, hex(0xfff6b0), 0.95f);
  }
  c.shadow(x0 + 4.f, 30.f, x1 - 4.f, 128.f, radius, face == kFacePressed ? 6.f : 12.f, hex(0x1a0f3a), 0.4f);
  c.roundRect(x0, 24.f, x1, 124.f, radius, s.lip, darkLip);  // the button's edge below its face
  // A pressed face moves 30% towards the lip colour and a flashing one towards white and pale
  // yellow. Any other value of face keeps the style's own colours.
  Rgb top = s.top, bottom = s.bottom;
  if (face == kFacePressed) {
    top = mix(s.top, s.lip, 0.3f);
    bottom = mix(s.bottom, s.lip, 0.3f);
  } else if (face == kFaceFlash) {
    top = mix(s.top, {1, 1, 1}, 0.55f);
    bottom = mix(s.bottom, {1, 1, 0.85f}, 0.4f);
  }
  c.roundRect(x0, y0, x1, y1, radius, top, bottom);
  c.gloss(x0, y0, x1, y1, radius, face == kFacePressed ? 0.25f : 0.55f);
  c.outline(x0, y0, x1, y1, radius, 3.f, darkLip, 0.8f);
  // Follows the face, so the label sinks with it: 62 at rest and 68 when pressed. The dark copy
  // goes 3 pixels lower and must be drawn first.
  const float ty = (y0 + y1) / 2.f - 2.f;
  c.text(s.label, font, 46.f, 190.f, ty + 3.f, darkLip, 0.6f);
  c.text(s.label, font, 46.f, 190.f, ty, {1, 1, 1}, 1.f, 3.f, darkLip);
  return c.save(path);
}

}  // namespace pf::menudemo
