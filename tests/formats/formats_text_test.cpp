/*
 * Parses short literal texts for levels and clip outlines, checks chosen fields, then formats the
 * result and parses it once more. Round trips are compared through the binary encoders, so two
 * results count as equal when they give the same bytes. Malformed text has to be refused with a
 * message that carries the line number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ClipOutline.h"
#include "formats/LevelFile.h"

namespace {

using namespace pf::formats;

// A failed encode is reported but does not stop the test: ASSERT_TRUE needs a void function, and
// this one returns a value.
std::vector<uint8_t> LevelBytes(const LevelSource& level) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeLevel(level, bytes, error)) << error;
  return bytes;
}

TEST(FormatsText, LevelTextParsesInTableOrder) {
  const std::string text =
      "# a comment line\n"
      "clip 3 0\n"
      "element 0 320 100 -15 150 35 1 4 2   # trailing comment\n"
      "hint 1 10 700 630 690\n"
      "\n"
      "clip 1 12\n"
      "element 1 0 0 0 100 100 0 9 0\n";
  LevelSource level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(text, level, error)) << error;
  ASSERT_EQ(level.clips.size(), 2u);
  EXPECT_EQ(level.clips[1].folder, 1);
  EXPECT_EQ(level.clips[1].clip, 12);
  ASSERT_EQ(level.elements.size(), 2u);
  // The nine element values are matched by position: -15 is the fourth (rotation), 35 the sixth
  // (scale y) and 2 the ninth (colour), so the trailing comment must not count as a value.
  EXPECT_EQ(level.elements[0].rotation, -15);
  EXPECT_EQ(level.elements[0].scaleY, 35);
  EXPECT_EQ(level.elements[0].colour, 2);
  EXPECT_EQ(level.elements[1].property, 9);
  ASSERT_EQ(level.hintCuts.size(), 1u);
  EXPECT_EQ(level.hintCuts[0].endY, 690);

  // Formatting and parsing again gives the same file.
  LevelSource again;
  ASSERT_TRUE(ParseLevelText(FormatLevelText(level), again, error)) << error;
  // Comparing bytes covers the stored fields of all three tables without an equality operator on
  // the records.
  EXPECT_EQ(LevelBytes(again), LevelBytes(level));
}

TEST(FormatsText, LevelTextErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* errorPart;
  };
  const Case cases[] = {
      {"clip 1 2\nclip 1\n", "line 2: clip needs 2 values, got 1"},
      {"element 0 0 0 0 100 100 0 0\n", "line 1: element needs 9 values"},
      {"\n\nhint 1 2 3 4 40000\n", "line 3: '40000' is not a 16-bit integer"},
      {"clip 1 x2\n", "line 1: 'x2'"},
      {"box 1 2\n", "line 1: unknown record 'box'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LevelSource level;
    std::string error;
    EXPECT_FALSE(ParseLevelText(c.text, level, error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(FormatsText, ClipTextRoundTrips) {
  const std::string text =
      "size 64 32\n"
      "vertex 0 0\nvertex 64 0\nvertex 64 32\nvertex 0 32\n"
      "indices 0 1 2\nindices 0 2 3 260\n"
      "size 8 8\nvertex 1 1\n";
  std::vector<ClipOutlineSource> records;
  std::string error;
  ASSERT_TRUE(ParseClipOutlineText(text, records, error)) << error;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].width, 64);
  EXPECT_EQ(records[0].vertices.size(), 4u);
  // Both index lines add to one list, 3 + 4 = 7 entries. The 260 does not fit a byte and matches
  // none of the four vertices, yet it is kept as written.
  EXPECT_EQ(records[0].indices, (std::vector<int16_t>{0, 1, 2, 0, 2, 3, 260}));
  EXPECT_EQ(records[1].vertices.size(), 1u);
  EXPECT_TRUE(records[1].indices.empty());

  std::vector<ClipOutlineSource> again;
  ASSERT_TRUE(ParseClipOutlineText(FormatClipOutlineText(records), again, error)) << error;
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(EncodeClipOutline(records, a, error));
  ASSERT_TRUE(EncodeClipOutline(again, b, error));
  EXPECT_EQ(a, b);

  // The vector still holds the two outlines parsed above, but a vertex line needs a size line
  // earlier in its own text.
  EXPECT_FALSE(ParseClipOutlineText("vertex 1 1\n", records, error));
  EXPECT_NE(error.find("line 1: vertex before the first size line"), std::string::npos) << error;
}

}  // namespace
