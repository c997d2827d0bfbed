// The content tools behind zvhc: font baking and meshes from pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/FontFile.h"
#include "framework/ZVHMesh.h"
#include "tools/zvhc/FontBaker.h"
#include "tools/zvhc/MeshFromImage.h"

namespace {

// From fonts-liberation, as the packaged data uses it (a file, so that no font lookup is needed).
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

// Positive when the path o, a, b turns left, zero when the three points lie on a line. Widening
// the first factor makes the products 64-bit, so large coordinates do not overflow them.
int64_t Cross(const pf::formats::MeshPoint& o, const pf::formats::MeshPoint& a,
              const pf::formats::MeshPoint& b) {
  return static_cast<int64_t>(a.x - o.x) * (b.y - o.y) - static_cast<int64_t>(a.y - o.y) * (b.x - o.x);
}

// Whether point (x, y) lies inside or on the convex counter-clockwise polygon.
bool Inside(const std::vector<pf::formats::MeshPoint>& poly, double x, double y) {
  for (size_t i = 0; i < poly.size(); ++i) {
    const auto& a = poly[i];
    const auto& b = poly[(i + 1) % poly.size()];
    // A negative value puts the point to the right of this edge, which is outside only if the
    // vertices run counter-clockwise. The small tolerance keeps points on an edge inside despite
    // rounding.
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -1e-9) return false;
  }
  return true;
}

TEST(MeshFromPixels, HullCoversEveryVisiblePixelAndLeavesCornersOut) {
  // A filled disc of radius 40 in a 100 x 80 picture, centred at (50, 40).
  const int w = 100, h = 80;
  std::vector<uint8_t> argb(static_cast<size_t>(w * h * 4), 0);
  std::vector<std::pair<int, int>> visible;
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      if (std::hypot(x + 0.5 - 50, row + 0.5 - 40) <= 38) {
        // Only the fourth byte, the alpha, is set and the colour stays 0, so visibility has to be
        // judged from alpha alone.
        argb[static_cast<size_t>((row * w + x) * 4 + 3)] = 255;
        visible.push_back({x, row});
      }
    }
  }
  // 255 leaves room for the full outline, while 24 forces a coarser one. A coarser outline may cut
  // off edge pixels, so coverage is checked for 255 only.
  for (int maxVertices : {255, 24}) {
    const pf::formats::MeshBlock block =
        pf::zvhtools::MeshFromPixels(argb.data(), w, h, 0, maxVertices, true);
    ASSERT_GE(block.vertices.size(), 3u);
    EXPECT_LE(block.vertices.size(), static_cast<size_t>(maxVertices));
    // A convex polygon of n corners splits into n - 2 triangles: 24 vertices would give 22
    // triangles and 66 indices.
    EXPECT_EQ(block.indices.size(), 3 * (block.vertices.size() - 2));
    for (size_t i = 0; i < block.vertices.size(); ++i) {
      // Being strictly positive also rules out repeated vertices and three in a line; the modulo
      // carries the check across the closing corner.
      EXPECT_GT(Cross(block.vertices[i], block.vertices[(i + 1) % block.vertices.size()],
                      block.vertices[(i + 2) % block.vertices.size()]),
                0)
          << "convex and counter-clockwise";
    }
    EXPECT_FALSE(Inside(block.vertices, 1, 1));
    EXPECT_FALSE(Inside(block.vertices, 99, 79));
    if (maxVertices == 255) {
      // y up: pixel (x, row) covers x..x+1, h-row-1..h-row; its centre must be inside.
      for (const auto& [x, row] : visible)
        EXPECT_TRUE(Inside(block.vertices, x + 0.5, h - row - 0.5)) << x << "," << row;
    }
    pf::formats::MeshFile file;
    file.blocks.push_back(block);
    const pf::formats::Mesh mesh = pf::formats::BuildMesh(file);
    EXPECT_TRUE(mesh.smooth);
  }
  const std::vector<uint8_t> clear(static_cast<size_t>(w * h * 4), 0);
  // A picture with no visible pixel gives an empty mesh, which callers can tell by its missing
  // indices.
  EXPECT_TRUE(pf::zvhtools::MeshFromPixels(clear.data(), w, h, 0, 255, false).indices.empty());
}

TEST(FontBaker, CellsShareOneLineHeightAndHoldTheirGlyphs) {
  pf::zvhtools::FontBakeOptions options;
  options.fontFile = kBoldFont;
  // The last two bytes are one UTF-8 character, U+00E9, and the second A is a duplicate. With the
  // space put in front, that leaves space, A, B, 1 and U+00E9.
  options.characters = "AB1A\xC3\xA9";
  options.size = 32;
  options.outlineWidth = 2;
  options.shadowOffset = 2;
  pf::zvhtools::BakedFont font;
  std::string error;
  ASSERT_TRUE(pf::zvhtools::BakeFont(options, font, error)) << error;
  ASSERT_EQ(font.glyphs.glyphs.size(), 5u) << "space first, duplicates once";
  EXPECT_EQ(font.glyphs.glyphs[0].code, 32);
  EXPECT_EQ(font.glyphs.glyphs[4].code, 0xE9);
  const int16_t lineHeight = font.glyphs.glyphs[0].height;
  for (const pf::formats::FontGlyph& g : font.glyphs.glyphs) {
    EXPECT_EQ(g.height, lineHeight);
    EXPECT_GE(g.x, 0);
    EXPECT_LE(g.x + g.width, font.width);
    EXPECT_LE(g.y + g.height, font.height);
  }
  auto alphaIn = [&](const pf::formats::FontGlyph& g) {
    int sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
      for (int x = g.x; x < g.x + g.width; ++x)
        sum += font.argb[static_cast<size_t>((y * font.width + x) * 4 + 3)];
    return sum;
  };
  EXPECT_EQ(alphaIn(font.glyphs.glyphs[0]), 0) << "the space is empty";
  // At least as much ink as 50 fully opaque pixels, so a nearly blank cell fails.
  EXPECT_GT(alphaIn(font.glyphs.glyphs[1]), 255 * 50);
  // Neighbouring cells never overlap.
  const auto& a = font.glyphs.glyphs[1];
  const auto& b = font.glyphs.glyphs[2];
  if (a.y == b.y) {
    // For integers this means at most b.x: cells may touch but not overlap. Cells in different
    // rows are not compared.
    EXPECT_LT(a.x + a.width, b.x + 1);
  }

  // A four-byte UTF-8 character, above U+FFFF, must be refused.
  options.characters = "\xF0\x9F\x98\x80";
  EXPECT_FALSE(pf::zvhtools::BakeFont(options, font, error));
  // Back to a character that bakes, so that only the tracking can cause the next failure.
  options.characters = "A";
  options.tracking = -2;
  EXPECT_FALSE(pf::zvhtools::BakeFont(options, font, error));
}

TEST(FontBaker, Colours) {
  uint32_t c = 0;
  // The result is laid out as RRGGBBAA. Six digits get an alpha of ff, eight bring their own, and
  // the # is optional.
  EXPECT_TRUE(pf::zvhtools::ParseColour("#ff8000", c));
  EXPECT_EQ(c, 0xff8000ffu);
  EXPECT_TRUE(pf::zvhtools::ParseColour("00000080", c));
  EXPECT_EQ(c, 0x00000080u);
  EXPECT_FALSE(pf::zvhtools::ParseColour("fff", c));
  EXPECT_FALSE(pf::zvhtools::ParseColour("gg0000", c));
}

}  // namespace
