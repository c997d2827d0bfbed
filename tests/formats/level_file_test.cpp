/*
 * Checks the binary level format in both directions: the exact bytes written, the records read
 * back, and the refusals on either side. The block is three tables in a row (clips, elements, hint
 * cuts), each led by a signed 16-bit count, with big-endian shorts throughout. Most refusal cases
 * start from one sample level and damage a single spot, so their offsets and expected texts depend
 * on the sample's table sizes. The last test holds the writer and the reader to the same wording
 * of a refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/BigEndianWriter.h"
#include "formats/DataLayout.h"
#include "formats/LevelFile.h"

namespace {

using pf::formats::BigEndianWriter;
using pf::formats::ClipOutlinePath;
using pf::formats::ClipPicturePath;
using pf::formats::LevelFilePath;
using pf::formats::LevelSource;

std::vector<uint8_t> Encode(const LevelSource& source) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pf::formats::EncodeLevel(source, bytes, error)) << error;
  return bytes;
}

bool Decode(const std::vector<uint8_t>& bytes, LevelSource& level, std::string& reason) {
  return pf::formats::DecodeLevelFile(bytes.data(), bytes.size(), level, reason);
}

// The block laid out field by field without any checks, as a faulty tool might write it.
std::vector<uint8_t> Unchecked(const LevelSource& level) {
  BigEndianWriter out;
  // The cast cuts the size to 16 bits without a check, so the result is a true count only for
  // tables of up to 32767 entries.
  out.PutShort(static_cast<int16_t>(level.clips.size()));
  for (const auto& c : level.clips) {
    out.PutShort(c.folder);
    out.PutShort(c.clip);
  }
  out.PutShort(static_cast<int16_t>(level.elements.size()));
  for (const auto& e : level.elements) {
    // The order of this list is the stored order. Nine shorts make 18 bytes for an element, the
    // figure the offsets in RefusalCases rely on.
    for (int16_t v : {e.clipIndex, e.x, e.y, e.rotation, e.scaleX, e.scaleY, e.type, e.property, e.colour}) {
      out.PutShort(v);
    }
  }
  out.PutShort(static_cast<int16_t>(level.hintCuts.size()));
  for (const auto& h : level.hintCuts) {
    for (int16_t v : {h.cutNumber, h.startX, h.startY, h.endX, h.endY}) out.PutShort(v);
  }
  return out.Take();
}

// Two clips, the second one unused, three elements and two hint cuts.
LevelSource SampleLevel() {
  LevelSource level;
  // Three entries give the valid indexes 0 to 2. The elements use 0 and 2, and the refusal cases
  // count on 3 being the first index outside the table.
  level.clips = {{3, 0}, {1, 12}, {-2, 5}};
  // Negative values and both ends of the 16-bit range are included, so a lost sign or swapped
  // bytes would show up in the round trip.
  level.elements = {
      {0, 320, 100, 0, 100, 100, 0, 1, 0},
      {2, -15, 480, 270, 150, 35, 1, 4, 2},
      {0, 32767, -32768, -90, 1, 32767, 2, 9, 5},
  };
  level.hintCuts = {{1, 10, 700, 630, 690}, {2, -5, 0, 600, -12}};
  return level;
}

TEST(LevelFile, PathsFollowTheFolderNaming) {
  EXPECT_EQ(pf::formats::LevelFilePath("/data/Test_Levels", 12), "/data/Test_Levels/Level12/ZVLevel");
  EXPECT_EQ(pf::formats::LevelFilePath("/data/Test_Levels", 1), "/data/Test_Levels/Level1/ZVLevel");
  EXPECT_EQ(pf::formats::ClipPicturePath("/data/Test_Levels", 3, 0),
            "/data/Test_Levels/ClipFolder3/Clip0.png");
  EXPECT_EQ(pf::formats::ClipOutlinePath("/data/Test_Levels", 3, 0), "/data/Test_Levels/ClipFolder3/ZVClip0");
  // A negative folder number goes into the name with its sign, and the root is used as given,
  // relative or not.
  EXPECT_EQ(pf::formats::ClipOutlinePath("R", -1, 40), "R/ClipFolder-1/ZVClip40");
}

TEST(LevelFile, WriterLaysOutTheBlockAsStored) {
  LevelSource level;
  level.clips = {{3, 7}};
  level.elements = {{0, 300, -2, 45, 150, 35, 1, 4, 2}};
  level.hintCuts = {{9, 1, 2, 3, 4}};
  // The bytes are spelled out by hand, so an error shared by writer and reader cannot hide here as
  // it could in a round trip. For example 300 is 0x012C and -2 is 0xFFFE in two's complement.
  const std::vector<uint8_t> expected = {
      0x00, 0x01,                                      // K
      0x00, 0x03, 0x00, 0x07,                          // folder, clip
      0x00, 0x01,                                      // E
      0x00, 0x00, 0x01, 0x2C, 0xFF, 0xFE, 0x00, 0x2D,  // clip index, x, y, rotation
      0x00, 0x96, 0x00, 0x23,                          // scale x, scale y (× 100)
      0x00, 0x01, 0x00, 0x04, 0x00, 0x02,              // type, property, colour
      0x00, 0x01,                                      // H
      0x00, 0x09, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04,
  };
  EXPECT_EQ(Encode(level), expected);
  // Three counts take 6 bytes, a clip 4, an element 18 and a hint cut 10, which makes 38 bytes for
  // one of each.
  EXPECT_EQ(expected.size(), 6u + 4 * 1 + 18 * 1 + 10 * 1);
}

TEST(LevelFile, WrittenLevelReadsBackAsTheSameRecords) {
  const LevelSource source = SampleLevel();
  LevelSource level;
  std::string reason;
  ASSERT_TRUE(Decode(Encode(source), level, reason)) << reason;

  // The sizes are asserted before the loops because the loops index the decoded tables by the
  // source's length; a shorter table would be read past its end.
  ASSERT_EQ(level.clips.size(), 3u);
  for (size_t i = 0; i < source.clips.size(); ++i) {
    EXPECT_EQ(level.clips[i].folder, source.clips[i].folder);
    EXPECT_EQ(level.clips[i].clip, source.clips[i].clip);
  }
  ASSERT_EQ(level.elements.size(), 3u);
  for (size_t i = 0; i < source.elements.size(); ++i) {
    const auto& e = source.elements[i];
    const auto& d = level.elements[i];
    EXPECT_EQ(d.clipIndex, e.clipIndex);
    EXPECT_EQ(d.x, e.x);
    EXPECT_EQ(d.y, e.y);
    EXPECT_EQ(d.rotation, e.rotation);
    EXPECT_EQ(d.scaleX, e.scaleX);
    EXPECT_EQ(d.scaleY, e.scaleY);
    EXPECT_EQ(d.type, e.type);
    EXPECT_EQ(d.property, e.property);
    EXPECT_EQ(d.colour, e.colour);
  }
  ASSERT_EQ(level.hintCuts.size(), 2u);
  for (size_t i = 0; i < source.hintCuts.size(); ++i) {
    const auto& h = source.hintCuts[i];
    EXPECT_EQ(level.hintCuts[i].cutNumber, h.cutNumber);
    EXPECT_EQ(level.hintCuts[i].startX, h.startX);
    EXPECT_EQ(level.hintCuts[i].startY, h.startY);
    EXPECT_EQ(level.hintCuts[i].endX, h.endX);
    EXPECT_EQ(level.hintCuts[i].endY, h.endY);
  }
}

TEST(LevelFile, EmptyTablesAreAValidLevel) {
  LevelSource level;
  std::string reason;
  // A level without records is still three zero counts, 6 bytes, which is different from the empty
  // file refused further down.
  ASSERT_TRUE(Decode(Encode(LevelSource{}), level, reason)) << reason;
  EXPECT_TRUE(level.clips.empty());
  EXPECT_TRUE(level.elements.empty());
  EXPECT_TRUE(level.hintCuts.empty());
}

// Bytes of the sample level with a change applied.
struct RefusalCase {
  const char* name;
  std::vector<uint8_t> bytes;
  // Only a part of the message is compared, so a case fixes which check refused the file and
  // leaves the rest of the wording open.
  const char* reasonPart;
};

std::vector<RefusalCase> RefusalCases() {
  const std::vector<uint8_t> good = Encode(SampleLevel());
  // Keeps the first n bytes; n must not be larger than the sample's size or the end iterator would
  // lie outside the vector.
  auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  // Overwrites two bytes in a copy, high byte first, and leaves the length alone. The value -1
  // becomes 0xFF 0xFF.
  auto withShortAt = [&](size_t offset, int16_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[offset] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value & 0xFF);
    return bytes;
  };
  // With three clips the element count is at 2 + 12 = 14. With three elements the hint count is at
  // 14 + 2 + 54 = 70, and two hint cuts bring the whole block to 92 bytes. Both offsets must be
  // adjusted when the sample changes.
  const size_t elementsAt = 2 + 4 * 3;             // E
  const size_t hintsAt = elementsAt + 2 + 18 * 3;  // H
  std::vector<uint8_t> twoBlocks = good;
  twoBlocks.insert(twoBlocks.end(), good.begin(), good.end());
  std::vector<uint8_t> oneExtraByte = good;
  oneExtraByte.push_back(0);

  // The cases follow the order in which the block is read, and bytes before the damaged spot stay
  // valid so that the intended check is the one reached. Offset elementsAt + 2 is the first
  // element's clip index, and 18 bytes later comes the second's. Cutting at elementsAt + 1 leaves
  // one byte of a two-byte count. A hint count of 3 asks for 30 bytes where 20 are left.
  return {
      {"empty file", {}, "empty"},
      {"a single byte", {0x00}, "clip count"},
      {"clip count past the end", withShortAt(0, 1000), "clip entries"},
      {"negative clip count", withShortAt(0, -1), "negative clip count"},
      {"cut inside the clip table", truncated(7), "clip entries"},
      {"cut before the element count", truncated(elementsAt + 1), "element count"},
      {"element count past the end", withShortAt(elementsAt, 32767), "element entries"},
      {"negative element count", withShortAt(elementsAt, -3), "negative element count"},
      {"clip index equal to the clip count", withShortAt(elementsAt + 2, 3), "uses clip 3"},
      {"negative clip index", withShortAt(elementsAt + 2 + 18, -1), "uses clip -1"},
      {"cut inside the element table", truncated(elementsAt + 2 + 18 * 2 + 5), "element entries"},
      {"cut before the hint count", truncated(hintsAt), "hint cut count"},
      {"hint count past the end", withShortAt(hintsAt, 3), "hint cut entries"},
      {"negative hint count", withShortAt(hintsAt, -32768), "negative hint cut count"},
      {"cut inside the last hint", truncated(good.size() - 1), "hint cut entries"},
      {"one byte after the block", oneExtraByte, "1 bytes after the level block"},
      {"a second block", twoBlocks, "after the level block"},
  };
}

TEST(LevelFile, DamagedFilesAreRefusedWithAReason) {
  for (const auto& c : RefusalCases()) {
    SCOPED_TRACE(c.name);
    LevelSource level = SampleLevel();  // must be cleared on refusal
    std::string reason;
    EXPECT_FALSE(Decode(c.bytes, level, reason));
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    EXPECT_TRUE(level.clips.empty());
    EXPECT_TRUE(level.elements.empty());
    EXPECT_TRUE(level.hintCuts.empty());
  }
}

TEST(LevelFile, CountIsCheckedAgainstTheBytesLeft) {
  // 32767 elements claimed by a 6-byte file: refused on the count, before any entry.
  BigEndianWriter out;
  // The three shorts are a clip count of 0, the element count, and 2 spare bytes. The message
  // follows from 32767 × 18 = 589806 bytes needed against those 2.
  out.PutShort(0);
  out.PutShort(32767);
  out.PutShort(0);
  LevelSource level;
  std::string reason;
  EXPECT_FALSE(Decode(out.bytes(), level, reason));
  EXPECT_NE(reason.find("32767 element entries need 589806 bytes but only 2 are left"), std::string::npos)
      << reason;
}

TEST(LevelFile, WriterRefusesTablesTheCountsCannotHold) {
  LevelSource level;
  // One more than a signed 16-bit count can hold; 32767, tried below, is the largest table that
  // can be written.
  level.hintCuts.resize(32768);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(pf::formats::EncodeLevel(level, bytes, error));
  EXPECT_NE(error.find("32768 hint cut"), std::string::npos) << error;
  level.hintCuts.resize(32767);
  EXPECT_TRUE(pf::formats::EncodeLevel(level, bytes, error));
}

// The encoder applies the decoder's checks: a level it writes is a level the game reads,
// and a level the game would refuse is not written at all.
TEST(LevelFile, WriterRefusesWhatTheReaderRefuses) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(LevelSource&);
    const char* reasonPart;
  };
  // The counts stay consistent with the tables in these cases, and only the link from an element
  // to its clip is broken. With the clip table cleared, even index 0 of the first element is out
  // of range.
  const Case cases[] = {
      {"clip index equal to the clip count", [](LevelSource& l) { l.elements[0].clipIndex = 3; },
       "uses clip 3"},
      {"negative clip index", [](LevelSource& l) { l.elements[2].clipIndex = -1; }, "uses clip -1"},
      {"elements without a clip table", [](LevelSource& l) { l.clips.clear(); }, "clip table has 0 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSource level = SampleLevel();
    c.damage(level);
    std::vector<uint8_t> bytes;
    std::string writeError, readReason;
    EXPECT_FALSE(pf::formats::EncodeLevel(level, bytes, writeError));
    EXPECT_NE(writeError.find(c.reasonPart), std::string::npos) << writeError;
    LevelSource decoded;
    // EncodeLevel has refused this level and gives no bytes for it, so Unchecked builds the block
    // the reader is tried on.
    EXPECT_FALSE(Decode(Unchecked(level), decoded, readReason));
    // The whole texts must match, so a change to a message on one side has to be made on the other
    // as well.
    EXPECT_EQ(readReason, writeError);
  }
}

}  // namespace
