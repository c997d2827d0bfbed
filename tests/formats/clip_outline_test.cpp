/*
 * Tests the clip outline encoder and decoder against each other and against bytes laid out by
 * hand. A file is a run of records of big-endian 16-bit values: picture width and height, a vertex
 * count with x, y pairs, then an index count with the indices. Decoding joins the records into one
 * vertex list and one list of single-byte indices, which count over the joined vertices. Both
 * sides refuse bad data with a reason, and a helper that writes without checks lets the two
 * reasons be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/BigEndianWriter.h"
#include "formats/ClipOutline.h"

namespace {

using pf::formats::ClipOutlineSource;

// A failed encoding is reported but does not stop the caller, which then goes on with whatever
// bytes there are.
std::vector<uint8_t> Encode(const std::vector<ClipOutlineSource>& records) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pf::formats::EncodeClipOutline(records, bytes, error)) << error;
  return bytes;
}

bool Decode(const std::vector<uint8_t>& bytes, pf::formats::ClipOutlineData& outline, std::string& reason) {
  return pf::formats::DecodeClipOutline(bytes.data(), bytes.size(), outline, reason);
}

TEST(ClipOutline, WriterLaysOutTheRecordAsStored) {
  // The values show sign and byte order: 300 is 0x012C and -1 is 0xFFFF. Index 256 is stored in
  // full as 0x0100, and it is accepted with only two vertices because its low byte is 0.
  const ClipOutlineSource record{200, 100, {{0, 0}, {-1, 300}}, {0, 1, 256}};
  const std::vector<uint8_t> expected = {
      0x00, 0xC8, 0x00, 0x64,                          // W, H
      0x00, 0x02,                                      // N
      0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x2C,  // (0, 0), (-1, 300)
      0x00, 0x03,                                      // M
      0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
  };
  EXPECT_EQ(Encode({record}), expected);
  // Four fixed shorts (W, H, N, M) make 8 bytes, each vertex adds 4 and each index 2: 8 + 8 + 6 =
  // 22.
  EXPECT_EQ(expected.size(), 8u + 4 * 2 + 2 * 3);
}

TEST(ClipOutline, VerticesGetPictureTextureCoordinatesAndOpaqueWhite) {
  const ClipOutlineSource record{200, 100, {{0, 0}, {200, 100}, {50, 25}, {200, 0}}, {0, 1, 2, 1, 3, 2}};
  pf::formats::ClipOutlineData outline;
  std::string reason;
  ASSERT_TRUE(Decode(Encode({record}), outline, reason)) << reason;
  ASSERT_EQ(outline.vertices.size(), 4u);

  struct Expected {
    float x, y, u, v;
  };
  // u is x / width and v is 1 - y / height, so (50, 25) in a 200 x 100 picture gives 0.25 and
  // 0.75.
  const Expected expected[] = {
      {0, 0, 0.0f, 1.0f}, {200, 100, 1.0f, 0.0f}, {50, 25, 0.25f, 0.75f}, {200, 0, 1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const VertexRecord& v = outline.vertices[i];
    EXPECT_FLOAT_EQ(v.x, expected[i].x);
    EXPECT_FLOAT_EQ(v.y, expected[i].y);
    EXPECT_FLOAT_EQ(v.u, expected[i].u);
    EXPECT_FLOAT_EQ(v.v, expected[i].v);
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 255);
    EXPECT_EQ(v.b, 255);
    EXPECT_EQ(v.a, 255);
  }
  EXPECT_EQ(outline.indices, (std::vector<uint8_t>{0, 1, 2, 1, 3, 2}));
}

TEST(ClipOutline, IndicesKeepTheirLowByte) {
  // 300 is 0x012C, which leaves 0x2C = 44; 511 leaves 255; -256 is 0xFF00 and leaves 0.
  ClipOutlineSource record{64, 64, {}, {256, 300, 44, 511, -256}};
  // All 256 vertices are needed: index 511 comes down to 255, which would be refused with fewer.
  for (int16_t i = 0; i < 256; ++i) record.vertices.push_back({static_cast<int16_t>(i % 64), 1});
  pf::formats::ClipOutlineData outline;
  std::string reason;
  ASSERT_TRUE(Decode(Encode({record}), outline, reason)) << reason;
  EXPECT_EQ(outline.indices, (std::vector<uint8_t>{0, 44, 44, 255, 0}));
}

TEST(ClipOutline, LaterRecordsAppendWithoutOffsettingIndices) {
  const ClipOutlineSource first{100, 50, {{0, 0}, {100, 0}, {100, 50}}, {0, 1, 2}};
  // Index 3 is this record's only vertex, counted after the first record's three, and 2 and 0
  // reach back into the first record. Adding an offset of 3 would turn them into 5, 6 and 3.
  const ClipOutlineSource second{10, 10, {{10, 10}}, {2, 3, 0}};
  pf::formats::ClipOutlineData outline;
  std::string reason;
  ASSERT_TRUE(Decode(Encode({first, second}), outline, reason)) << reason;
  ASSERT_EQ(outline.vertices.size(), 4u);
  // The second record's vertex uses its own picture size.
  EXPECT_FLOAT_EQ(outline.vertices[3].u, 1.0f);
  // The vertex is at (10, 10) in a 10 x 10 picture, so v is 1 - 10 / 10. With the first record's
  // size it would have been 0.8.
  EXPECT_FLOAT_EQ(outline.vertices[3].v, 0.0f);
  EXPECT_FLOAT_EQ(outline.vertices[2].v, 0.0f);
  EXPECT_EQ(outline.indices, (std::vector<uint8_t>{0, 1, 2, 2, 3, 0}));
}

TEST(ClipOutline, EmptyFileIsAnEmptyOutline) {
  pf::formats::ClipOutlineData outline;
  std::string reason;
  // No bytes means no records, which is valid; a file of one to three bytes fails on the picture
  // size instead.
  EXPECT_TRUE(Decode({}, outline, reason)) << reason;
  EXPECT_TRUE(outline.vertices.empty());
  EXPECT_TRUE(outline.indices.empty());
}

// One damaged file and a piece of the message its refusal must contain.
struct RefusalCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reasonPart;
};

TEST(ClipOutline, DamagedFilesAreRefusedWithAReason) {
  const ClipOutlineSource square{64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}, {0, 1, 2, 0, 2, 3}};
  const std::vector<uint8_t> good = Encode({square});
  // n must not exceed the size of the good file, which is 36 bytes: 22 up to the index count, 2
  // for the count and 12 for six indices.
  auto truncated = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  // Overwrites one big-endian short in a copy, so each case differs from the good file in a single
  // field. Width is at offset 0, height at 2 and the vertex count at 4.
  auto withShortAt = [&](size_t offset, int16_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[offset] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value & 0xFF);
    return bytes;
  };
  // The three leading shorts take 6 bytes and the four vertices 4 bytes each, which puts the index
  // count at offset 22.
  const size_t indexCountAt = 6 + 4 * 4;
  std::vector<uint8_t> extraByte = good;
  // A byte after a complete record can only be the start of another one, so it is refused as a cut
  // picture size.
  extraByte.push_back(1);

  // The counts are checked against the bytes that remain: 7 indices need 14 bytes where 12 are
  // left. Index 0x0105 is judged by its low byte, 5, which is past the four vertices.
  const RefusalCase cases[] = {
      {"cut inside the size", truncated(3), "picture size"},
      {"zero width", withShortAt(0, 0), "picture size 0 x 32"},
      {"negative height", withShortAt(2, -32), "picture size 64 x -32"},
      {"cut before the vertex count", truncated(4), "vertex count"},
      {"negative vertex count", withShortAt(4, -4), "negative vertex count"},
      {"vertex count past the end", withShortAt(4, 30000), "vertex entries"},
      {"cut inside the vertices", truncated(9), "vertex entries"},
      {"cut before the index count", truncated(indexCountAt), "index count"},
      {"index count past the end", withShortAt(indexCountAt, 7), "index entries"},
      {"negative index count", withShortAt(indexCountAt, -1), "negative index count"},
      {"index beyond the vertices", withShortAt(indexCountAt + 2 + 2 * 5, 4), "refers to vertex 4 of 4"},
      {"low byte beyond the vertices", withShortAt(indexCountAt + 2, 0x0105), "refers to vertex 5 of 4"},
      {"a stray byte after the record", extraByte, "picture size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pf::formats::ClipOutlineData outline;
    outline.indices = {1};  // must be cleared on refusal
    std::string reason;
    EXPECT_FALSE(Decode(c.bytes, outline, reason));
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    // A refused file must leave nothing half decoded, even when the fault comes after its vertices
    // were read.
    EXPECT_TRUE(outline.vertices.empty());
    EXPECT_TRUE(outline.indices.empty());
  }
}

// The records laid out without any checks, as a faulty tool might write them.
std::vector<uint8_t> Unchecked(const std::vector<ClipOutlineSource>& records) {
  // Writes the same fields in the same order as the encoder, so the decoder sees exactly the
  // faulty values of a case.
  pf::formats::BigEndianWriter out;
  for (const auto& r : records) {
    out.PutShort(r.width);
    out.PutShort(r.height);
    // Counts are narrowed to 16 bits without a check, which is enough for the handful of entries
    // used here.
    out.PutShort(static_cast<int16_t>(r.vertices.size()));
    for (const auto& p : r.vertices) {
      out.PutShort(p.x);
      out.PutShort(p.y);
    }
    out.PutShort(static_cast<int16_t>(r.indices.size()));
    for (int16_t index : r.indices) out.PutShort(index);
  }
  return out.Take();
}

// The encoder applies the decoder's checks: outlines the game would refuse are not written.
TEST(ClipOutline, WriterRefusesWhatTheReaderRefuses) {
  const ClipOutlineSource square{64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}, {0, 1, 2, 0, 2, 3}};
  const ClipOutlineSource triangle{16, 16, {{0, 0}, {16, 0}, {16, 16}}, {0, 1, 2}};
  struct Case {
    const char* name;
    std::vector<ClipOutlineSource> records;
    const char* reasonPart;
  };
  // Takes the record by value, so the shared square and triangle stay intact from case to case.
  auto changed = [](ClipOutlineSource r, auto change) {
    change(r);
    return r;
  };
  // The low byte decides here too: -1 is 0xFFFF and is reported as vertex 255. The case with a bad
  // second record shows that a valid first one does not save the file.
  const Case cases[] = {
      {"zero width", {changed(square, [](auto& r) { r.width = 0; })}, "picture size 0 x 32"},
      {"negative height", {changed(square, [](auto& r) { r.height = -1; })}, "picture size 64 x -1"},
      {"index beyond the vertices",
       {changed(square, [](auto& r) { r.indices[4] = 4; })},
       "refers to vertex 4 of 4"},
      {"low byte beyond the vertices",
       {changed(square, [](auto& r) { r.indices[0] = 0x0105; })},
       "refers to vertex 5 of 4"},
      {"negative index", {changed(square, [](auto& r) { r.indices[1] = -1; })}, "refers to vertex 255 of 4"},
      {"indices without vertices", {changed(square, [](auto& r) { r.vertices.clear(); })}, "of 0"},
      {"a bad second record",
       {square, changed(triangle, [](auto& r) { r.width = 0; })},
       "picture size 0 x 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes;
    std::string writeError, readReason;
    EXPECT_FALSE(pf::formats::EncodeClipOutline(c.records, bytes, writeError));
    EXPECT_NE(writeError.find(c.reasonPart), std::string::npos) << writeError;
    pf::formats::ClipOutlineData outline;
    EXPECT_FALSE(Decode(Unchecked(c.records), outline, readReason));
    // Refusing is not enough: both sides must give the same text for the same fault.
    EXPECT_EQ(readReason, writeError);
  }
  // Indices of a later record count the earlier records' vertices, in both directions.
  const std::vector<ClipOutlineSource> appended{triangle, changed(triangle, [](auto& r) {
                                                  // The two triangles have three vertices each, so 3,
                                                  // 4 and 5 are the second one's own. Checked against
                                                  // that record's three alone, they would be refused.
                                                  r.indices = {3, 4, 5};
                                                })};
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pf::formats::EncodeClipOutline(appended, bytes, error)) << error;
  pf::formats::ClipOutlineData outline;
  EXPECT_TRUE(Decode(bytes, outline, error)) << error;
}

}  // namespace
