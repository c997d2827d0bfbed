/*
 * These tests write small levels to disk, load them through LevelReader and compare the resulting
 * sprites, hint cuts and paths with the source records. Most start from threeClipLevel() or a
 * one-clip level and change one thing, such as a missing picture, a bad index or one element too
 * many. They separate two kinds of failure: a fault in a clip still gives a reader with an
 * incomplete element, while a fault in the level file gives no reader. Tests that expect error
 * lines open a LogCapture before the reader runs, and check how many lines came as well as their
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "formats/BigEndianWriter.h"
#include "level/LevelReader.h"
#include "level/ZVSprite.h"
#include "tests/support/LogCapture.h"

namespace {

using pf::formats::ClipOutlineSource;
using pf::formats::LevelSource;

// Width, height, corner points, then triangle indices: the box is two triangles, 0 1 2 and 0 2 3,
// that share the diagonal from corner 0 to corner 2.
const ClipOutlineSource kBoxOutline{64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}, {0, 1, 2, 0, 2, 3}};
const ClipOutlineSource kTriangleOutline{40, 40, {{0, 0}, {40, 0}, {20, 40}}, {0, 1, 2}};

// Keeps the cuts in a vector of its own, so they stay usable after the reader is gone.
struct HintCuts {
  std::vector<FakeCuts> cuts;
};

class LevelReaderTest : public LevelDataTest {
 protected:
  // Clips: 0 = folder 2 clip 0 (box), 1 = folder 2 clip 5 (triangle), 2 = folder 7 clip 1 (unused).
  LevelSource threeClipLevel() {
    writePicture(2, 0, 64, 32);
    writeOutline(2, 0, kBoxOutline);
    writePicture(2, 5, 40, 40);
    writeOutline(2, 5, kTriangleOutline);
    LevelSource level;
    // Each entry is folder, then clip number. Nothing is written for clip 1 of folder 7: no
    // element refers to it, so its absence must not matter.
    level.clips = {{2, 0}, {2, 5}, {7, 1}};
    // Clip index, x, y, rotation, the two scales in percent, type, property, colour. The second
    // record reads as clip 1 at (-15, 480), turned 270, scaled 1.5 by 0.35, type 1, property 4,
    // colour 2.
    level.elements = {
        {0, 320, 100, 0, 100, 100, 0, 1, 0},
        {1, -15, 480, 270, 150, 35, 1, 4, 2},
        {0, 200, 60, -30, 35, 150, 1, 0, 1},
    };
    // Cut number, then start x and y, then end x and y. Negative values check that coordinates are
    // read as signed.
    level.hintCuts = {{1, 10, 700, 630, 690}, {2, -5, 0, 600, -12}};
    return level;
  }
};

TEST_F(LevelReaderTest, ElementsCarryTheirRecordsInFileOrder) {
  writeLevel(12, threeClipLevel());
  auto reader = LevelReader::create("Test_Levels", 12);
  ASSERT_NE(reader, nullptr);
  HintCuts hints{reader->GetAllFakeCutsoftheLevel()};

  const std::vector<ZVSprite*> elements = reader->GetAllElementsoftheLevel();
  ASSERT_EQ(elements.size(), 3u);
  struct Expected {
    float x, y, rotation, scaleX, scaleY;
    int type, property, colour;
    size_t outlineSize;
  };
  // Scales are the percent values divided by 100, and outlineSize follows the clip: 4 points for
  // the box, 3 for the triangle.
  const Expected expected[] = {
      {320, 100, 0, 1.0f, 1.0f, 0, 1, 0, 4},
      {-15, 480, 270, 1.5f, 0.35f, 1, 4, 2, 3},
      {200, 60, -30, 0.35f, 1.5f, 1, 0, 1, 4},
  };
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(i);
    const ZVSprite* e = elements[i];
    // The tag is the element's position in the file, not its clip index: elements 0 and 2 both use
    // clip 0 but carry tags 0 and 2.
    EXPECT_EQ(e->getTag(), static_cast<int>(i));
    EXPECT_FLOAT_EQ(e->getPositionX(), expected[i].x);
    EXPECT_FLOAT_EQ(e->getPositionY(), expected[i].y);
    EXPECT_FLOAT_EQ(e->getRotation(), expected[i].rotation);
    EXPECT_FLOAT_EQ(e->getScaleX(), expected[i].scaleX);
    EXPECT_FLOAT_EQ(e->getScaleY(), expected[i].scaleY);
    EXPECT_EQ(e->getBodyType(), expected[i].type);
    EXPECT_EQ(e->getBodyProperty(), expected[i].property);
    EXPECT_EQ(e->getBodtColor(), expected[i].colour);
    EXPECT_EQ(e->getTemporaryVertices().size(), expected[i].outlineSize);
    EXPECT_EQ(e->getMeshVertices().size(), expected[i].outlineSize);
    ASSERT_NE(e->getTexture(), nullptr);
  }
  // Elements of one clip share its picture through the texture cache.
  EXPECT_EQ(elements[0]->getTexture(), elements[2]->getTexture());
  // Different clips must not end up with one texture, which a cache keyed by too little of the
  // path would cause.
  EXPECT_NE(elements[0]->getTexture(), elements[1]->getTexture());
  EXPECT_EQ(elements[1]->getTexture()->getPixelsWide(), 40);
  EXPECT_EQ(elements[1]->getContentSize(), eng::Size(40, 40));
  EXPECT_EQ(elements[1]->getIndices(), (std::vector<uint8_t>{0, 1, 2}));
  // Vertex 2 is (20, 40) in a 40 x 40 picture: u is 20 / 40 = 0.5, and v is 0 because y counts up
  // from the bottom edge while v counts down from the top.
  EXPECT_FLOAT_EQ(elements[1]->getTemporaryVertices()[2].u, 0.5f);
  EXPECT_FLOAT_EQ(elements[1]->getTemporaryVertices()[2].v, 0.0f);

  // Paths are built for every clip table entry, used or not.
  ASSERT_EQ(reader->getPicturePaths().size(), 3u);
  EXPECT_EQ(reader->getPicturePaths()[2], pf::formats::ClipPicturePath(levels(), 7, 1));
  EXPECT_EQ(reader->getOutlinePaths()[1], pf::formats::ClipOutlinePath(levels(), 2, 5));

  ASSERT_EQ(hints.cuts.size(), 2u);
  EXPECT_EQ(hints.cuts[0].getCutNumber(), 1);
  EXPECT_EQ(hints.cuts[1].getCutNumber(), 2);
  EXPECT_EQ(hints.cuts[0].getStartPoint(), eng::Vec2(10, 700));
  EXPECT_EQ(hints.cuts[0].getEndPoint(), eng::Vec2(630, 690));
  EXPECT_EQ(hints.cuts[1].getStartPoint(), eng::Vec2(-5, 0));
  EXPECT_EQ(hints.cuts[1].getEndPoint(), eng::Vec2(600, -12));
  // Each cut also carries the total number of cuts in the level, here 2.
  for (const FakeCuts& cut : hints.cuts) EXPECT_EQ(cut.getCutCount(), 2);
}

TEST_F(LevelReaderTest, ReaderOwnsTheSpritesAndTheCallerTheHintCuts) {
  writeLevel(1, threeClipLevel());
  auto reader = LevelReader::create("Test_Levels", 1);
  ASSERT_NE(reader, nullptr);
  HintCuts hints{reader->GetAllFakeCutsoftheLevel()};
  ZVSprite* element = reader->GetAllElementsoftheLevel()[0];
  // Without this extra reference the sprite would be destroyed together with the reader, and the
  // count could not be read afterwards.
  element->retain();
  EXPECT_EQ(element->getReferenceCount(), 2u);
  reader.reset();
  // The reader let go of its reference; the hint cuts are still the caller's to use.
  EXPECT_EQ(element->getReferenceCount(), 1u);
  // Gives up the last reference; element must not be used below this line.
  element->release();
  EXPECT_EQ(hints.cuts[1].getEndPoint(), eng::Vec2(600, -12));
}

TEST_F(LevelReaderTest, LevelWithoutHintCutsGivesAnEmptyList) {
  LevelSource level = threeClipLevel();
  // The elements stay in place, so the test also shows that an empty cut list does not disturb
  // them.
  level.hintCuts.clear();
  writeLevel(3, level);
  auto reader = LevelReader::create("Test_Levels", 3);
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->GetAllFakeCutsoftheLevel().empty());
  EXPECT_EQ(reader->GetAllElementsoftheLevel().size(), 3u);
}

TEST_F(LevelReaderTest, MissingPictureLeavesTheElementWithoutTexture) {
  pf::test::LogCapture log;
  LevelSource level = threeClipLevel();
  level.clips[1] = {9, 9};  // no picture and no outline in ClipFolder9
  // The outline file does exist here, so only the picture is missing. The checks below show that
  // the outline is not applied without its picture and that a single error is logged.
  writeOutline(9, 9, kTriangleOutline);
  writeLevel(4, level);
  auto reader = LevelReader::create("Test_Levels", 4);
  ASSERT_NE(reader, nullptr);
  HintCuts hints{reader->GetAllFakeCutsoftheLevel()};
  const auto elements = reader->GetAllElementsoftheLevel();
  ASSERT_EQ(elements.size(), 3u);
  const ZVSprite* orphan = elements[1];
  EXPECT_EQ(orphan->getTexture(), nullptr);
  EXPECT_TRUE(orphan->getTemporaryVertices().empty());
  EXPECT_TRUE(orphan->getMeshVertices().empty());
  // Its level attributes are still set.
  EXPECT_EQ(orphan->getTag(), 1);
  EXPECT_FLOAT_EQ(orphan->getScaleX(), 1.5f);
  EXPECT_EQ(orphan->getBodtColor(), 2);
  // The count is asserted first because the next line indexes the list.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("ClipFolder9/Clip9.png"), std::string::npos) << log.errors()[0];
  EXPECT_NE(elements[0]->getTexture(), nullptr);
  // The missing piece is described by element index, clip number and folder, so the faulty record
  // can be found in the level file.
  EXPECT_NE(reader->getMissingPiece().find("element 1 (clip 9 of folder 9): clip picture"), std::string::npos)
      << reader->getMissingPiece();
}

// Whether a missing outline counts depends on the element's type and property: an arrow area needs
// only its picture, and a type that makes no body needs neither.
TEST_F(LevelReaderTest, OnlyABodyWithoutPictureOrOutlineIsAMissingPiece) {
  writePicture(3, 0, 32, 32);  // a picture without outline
  writePicture(2, 0, 64, 32);
  writeOutline(2, 0, kBoxOutline);
  struct Case {
    const char* what;
    int16_t type, property;
    bool missing;
  };
  const Case cases[] = {
      {"a platform", 0, 0, true},
      {"a loose box", 1, 0, true},
      {"an arrow area (a picture only)", 0, 9, false},
      {"a type that makes nothing", 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pf::test::LogCapture log;  // the outline-less clip is reported
    LevelSource level;
    level.clips = {{2, 0}, {3, 0}};
    // Element 0 uses the complete clip, so any missing piece reported can only come from element
    // 1, which uses the clip without outline.
    level.elements = {{0, 1, 2, 0, 100, 100, 0, 0, 0}, {1, 1, 2, 0, 100, 100, c.type, c.property, 1}};
    writeLevel(8, level);
    auto reader = LevelReader::create("Test_Levels", 8);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getMissingPiece().empty(), !c.missing) << reader->getMissingPiece();
    if (c.missing) {
      EXPECT_NE(reader->getMissingPiece().find("ClipFolder3/ZVClip0"), std::string::npos);
    }
  }
}

TEST_F(LevelReaderTest, MoreElementsThanAFrameCanCarryAreRefused) {
  writePicture(2, 0, 64, 32);
  writeOutline(2, 0, kBoxOutline);
  // Tests both sides of the limit: 100 elements load without a message, 101 give no reader and
  // exactly one line.
  for (const size_t count : {LevelReader::kMaxElements, LevelReader::kMaxElements + 1}) {
    SCOPED_TRACE(count);
    pf::test::LogCapture log;
    LevelSource level;
    level.clips = {{2, 0}};
    level.elements.assign(count, {0, 1, 2, 0, 100, 100, 1, 0, 1});
    writeLevel(9, level);
    auto reader = LevelReader::create("Test_Levels", 9);
    EXPECT_EQ(reader != nullptr, count <= LevelReader::kMaxElements);
    EXPECT_EQ(log.count("at most 100 can be played"), count <= LevelReader::kMaxElements ? 0u : 1u);
  }
}

// Unlike a missing picture, a missing outline does not stop the sprite: it keeps its texture,
// while outline, mesh and indices stay empty.
TEST_F(LevelReaderTest, MissingOutlineKeepsThePictureWithAnEmptyOutline) {
  pf::test::LogCapture log;
  writePicture(3, 0, 32, 32);
  LevelSource level;
  level.clips = {{3, 0}};
  level.elements = {{0, 1, 2, 0, 100, 100, 1, 0, 1}};
  writeLevel(5, level);
  auto reader = LevelReader::create("Test_Levels", 5);
  ASSERT_NE(reader, nullptr);
  const ZVSprite* element = reader->GetAllElementsoftheLevel()[0];
  EXPECT_NE(element->getTexture(), nullptr);
  EXPECT_TRUE(element->getTemporaryVertices().empty());
  EXPECT_TRUE(element->getMeshVertices().empty());
  EXPECT_TRUE(element->getIndices().empty());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("ClipFolder3/ZVClip0"), std::string::npos) << log.errors()[0];
}

TEST_F(LevelReaderTest, DamagedOutlineIsLoggedAndLeftEmpty) {
  pf::test::LogCapture log;
  writePicture(3, 0, 32, 32);
  // 32 x 32, three vertices, indices 0 1 3: the last one past the vertices.
  pf::formats::BigEndianWriter outline;
  // The shorts are width, height, vertex count 3, the points (0, 0), (32, 0) and (0, 32), index
  // count 3, then the indices. Valid indices are 0 to 2.
  for (int16_t v : {32, 32, 3, 0, 0, 32, 0, 0, 32, 3, 0, 1, 3}) outline.PutShort(v);
  writeOutlineBytes(3, 0, outline.bytes());
  LevelSource level;
  level.clips = {{3, 0}};
  level.elements = {{0, 1, 2, 0, 100, 100, 1, 0, 1}};
  writeLevel(6, level);
  auto reader = LevelReader::create("Test_Levels", 6);
  ASSERT_NE(reader, nullptr);
  // The three vertices themselves are valid, yet none is kept: an outline is taken whole or not at
  // all.
  EXPECT_TRUE(reader->GetAllElementsoftheLevel()[0]->getTemporaryVertices().empty());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("ZVClip0 refused: index 2 refers to vertex 3 of 3"), std::string::npos)
      << log.errors()[0];
}

TEST_F(LevelReaderTest, MissingLevelFileGivesNoReader) {
  pf::test::LogCapture log;
  EXPECT_EQ(LevelReader::create("Test_Levels", 77), nullptr);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Level77/ZVLevel"), std::string::npos) << log.errors()[0];
}

TEST_F(LevelReaderTest, DamagedLevelFileIsRefusedWithOneLine) {
  pf::test::LogCapture log;
  // The decoding faults themselves are covered from memory; here: the reader's handling.
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(pf::formats::EncodeLevel(threeClipLevel(), good, error));
  std::vector<uint8_t> badIndex = good;
  // Skips the clip count (2 bytes), three clips of 4 bytes and the element count (2 bytes) to
  // reach offset 16. The extra 1 selects the low byte of the big-endian index, at offset 17.
  badIndex[2 + 4 * 3 + 2 + 1] = 3;  // first element's clip index → 3 of 3 clips
  std::vector<uint8_t> twoBlocks = good;
  // Both halves are valid by themselves; the file is refused for the data that follows the first
  // block.
  twoBlocks.insert(twoBlocks.end(), good.begin(), good.end());
  // The hint cuts end the file, so dropping 3 bytes leaves the last of them incomplete.
  const std::vector<uint8_t> truncated(good.begin(), good.end() - 3);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"clip index outside the table", badIndex, "uses clip 3 but the clip table has 3 entries"},
      {"two blocks", twoBlocks, "after the level block"},
      {"truncated", truncated, "hint cut entries need"},
  };
  // Each case gets a level number of its own, so the path in the log line shows which file was
  // refused.
  int number = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLevelBytes(number, c.bytes);
    // One capture serves all cases and keeps collecting, so each case compares with the count
    // before its own load.
    const size_t before = log.errors().size();
    EXPECT_EQ(LevelReader::create("Test_Levels", number), nullptr);
    ASSERT_EQ(log.errors().size(), before + 1);
    const std::string& line = log.errors().back();
    EXPECT_NE(line.find("Level" + std::to_string(number) + "/ZVLevel"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    ++number;
  }
}

TEST_F(LevelReaderTest, ReadingAgainReplacesThePreviousLevel) {
  writeLevel(1, threeClipLevel());
  // Smaller than level 1 in each list checked below, so anything left over would show: elements go
  // from 3 to 1, hint cuts from 2 to 0, picture paths from 3 to 1.
  LevelSource small;
  small.clips = {{2, 0}};
  small.elements = {{0, 5, 6, 0, 100, 100, 1, 0, 1}};
  writeLevel(2, small);
  // Built directly instead of through create(), because the test has to call initWithFile twice on
  // the same object.
  LevelReader reader;
  ASSERT_TRUE(reader.initWithFile("Test_Levels", 1));
  // Level 1's hint cuts were never taken: the reader frees them (the sanitizer build
  // reports them otherwise).
  ASSERT_TRUE(reader.initWithFile("Test_Levels", 2));
  ASSERT_EQ(reader.GetAllElementsoftheLevel().size(), 1u);
  EXPECT_EQ(reader.GetAllElementsoftheLevel()[0]->getTag(), 0);
  EXPECT_TRUE(reader.GetAllFakeCutsoftheLevel().empty());
  EXPECT_EQ(reader.getPicturePaths().size(), 1u);
}

}  // namespace
