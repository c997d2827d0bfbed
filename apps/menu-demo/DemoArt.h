#pragma once

// The sample menu's pictures, painted in code: anti-aliased rounded shapes with gradients,
// shadows, gloss and glow, and text through the engine's text rasteriser (fonts under the data
// root). Pixels are straight-alpha RGBA.

#include <cstdint>
#include <string>
#include <vector>

namespace pf::menudemo {

struct Rgb {
  float r, g, b;  // 0..1
};
Rgb hex(uint32_t rgb);
Rgb mix(const Rgb& a, const Rgb& b, float t);

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }

  // Rectangles are x0, y0 (top-left) to x1, y1 in pixels, y down.
  void verticalGradient(const Rgb& top, const Rgb& bottom);
  void roundRect(float x0, float y0, float x1, float y1, float radius, const Rgb& top, const Rgb& bottom,
                 float alpha = 1.f);
  // A soft shadow of the rounded rectangle, `blur` pixels wide.
  void shadow(float x0, float y0, float x1, float y1, float radius, float blur, const Rgb& colour,
              float alpha);
  void outline(float x0, float y0, float x1, float y1, float radius, float width, const Rgb& colour,
               float alpha);
  // White light over the upper part of the rounded rectangle, fading downwards.
  void gloss(float x0, float y0, float x1, float y1, float radius, float alpha);
  // An elliptic glow fading to nothing at its radii.
  void glow(float cx, float cy, float rx, float ry, const Rgb& colour, float alpha);
  // Centred text; `outline` > 0 draws a darker rim around it first.
  void text(const std::string& text, const std::string& font, float size, float cx, float cy,
            const Rgb& colour, float alpha = 1.f, float outline = 0.f, const Rgb& outlineColour = {0, 0, 0});

  bool save(const std::string& path) const;

 private:
  void blend(int x, int y, const Rgb& c, float a);

  int m_width, m_height;
  std::vector<float> m_pixels;  // r, g, b, a
};

// Writes the sample menu's pictures into `folder` (created as needed): "background.png" and the
// button faces "<name>_normal.png", "<name>_pressed.png", "<name>_flash.png".
struct ButtonStyle {
  std::string name;
  std::string label;
  Rgb top, bottom, lip;
};
bool paintBackground(const std::string& path, const std::string& font);
bool paintButton(const std::string& path, const ButtonStyle& style, int face, const std::string& font);
inline constexpr int kFaceNormal = 0, kFacePressed = 1, kFaceFlash = 2;
inline constexpr int kButtonImageWidth = 380, kButtonImageHeight = 140;

}  // namespace pf::menudemo
