/*
 * Exercises the expansion of templates and the tracing of pictures into convex outlines. The
 * template cases pass a variable table and a partial loader to the expander and compare values,
 * output text or the reported error line. The outline cases paint artificial alpha masks from a
 * shape function, trace them, and check the polygon's form and that it covers the painted pixels.
 * Mask rows run downwards while outline y runs upwards, so the coverage check flips the row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/artgen/Outline.h"
#include "tools/artgen/Template.h"

namespace pf::artgen {
namespace {

// A loader that has no partials. It throws a plain runtime_error, and the error table expects
// Expand to turn that into a TemplateError carrying the tag's line.
std::string NoPartials(const std::string& name) {
  throw std::runtime_error("no partial " + name);
}

TEST(Template, ExpressionsConditionsDefinitionsAndPartials) {
  Variables v{{"W", "96"}, {"H", "48"}, {"C", "#ff00aa"}};
  EXPECT_DOUBLE_EQ(Evaluate("W/2 - (H*0.25)", v), 36.0);
  // min takes more than two arguments: min(96, 48, 100) is 48, plus 2 gives 50.
  EXPECT_DOUBLE_EQ(Evaluate("min(W, H, 100) + max(1, 2)", v), 50.0);
  EXPECT_DOUBLE_EQ(Evaluate("clamp(W, 0, 50) + -3", v), 47.0);
  EXPECT_DOUBLE_EQ(Evaluate("W > H", v), 1.0);
  // Angles are in degrees: 0.5 + 1 = 1.5.
  EXPECT_NEAR(Evaluate("cos(60) + sin(90)", v), 1.5, 1e-12);

  // A definition prints nothing. M becomes min(96, 48) = 48, so M/3 prints 16, and the partial's
  // text is expanded with the same variables, so its M/4 prints 12. W > 100 fails for 96, and the
  // skipped block must end at its own closing tag, not at the nested one.
  const std::string text =
      "{{= M min(W, H)}}{{= FILL \"#123456\"}}"
      "<r w=\"{{W}}\" m=\"{{M/3}}\" c=\"{{C}}\" f=\"{{FILL}}\"/>"
      "{{#if W > 100}}wide{{#if 1}}never{{/if}}{{/if}}{{#if H == 48}}<p>{{> dot}}</p>{{/if}}";
  const std::string out = Expand(text, v, [](const std::string& name) {
    if (name != "dot") throw std::runtime_error("unexpected partial");
    return std::string("<dot r=\"{{M/4}}\"/>");
  });
  EXPECT_EQ(out, "<r w=\"96\" m=\"16\" c=\"#ff00aa\" f=\"#123456\"/><p><dot r=\"12\"/></p>");
}

TEST(Template, ErrorsNameTheLine) {
  // C holds text, which may be printed but not used in arithmetic.
  Variables v{{"W", "10"}, {"C", "red"}};
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"a\nb {{Q + 1}}", 2, "unknown variable 'Q'"},
      {"\n\n{{W / 0}}", 3, "division by zero"},
      {"{{C * 2}}", 1, "not a number"},
      {"{{wobble(1)}}", 1, "unknown function"},
      {"x\n{{#if W}}", 2, "not closed"},
      {"{{/if}}", 1, "without"},
      {"\n{{W", 2, "without '}}'"},
      {"{{> missing}}", 1, "no partial missing"},
      {"{{min(W}}", 1, "missing ')'"},
  };
  for (const Case& c : cases) {
    try {
      Expand(c.text, v, NoPartials);
      // Without this, a text that is wrongly accepted would pass unnoticed, as the checks sit in
      // the catch block.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The shape function gets pixel centres, with y measured down from the top row. Pixels are either
// 255 or 0, with no soft edges.
AlphaMask Mask(int w, int h, auto inside) {
  AlphaMask m;
  m.width = w;
  m.height = h;
  m.alpha.resize(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x)
      m.alpha[static_cast<size_t>(row) * w + x] = inside(x + 0.5, row + 0.5) ? 255 : 0;
  }
  return m;
}

// Every visible pixel's centre lies inside (or within half a pixel of) the outline.
void ExpectCovers(const AlphaMask& m, const std::vector<Point>& poly) {
  for (int row = 0; row < m.height; ++row) {
    for (int x = 0; x < m.width; ++x) {
      if (m.at(x, row) < 24) continue;
      // Flips the row into the outline's upward y: in a mask 64 high, row 0 has its centre at y =
      // 63.5.
      const Point p{x + 0.5, m.height - row - 0.5};
      for (size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // The cross product divided by the edge's length is the signed distance from the edge,
        // positive on the left, which is the inside of a counter-clockwise polygon.
        const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        ASSERT_GE(side, -0.75) << "pixel " << x << "," << row << " outside edge " << i;
      }
    }
  }
}

TEST(Outline, RoundedBoxBecomesItsRectangle) {
  // A 96 x 64 box with 3-pixel rounded corners.
  AlphaMask m = Mask(96, 64, [](double x, double y) {
    // Clamping finds the nearest point of the box shrunk by 3 on each side; whatever lies within 3
    // of it forms the rounded box.
    const double r = 3.0, cx = std::clamp(x, r, 96 - r), cy = std::clamp(y, r, 64 - r);
    return std::hypot(x - cx, y - cy) <= r;
  });
  OutlineOptions opt;
  opt.tolerance = 4.0;
  std::vector<Point> poly = OutlineFromAlpha(m, opt);
  ASSERT_EQ(poly.size(), 4u);
  EXPECT_TRUE(IsConvexCounterClockwise(poly));
  // The full 6144 means that the corners are squared out, not cut across.
  EXPECT_DOUBLE_EQ(SignedArea(poly), 96.0 * 64.0);
}

TEST(Outline, DiscAndSlantedShapesStayConvexBoundedAndCovered) {
  struct Case {
    const char* name;
    AlphaMask mask;
    int maxVertices;
  } cases[] = {
      {"disc", Mask(64, 64, [](double x, double y) { return std::hypot(x - 32, y - 32) <= 31.5; }), 20},
      {"small disc", Mask(64, 64, [](double x, double y) { return std::hypot(x - 20, y - 40) <= 9; }), 8},
      {"triangle",
       Mask(80, 50,
            [](double x, double y) { return y >= 2 && y <= 48 && x >= 5 + y * 0.5 && x <= 75 - y * 0.9; }),
       16},
      {"capsule",
       Mask(200, 30,
            [](double x, double y) {
              const double cx = std::clamp(x, 15.0, 185.0);
              return std::hypot(x - cx, y - 15) <= 14.5;
            }),
       12},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutlineOptions opt;
    opt.tolerance = 1.0;
    opt.maxVertices = c.maxVertices;
    std::vector<Point> poly = OutlineFromAlpha(c.mask, opt);
    ASSERT_GE(poly.size(), 3u);
    EXPECT_LE(static_cast<int>(poly.size()), c.maxVertices);
    EXPECT_TRUE(IsConvexCounterClockwise(poly));
    for (const Point& p : poly) {
      EXPECT_EQ(p.x, std::round(p.x));
      EXPECT_GE(p.x, 0.0);
      EXPECT_LE(p.x, c.mask.width);
      EXPECT_GE(p.y, 0.0);
      EXPECT_LE(p.y, c.mask.height);
    }
    ExpectCovers(c.mask, poly);
  }
}

TEST(Outline, NothingVisibleGivesNoOutline) {
  EXPECT_TRUE(OutlineFromAlpha(Mask(32, 32, [](double, double) { return false; }), {}).empty());
}

TEST(Outline, ConvexityCheck) {
  EXPECT_TRUE(IsConvexCounterClockwise({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_FALSE(IsConvexCounterClockwise({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));          // clockwise
  EXPECT_FALSE(IsConvexCounterClockwise({{0, 0}, {5, 0}, {10, 0}, {10, 10}}));           // collinear
  EXPECT_FALSE(IsConvexCounterClockwise({{0, 0}, {10, 0}, {4, 4}, {10, 10}, {0, 10}}));  // notch
  EXPECT_FALSE(IsConvexCounterClockwise({{0, 0}, {10, 0}}));
  // A pentagram walks left at every corner but winds twice.
  std::vector<Point> star;
  // Each step turns 144 degrees, so five steps make 720, two full turns. A check of the corner
  // directions alone would accept this star.
  for (int i = 0; i < 5; ++i) {
    const double a = i * 4 * M_PI / 5;
    star.push_back({std::cos(a), std::sin(a)});
  }
  EXPECT_FALSE(IsConvexCounterClockwise(star));
}

TEST(Outline, TextFormRoundTripsAndRejectsDamage) {
  const std::vector<Point> poly{{0, 0}, {64, 0}, {64, 32}, {0, 32}};
  const std::string text = FormatOutline(64, 32, poly, "box");
  int w = 0, h = 0;
  std::vector<Point> back;
  std::string error;
  ASSERT_TRUE(ParseOutline(text, &w, &h, &back, &error)) << error;
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[2].x, 64.0);
  EXPECT_EQ(back[2].y, 32.0);
  // In order: empty text, a missing height, fewer points than announced, more points than
  // announced, a zero width, a word in place of a number, and a surplus value on the size line.
  for (const char* bad :
       {"", "size 64\n", "size 64 32\nvertices 3\n0 0\n1 0\n", "size 64 32\nvertices 1\n0 0\n1 1\n",
        "size 0 32\nvertices 0\n", "size 64 32\nvertices 1\n0 zero\n", "size 64 32 7\nvertices 0\n"}) {
    EXPECT_FALSE(ParseOutline(bad, &w, &h, &back, &error)) << bad;
  }
}

}  // namespace
}  // namespace pf::artgen
