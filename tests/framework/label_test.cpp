// Bitmap fonts and the bitmap-font label: glyph tables, UTF-8 decoding, layout, wrapping,
// alignment and the reuse of character sprites.
#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Sprite.h"
#include "framework/ZVFont.h"
#include "framework/ZVLabelFont.h"
#include "tests/framework/ZvhTestData.h"
#include "tests/support/LogCapture.h"

namespace {

// Glyph widths: space 10, A 20, B 24, W 30; every glyph 40 high.
pf::formats::FontGlyphFile TestGlyphs() {
  pf::formats::FontGlyphFile glyphs;
  // Each entry is code, x, y, width, height, and the glyphs lie side by side, so x is the sum of
  // the widths before it: B starts at 10 + 20 = 30, W at 30 + 24 = 54. The character '?' has no
  // entry, and MissingCharactersAdvanceByNothing relies on that.
  glyphs.glyphs = {{32, 0, 0, 10, 40},
                   {'A', 10, 0, 20, 40},
                   {'B', 30, 0, 24, 40},
                   {'W', 54, 0, 30, 40},
                   {0xE9, 84, 0, 18, 40}};
  return glyphs;
}

// Fixture with one font built from TestGlyphs. The font folder has to be written before
// ZVFont::create reads it. Labels get the raw font pointer while font_ keeps ownership.
class Label : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Font("Fonts/Font_Test", TestGlyphs());
    font_ = ZVFont::create("Fonts/Font_Test");
  }
  void TearDown() override { font_.reset(); }

  // A width of -1 turns wrapping off, and alignment 0 leaves lines at the left edge.
  ZVLabelFont* Make(const char* text, float width = -1.f, int alignment = 0) {
    return ZVLabelFont::create(font_.get(), text, width, alignment);
  }
  // The tag is the character's index in the laid-out text. A line feed uses up an index without
  // getting a sprite, so in "A\nB" the B has tag 2. The result is null when no child has the tag
  // or the child is not a sprite.
  static eng::Sprite* Letter(ZVLabelFont* label, int tag) {
    return dynamic_cast<eng::Sprite*>(label->getChildByTag(tag));
  }
  // Gives the codes after layout, so inserted line feeds and trimmed spaces show here, while
  // getString still returns the text as it was set.
  static std::u16string Chars(const ZVLabelFont* label) {
    return std::u16string(label->getCharacters().begin(), label->getCharacters().end());
  }

  // Declared before font_, so it is destroyed after it.
  pf::test::zvh::DataRoot data_;
  std::unique_ptr<ZVFont> font_;
};

TEST_F(Label, FontFolderLoads) {
  ASSERT_NE(font_->getfontTexture(), nullptr);
  EXPECT_EQ(font_->getGlyphs().size(), 5u);
  EXPECT_EQ(font_->getGlyphs().at('B'), eng::Rect(30, 0, 24, 40));
}

TEST(FontFolder, MissingOrBrokenGlyphFilesGiveAnEmptyMap) {
  pf::test::zvh::DataRoot data;
  // Held in an optional so that capturing can end before the last part of the test. The reference
  // errors points into this object and must not be used after logs.reset().
  std::optional<pf::test::LogCapture> logs(std::in_place);
  const std::vector<std::string>& errors = logs->errors();
  // An image without a glyph table is accepted quietly: the texture loads and the map stays empty.
  data.Png("Fonts/NoTable/ZVFont.png", 8, 8, 0xffffffff);
  std::unique_ptr<ZVFont> noTable = ZVFont::create("Fonts/NoTable");
  EXPECT_TRUE(noTable->getGlyphs().empty());
  EXPECT_NE(noTable->getfontTexture(), nullptr);
  EXPECT_TRUE(errors.empty());
  // A rejected glyph file still yields a font object, with an empty map and an error naming the
  // folder. No image is written here.
  data.Bytes("Fonts/Broken/ZVFont", {0x00, 0x03, 0x00, 0x41});
  std::unique_ptr<ZVFont> broken = ZVFont::create("Fonts/Broken");
  EXPECT_TRUE(broken->getGlyphs().empty());
  EXPECT_EQ(broken->getfontTexture(), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Fonts/Broken: glyph file rejected"), std::string::npos) << errors.back();
  logs.reset();
  // Duplicates keep the last rectangle; codes are sign-extended.
  pf::formats::FontGlyphFile glyphs;
  // Code -1 becomes the key 0xFFFFFFFF, not 0xFFFF, and the third entry replaces the first one for
  // 65.
  glyphs.glyphs = {{65, 1, 1, 1, 1}, {-1, 2, 2, 2, 2}, {65, 3, 3, 3, 3}};
  data.Font("Fonts/Dup", glyphs);
  std::unique_ptr<ZVFont> dup = ZVFont::create("Fonts/Dup");
  EXPECT_EQ(dup->getGlyphs().at(65), eng::Rect(3, 3, 3, 3));
  EXPECT_EQ(dup->getGlyphs().count(0xFFFFFFFFu), 1u);
  EXPECT_EQ(dup->getGlyphs().count(0xFFFFu), 0u);
}

TEST(LabelUtf8, DecodingTable) {
  struct Case {
    const char* name;
    const char* bytes;
    std::u16string codes;
  };
  // Codes are cut to 16 bits, so U+1F600 becomes 0xF600. A bad sequence gives one 0xFFFF and is
  // skipped by the length its lead byte announces: after C3 the A is swallowed and B survives. The
  // literal there is split because A and B would otherwise be read as more hex digits of the
  // escape.
  const Case cases[] = {
      {"ascii", "Ab", u"Ab"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes keep 16 bits", "\xF0\x9F\x98\x80", u"\uF600"},
      {"five bytes", "\xF8\x80\x80\x81\x81x", std::u16string(1, char16_t(0x41)) + u"x"},
      {"six bytes", "\xFC\x80\x80\x80\x81\x81x", std::u16string(1, char16_t(0x41)) + u"x"},
      {"stray continuation", "\x80z", std::u16string(1, char16_t(0xFFFF)) + u"z"},
      {"FE and FF", "\xFE\xFF", std::u16string(2, char16_t(0xFFFF))},
      {"bad continuation skips by the table",
       "\xC3"
       "AB",
       std::u16string(1, char16_t(0xFFFF)) + u"B"},
      {"cut off by the end", "A\xE2\x82", std::u16string(u"A") + std::u16string(1, char16_t(0xFFFF))},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    const std::vector<uint16_t> codes = ZVLabelFont::DecodeUtf8(c.bytes);
    EXPECT_EQ(std::u16string(codes.begin(), codes.end()), c.codes) << c.name;
  }
  EXPECT_TRUE(ZVLabelFont::DecodeUtf8(nullptr).empty());
}

TEST_F(Label, EmptyTextHasNoSizeAndNoChildren) {
  ZVLabelFont* label = Make("");
  EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
  EXPECT_EQ(label->getChildrenCount(), 0u);
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  ZVLabelFont* noFont = ZVLabelFont::create();
  EXPECT_EQ(noFont->getChildrenCount(), 0u);
  // Without a font the text is kept but builds no sprites. Setting the font afterwards lays out
  // the stored text, which gives the two children.
  noFont->setString("AB");
  EXPECT_EQ(noFont->getChildrenCount(), 0u);
  noFont->setFntFile(font_.get());
  EXPECT_EQ(noFont->getChildrenCount(), 2u);
}

TEST_F(Label, LinesStackOneLineHeightApart) {
  ZVLabelFont* label = Make("A\nB");
  // The width is that of the widest line, B with 24, and the height is two lines of 40. Sprites
  // are placed by their centres with y pointing up, so A sits at 80 - 20 = 60 and B at 20.
  EXPECT_EQ(label->getContentSize(), eng::Size(24, 80));
  eng::Sprite* a = Letter(label, 0);
  eng::Sprite* b = Letter(label, 2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(label->getChildByTag(1), nullptr) << "a line feed has no sprite";
  EXPECT_FLOAT_EQ(a->getPositionY() - b->getPositionY(), 40.f);
  EXPECT_EQ(a->getPosition(), eng::Vec2(10, 60));
  EXPECT_EQ(b->getPosition(), eng::Vec2(12, 20));
  EXPECT_EQ(a->getTextureRect(), eng::Rect(10, 0, 20, 40));
  EXPECT_EQ(a->getZOrder(), 0);
  EXPECT_EQ(b->getZOrder(), 2);
}

TEST_F(Label, MissingCharactersAdvanceByNothing) {
  ZVLabelFont* label = Make("A?B");
  // The '?' has width 0, so B starts at 20 and its centre is at 20 + 12 = 32.
  EXPECT_FLOAT_EQ(Letter(label, 2)->getPositionX(), 20.f + 12.f);
  EXPECT_EQ(Letter(label, 1)->getTextureRect().size, eng::Size(0, 0));
  EXPECT_EQ(font_->getGlyphs().count('?'), 1u) << "entered with the zero rectangle";
  EXPECT_EQ(label->getContentSize().width, 44.f);
}

TEST_F(Label, WrappingAtAWidth) {
  struct Case {
    const char* name;
    const char* text;
    bool breakWithoutSpace;
    std::u16string laidOut;
  };
  // At width 100 "AA AA" measures 20 + 20 + 10 + 20 + 20 = 90 and fits. "AAA AAAA" would reach
  // 150, so the space turns into a line feed. Five A's make exactly 100, which still counts as
  // fitting when words may be broken.
  const Case cases[] = {
      {"a word crossing 100 moves whole", "AAA AAAA", false, u"AAA\nAAAA"},
      {"words that fit stay", "AA AA", false, u"AA AA"},
      {"a long word stays whole on its own line", "AAAAAAA", false, u"AAAAAAA"},
      {"a long word after another moves", "A AAAAAAA", false, u"A\nAAAAAAA"},
      {"breaking inside a word", "AAAAAAA", true, u"AAAAA\nAA"},
      {"line feeds stay", "AA\nAA", false, u"AA\nAA"},
      {"trailing spaces trimmed before a feed", "AA  \nA", false, u"AA\nA"},
      {"several lines", "AA AA AA AA", false, u"AA AA\nAA AA"},
  };
  for (const Case& c : cases) {
    ZVLabelFont* label = Make(c.text);
    if (c.breakWithoutSpace) label->setLineBreakWithoutSpace(true);
    label->setWidth(100.f);
    EXPECT_EQ(Chars(label), c.laidOut) << c.name;
    // Wrapping must not alter the stored string, since a later change of width lays the text out
    // again from it.
    EXPECT_EQ(label->getString(), c.text) << c.name;
  }
  ZVLabelFont* label = Make("AAA AAAA", 100.f);
  // The moved word starts the second line at the left.
  EXPECT_EQ(Letter(label, 4)->getPosition(), eng::Vec2(10, 20));
  // The second line, four A's, is the widest with 80. The size follows the lines, not the limit of
  // 100.
  EXPECT_EQ(label->getContentSize(), eng::Size(80, 80));
  // Without a width nothing wraps.
  label->setWidth(-1.f);
  EXPECT_EQ(Chars(label), u"AAA AAAA");
}

TEST_F(Label, WrappingFollowsTheScale) {
  ZVLabelFont* label = Make("AA AA", 100.f);
  EXPECT_EQ(Chars(label), u"AA AA");
  // The limit applies to the scaled text: 90 becomes 180, which is over 100. Changing the scale is
  // enough to trigger a new layout.
  label->setScale(2.f);
  EXPECT_EQ(Chars(label), u"AA\nAA");
}

TEST_F(Label, LinesAlign) {
  // Lines are 20 and 48 wide, which leaves 28 spare beside A: half of it, 14, when centred, and
  // the full 28 when right-aligned. The widest line does not move.
  ZVLabelFont* centred = Make("A\nBB", -1.f, ZVLabelFont::kAlignCenter);
  EXPECT_EQ(centred->getContentSize().width, 48.f);
  EXPECT_FLOAT_EQ(Letter(centred, 0)->getPositionX(), 10.f + (24.f - 10.f));
  EXPECT_FLOAT_EQ(Letter(centred, 2)->getPositionX(), 12.f);
  ZVLabelFont* right = Make("A\nBB", -1.f, ZVLabelFont::kAlignRight);
  EXPECT_FLOAT_EQ(Letter(right, 0)->getPositionX(), 10.f + 28.f);
  EXPECT_FLOAT_EQ(Letter(right, 3)->getPositionX(), 36.f);
  // Wrapped and centred.
  ZVLabelFont* both = Make("AAA AAAA", 100.f, ZVLabelFont::kAlignCenter);
  // Alignment is measured against the widest line, not the wrap width: the lines are 60 and 80
  // wide, so the first shifts by (80 - 60) / 2 = 10.
  EXPECT_FLOAT_EQ(Letter(both, 0)->getPositionX(), 10.f + 10.f);
  EXPECT_FLOAT_EQ(Letter(both, 4)->getPositionX(), 10.f);
}

TEST_F(Label, SpritesAreReusedAndSurplusOnesHidden) {
  ZVLabelFont* label = Make("ABW");
  eng::Sprite* first = Letter(label, 0);
  eng::Sprite* third = Letter(label, 2);
  // Sprites are matched by tag and given a new rectangle. The third one is hidden rather than
  // removed, so the child count stays 3 while the size covers just B and A, 24 + 20.
  label->setString("BA");
  EXPECT_EQ(Letter(label, 0), first);
  EXPECT_EQ(first->getTextureRect(), eng::Rect(30, 0, 24, 40));
  EXPECT_EQ(label->getChildrenCount(), 3u);
  EXPECT_EQ(Letter(label, 2), third);
  EXPECT_FALSE(third->isVisible());
  EXPECT_TRUE(Letter(label, 1)->isVisible());
  EXPECT_EQ(label->getContentSize(), eng::Size(44, 40));
  label->setString("");
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(label->getContentSize(), eng::Size(0, 0)) << "an emptied label keeps no old size";
}

TEST_F(Label, ColourAndOpacityReachEveryCharacter) {
  ZVLabelFont* label = Make("AB");
  EXPECT_TRUE(label->isOpacityModifyRGB()) << "the font image is premultiplied";
  label->setColor({10, 20, 30});
  label->setOpacity(100);
  for (int tag : {0, 1}) {
    EXPECT_EQ(Letter(label, tag)->getColor(), (eng::Color3B{10, 20, 30}));
    EXPECT_EQ(Letter(label, tag)->getOpacity(), 100);
  }
  // The W sprite is created after the colour and opacity were set, so the label has to pass its
  // current values on to new sprites too.
  label->setString("ABW");
  EXPECT_EQ(Letter(label, 2)->getOpacity(), 100);
  EXPECT_EQ(Letter(label, 2)->getColor(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(label->getOpacity(), 100);
}

TEST_F(Label, Utf8TextLooksUpItsCodes) {
  // Two bytes decode to the single code 0xE9, so there is one character, one sprite with tag 0 and
  // the 18-wide glyph at x = 84.
  ZVLabelFont* label = Make("\xC3\xA9");
  ASSERT_EQ(label->getCharacters().size(), 1u);
  EXPECT_EQ(label->getCharacters()[0], 0xE9);
  EXPECT_EQ(Letter(label, 0)->getTextureRect(), eng::Rect(84, 0, 18, 40));
}

}  // namespace
