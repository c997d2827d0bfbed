/*
 * Checks how TextRasterizer finds fonts, measures, wraps and draws text, with the packaged font so
 * that widths do not depend on the fonts of the machine. The tests build their requests with def()
 * and pass equal ones to measure(), layoutLines() and render(), which lets them compare the
 * answers with one another. Pixel checks read the alpha channel, since the text is white and its
 * alpha is its coverage.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextRasterizer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skips.h"
#include "tests/support/TempDir.h"

using eng::TextAlignment;
using eng::TextDefinition;
using eng::TextRasterizer;

namespace {

// Fonts come from the packaged data folder (PF_DATA_DIR), where the build puts Liberation Sans.
class TextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PF_REQUIRE(eng::FileUtils::getInstance()->isFileExist(TextRasterizer::kDefaultFontFile),
               "no packaged data folder (set PF_DATA_DIR to the built data folder)");
  }
  // A default box sets no limits. A box such as {150, 0} limits the width and leaves the height
  // free.
  static TextDefinition def(const std::string& text, float size = 30.f, eng::Size box = {},
                            TextAlignment align = TextAlignment::Center) {
    TextDefinition d;
    d.text = text;
    d.fontSize = size;
    d.dimensions = box;
    d.alignment = align;
    return d;
  }
  // Columns [first, last] that have any ink.
  static std::pair<int, int> inkColumns(const eng::Image& im) {
    int first = im.getWidth(), last = -1;
    for (int y = 0; y < im.getHeight(); ++y)
      for (int x = 0; x < im.getWidth(); ++x)
        if (im.getData()[(static_cast<size_t>(y) * im.getWidth() + x) * 4 + 3] > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }
};

TEST_F(TextRasterizerTest, ArialIsLiberationSansWithArialMetrics) {
  TextRasterizer* tr = TextRasterizer::getInstance();
  EXPECT_NE(tr->resolveFontPath("Arial").find("LiberationSans-Regular.ttf"), std::string::npos);
  // Arial's advance widths at 100 px: "H" 72.2, "i" 22.2 → metric-compatible fonts match.
  eng::Size h = tr->measure(def("HHHHHHHHHH", 100));
  // Ten letters make small differences visible: 10 x 72.2 = 722. The tolerance of 8 leaves room
  // for rounding of each letter.
  EXPECT_NEAR(h.width, 722, 8);
  eng::Size i = tr->measure(def("iiiiiiiiii", 100));
  EXPECT_NEAR(i.width, 222, 8);
  // The height is that of a line and not of the glyph: a lower-case x alone would be far lower
  // than 34.
  EXPECT_NEAR(tr->measure(def("x", 30)).height, 34, 3);
}

TEST_F(TextRasterizerTest, RendersWhitePremultipliedCoverage) {
  eng::Image im;
  ASSERT_TRUE(TextRasterizer::getInstance()->render(def("Plankfall", 40), im));
  eng::Size size = TextRasterizer::getInstance()->measure(def("Plankfall", 40));
  EXPECT_EQ(im.getWidth(), static_cast<int>(size.width));
  EXPECT_EQ(im.getHeight(), static_cast<int>(size.height));
  EXPECT_TRUE(im.hasPremultipliedAlpha());
  size_t ink = 0;
  for (size_t p = 0; p < im.getData().size(); p += 4) {
    const uint8_t* px = &im.getData()[p];
    // White scaled by its coverage gives four equal bytes, for example 128, 128, 128, 128 at half
    // coverage.
    ASSERT_TRUE(px[0] == px[3] && px[1] == px[3] && px[2] == px[3]);  // white, premultiplied
    ink += px[3] > 128;
  }
  // A blank image would pass the loop above, so some solid ink is required too.
  EXPECT_GT(ink, 200u);
}

TEST_F(TextRasterizerTest, WrapsAndAlignsInsideABox) {
  TextRasterizer* tr = TextRasterizer::getInstance();
  auto lines = tr->layoutLines(def("one two three four five six", 30, {150, 0}));
  ASSERT_GE(lines.size(), 3u);
  // Each line is measured again without a box, so the result is its natural width.
  for (const auto& l : lines) EXPECT_LE(tr->measure(def(l)).width, 150) << l;
  // Line breaks in the text hold without a box, and the empty line between two of them is kept.
  EXPECT_EQ(tr->layoutLines(def("a\nb\n\nc")), (std::vector<std::string>{"a", "b", "", "c"}));
  // A word wider than the box is broken, nothing is lost.
  auto broken = tr->layoutLines(def("WWWWWWWWWWWW", 30, {100, 0}));
  std::string joined;
  for (const auto& l : broken) joined += l;
  EXPECT_GT(broken.size(), 1u);
  // Also shows that no hyphen or space is put in where the word is broken.
  EXPECT_EQ(joined, "WWWWWWWWWWWW");

  struct Case {
    TextAlignment align;
    int expectedFirst;  // approximate first inked column in a 300-wide box
  };
  int textWidth = static_cast<int>(tr->measure(def("Ok")).width);
  // With a text 40 wide the expected columns would be 0, 130 and 260. The tolerance of 4 covers
  // the small gap between a glyph's origin and its first ink.
  for (auto [align, first] :
       {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, (300 - textWidth) / 2},
        Case{TextAlignment::Right, 300 - textWidth}}) {
    eng::Image im;
    ASSERT_TRUE(tr->render(def("Ok", 30, {300, 100}, align), im));
    EXPECT_EQ(im.getWidth(), 300);
    EXPECT_EQ(im.getHeight(), 100);
    EXPECT_NEAR(inkColumns(im).first, first, 4);
  }
}

TEST_F(TextRasterizerTest, MissingFontFallsBackAndEmptyTextGivesNothing) {
  pf::test::LogCapture logs;
  TextRasterizer* tr = TextRasterizer::getInstance();
  // A name of its own per run: the lookup (and its log line) is remembered for the process.
  static int run = 0;
  const std::string missing = "Menu_HD/Fonts/NoSuchFont" + std::to_string(++run) + ".ttf";
  EXPECT_EQ(tr->resolveFontPath(missing), tr->resolveFontPath("Arial"));
  EXPECT_EQ(logs.count("NoSuchFont"), 1u);
  eng::Image im;
  EXPECT_TRUE(tr->render(
      [&] {
        TextDefinition d = def("fallback");
        d.fontName = missing;
        return d;
      }(),
      im));
  // Still one line after rendering with the same name, as the failed lookup is not repeated.
  EXPECT_EQ(logs.count("NoSuchFont"), 1u);
  EXPECT_FALSE(tr->render(def(""), im));
  // The image still held the fallback text from the render above, so this shows that a refused
  // render also clears it.
  EXPECT_TRUE(im.isEmpty());
  EXPECT_EQ(tr->measure(def("")), eng::Size());
}

}  // namespace
