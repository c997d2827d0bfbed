// The studio's font, mesh, text and asset files as data: decoding, refusal of inconsistent files,
// and the writers and source forms that make them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/AssetFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/FontFile.h"
#include "formats/FontWriter.h"
#include "formats/MeshFile.h"
#include "formats/MeshWriter.h"
#include "formats/TextFile.h"
#include "formats/ZvhAssetWriter.h"
#include "formats/ZvhSourceText.h"
#include "formats/ZvhTextWriter.h"
#include "framework/ZVHMesh.h"

namespace {

using pf::formats::BigEndianWriter;

// Builds file contents from 16-bit big-endian values, the unit most of these formats are made of.
// Each value is cut to 16 bits, so 259 becomes the bytes 01 03, -1 becomes FF FF, and 0x4142 can
// stand for two bytes of text.
std::vector<uint8_t> Shorts(std::initializer_list<int> values) {
  BigEndianWriter w;
  for (int v : values) w.PutShort(static_cast<int16_t>(v));
  return w.Take();
}

// ---- font --------------------------------------------------------------------------------------

TEST(FontFile, BlocksAppendAndWriterRoundTrips) {
  // Two blocks, each a count followed by five values per glyph: 2 glyphs for codes 65 and 66, then
  // 1 more for code 65. The repeated code is kept as a third entry; it neither replaces the first
  // nor is refused.
  std::vector<uint8_t> bytes = Shorts({2, 65, 0, 0, 20, 30, 66, 20, 0, 22, 30, 1, 65, 1, 2, 3, 4});
  pf::formats::FontGlyphFile font;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeFontGlyphBytes(bytes.data(), bytes.size(), font, error)) << error;
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs[1], (pf::formats::FontGlyph{66, 20, 0, 22, 30}));
  EXPECT_EQ(font.glyphs[2], (pf::formats::FontGlyph{65, 1, 2, 3, 4}));

  std::vector<uint8_t> written;
  ASSERT_TRUE(pf::formats::EncodeFont(font, written, error));
  pf::formats::FontGlyphFile again;
  ASSERT_TRUE(pf::formats::DecodeFontGlyphBytes(written.data(), written.size(), again, error));
  EXPECT_EQ(again.glyphs, font.glyphs);
  // The input took 17 values, 34 bytes, with two counts. The writer puts the three glyphs under a
  // single count, so the result is 32 bytes and equals the input in glyphs, not in bytes.
  EXPECT_EQ(written.size(), 2u + 3u * 10u);  // one block
}

TEST(FontFile, RefusesCutShortData) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
    size_t glyphs;
  };
  // A refused file leaves no glyphs behind, not even those of a complete block before the damage,
  // as the last case shows. A negative count is no error here, unlike in a text file.
  const Case cases[] = {
      {"empty file", {}, true, 0},
      {"negative count reads nothing", Shorts({-3}), true, 0},
      {"count past the end", Shorts({2, 65, 0, 0, 20, 30}), false, 0},
      {"half a count", {0x00}, false, 0},
      {"second block cut short", Shorts({1, 65, 0, 0, 20, 30, 1, 66}), false, 0},
  };
  for (const Case& c : cases) {
    pf::formats::FontGlyphFile font;
    std::string error;
    // For the empty case data() may be null, so the decoder has to cope with a null pointer when
    // the size is 0.
    EXPECT_EQ(pf::formats::DecodeFontGlyphBytes(c.bytes.data(), c.bytes.size(), font, error), c.accepted)
        << c.name;
    EXPECT_EQ(font.glyphs.size(), c.glyphs) << c.name;
    // The error text is set exactly when the file is refused, so a caller may go by either.
    EXPECT_EQ(error.empty(), c.accepted) << c.name;
  }
}

// A character can be written in quotes, as a decimal code or as U+ with hex digits. The quoted
// form is read as UTF-8: the two bytes C3 A9 are one character, code 0xE9, the same as U+00E9.
// Repeated codes are kept, as in the binary form.
TEST(FontFile, SourceFormNamesCharactersAndRefusesUnreachableCodes) {
  pf::formats::FontGlyphFile font;
  std::string error;
  ASSERT_TRUE(
      pf::formats::ParseFontText("# digits\nglyph \"A\" 0 0 20 30\nglyph 32 1 2 3 4\nglyph U+00E9 5 6 7 8\n"
                                 "glyph \"\xC3\xA9\" 9 9 9 9\n",
                                 font, error))
      << error;
  ASSERT_EQ(font.glyphs.size(), 4u);
  EXPECT_EQ(font.glyphs[0].code, 65);
  EXPECT_EQ(font.glyphs[1].code, 32);
  EXPECT_EQ(font.glyphs[2].code, 0xE9);
  EXPECT_EQ(font.glyphs[3].code, 0xE9);

  pf::formats::FontGlyphFile again;
  ASSERT_TRUE(pf::formats::ParseFontText(pf::formats::FormatFontText(font), again, error)) << error;
  EXPECT_EQ(again.glyphs, font.glyphs);

  // Codes are stored as signed 16-bit values, which end at 32767; U+8000 is 32768, one too many.
  EXPECT_FALSE(pf::formats::ParseFontText("glyph U+8000 0 0 1 1\n", font, error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
  // A glyph needs four numbers after its character, and this one has three.
  EXPECT_FALSE(pf::formats::ParseFontText("glyph \"A\" 0 0 1\n", font, error));
  EXPECT_FALSE(pf::formats::ParseFontText("\n\nglyph \"AB\" 0 0 1 1\n", font, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// ---- mesh --------------------------------------------------------------------------------------

TEST(MeshFile, TextureCoordinatesAndLowIndexBits) {
  // 45 vertices so that index 300 (low bits 44) names one.
  pf::formats::MeshFile file;
  pf::formats::MeshBlock block;
  block.width = 100;
  block.height = 50;
  block.vertices.push_back({50, 50});
  for (int i = 1; i < 45; ++i) block.vertices.push_back({static_cast<int16_t>(i), 0});
  // 300 does not fit into the 8 bits a built mesh keeps for an index: 300 - 256 = 44, the last of
  // the 45 vertices.
  block.indices = {0, 1, 300};
  block.smooth = 1;
  file.blocks.push_back(block);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(pf::formats::EncodeMesh(file, bytes, error));
  pf::formats::MeshFile decoded;
  ASSERT_TRUE(pf::formats::DecodeMeshBytes(bytes.data(), bytes.size(), decoded, error)) << error;
  // The file form keeps 300 as it is; the index is narrowed later, in BuildMesh.
  EXPECT_EQ(decoded.blocks[0], block);
  const pf::formats::Mesh mesh = pf::formats::BuildMesh(decoded);
  ASSERT_EQ(mesh.vertices.size(), 45u);
  // Texture coordinates are positions divided by the image size: x 50 of 100 gives u 0.5. The v
  // axis runs the other way, so y 50 of 50, the far edge, gives 0 and not 1.
  EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.0f);
  // The file has no vertex colours; the built vertices checked here are opaque, with full red.
  EXPECT_EQ(mesh.vertices[0].r, 255);
  EXPECT_EQ(mesh.vertices[0].a, 255);
  EXPECT_EQ(mesh.indices, (std::vector<uint8_t>{0, 1, 44}));
  EXPECT_TRUE(mesh.smooth);
}

TEST(MeshFile, BlocksAppendAndTheLastFlagWins) {
  pf::formats::MeshFile file;
  // The rectangle brings 4 vertices, 6 indices and a set smooth flag. The second block adds 1
  // vertex and 3 indices, which makes the 5 and 9 expected below, and its cleared flag decides for
  // the whole mesh.
  file.blocks.push_back(pf::formats::RectangleMesh(64, 32, true));
  pf::formats::MeshBlock second;
  second.width = 10;
  second.height = 10;
  second.vertices = {{5, 5}};
  // Indices count through the vertices of all blocks so far, not from the start of their own
  // block: 0 to 3 are the rectangle's, so 4 is the first vertex added here.
  second.indices = {4, 1, 2};  // names the second block's vertex
  second.smooth = 0;
  file.blocks.push_back(second);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(pf::formats::EncodeMesh(file, bytes, error));
  pf::formats::MeshFile decoded;
  ASSERT_TRUE(pf::formats::DecodeMeshBytes(bytes.data(), bytes.size(), decoded, error)) << error;
  const pf::formats::Mesh mesh = pf::formats::BuildMesh(decoded);
  EXPECT_EQ(mesh.vertices.size(), 5u);
  EXPECT_EQ(mesh.indices.size(), 9u);
  EXPECT_FALSE(mesh.smooth);
  // 5 / 10 = 0.5; against the first block's width of 64 it would be about 0.08.
  EXPECT_FLOAT_EQ(mesh.vertices[4].u, 0.5f);  // against its own block's image size
  EXPECT_FLOAT_EQ(mesh.vertices[2].v, 0.0f);
}

TEST(MeshFile, RefusesInconsistentFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  // The values are width, height, vertex count, x and y pairs, index count, indices and the smooth
  // flag. An index is judged by its low 8 bits, so 259 means vertex 3, one past the end of three.
  // A zero size is refused once there are vertices, whose coordinates would be divided by it, but
  // is fine without them.
  const Case cases[] = {
      {"empty file is an empty mesh", {}, true},
      {"a triangle", Shorts({10, 10, 3, 0, 0, 10, 0, 0, 10, 3, 0, 1, 2, 0}), true},
      {"index names a missing vertex", Shorts({10, 10, 3, 0, 0, 10, 0, 0, 10, 3, 0, 1, 3, 0}), false},
      {"low bits of 259 name vertex 3 of 3", Shorts({10, 10, 3, 0, 0, 10, 0, 0, 10, 1, 259, 0}), false},
      {"zero width with vertices", Shorts({0, 10, 1, 0, 0, 0, 0}), false},
      {"zero size without vertices", Shorts({0, 0, 0, 0, 0}), true},
      {"vertex count past the end", Shorts({10, 10, 400, 0, 0}), false},
      {"smooth flag missing", Shorts({10, 10, 0, 0}), false},
  };
  for (const Case& c : cases) {
    pf::formats::MeshFile mesh;
    std::string error;
    EXPECT_EQ(pf::formats::DecodeMeshBytes(c.bytes.data(), c.bytes.size(), mesh, error), c.accepted)
        << c.name;
    if (!c.accepted) {
      // A refused file must not leave a partly read mesh for the caller to use.
      EXPECT_TRUE(mesh.blocks.empty()) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST(MeshFile, SourceForm) {
  pf::formats::MeshFile mesh;
  std::string error;
  ASSERT_TRUE(
      pf::formats::ParseMeshText("image 128 64\nrect\nvertex 64 70\ntriangle 2 3 4\nsmooth\n", mesh, error))
      << error;
  ASSERT_EQ(mesh.blocks.size(), 1u);
  EXPECT_EQ(mesh.blocks[0].vertices.size(), 5u);
  // The rect statement gives vertices 0 to 3 and two triangles, and the vertex written after it
  // becomes number 4, which the third triangle names.
  EXPECT_EQ(mesh.blocks[0].indices, (std::vector<int16_t>{0, 1, 2, 0, 2, 3, 2, 3, 4}));
  EXPECT_EQ(mesh.blocks[0].smooth, 1);
  pf::formats::MeshFile again;
  ASSERT_TRUE(pf::formats::ParseMeshText(pf::formats::FormatMeshText(mesh), again, error)) << error;
  EXPECT_EQ(again.blocks, mesh.blocks);

  EXPECT_FALSE(pf::formats::ParseMeshText("image 10 10\nvertex 0 0\ntriangle 0 0 1\n", mesh, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // A vertex needs an image statement before it, since its coordinates are relative to that
  // image's size.
  EXPECT_FALSE(pf::formats::ParseMeshText("vertex 0 0\n", mesh, error));
  // A rectangle covers the whole image, so a width of 0 leaves nothing to build.
  EXPECT_FALSE(pf::formats::ParseMeshText("image 0 10\nrect\n", mesh, error));
}

// ---- text --------------------------------------------------------------------------------------

TEST(TextFile, LaterBlocksReplaceEarlierOnes) {
  // The first block holds two strings and the second holds one. Unlike the blocks of fonts and
  // meshes, which add up, the later block takes the place of the earlier one, so one string
  // remains.
  BigEndianWriter w;
  w.PutShort(2);
  for (const char* s : {"one", "two"}) {
    w.PutShort(static_cast<int16_t>(std::string(s).size()));
    for (const char* p = s; *p; ++p) w.PutUByte(static_cast<uint8_t>(*p));
  }
  w.PutShort(1);
  // The length counts bytes, not characters: this single character takes two.
  w.PutShort(2);
  w.PutUByte(0xC3);
  w.PutUByte(0xA9);
  const auto bytes = w.Take();
  pf::formats::TextFile text;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeTextBytes(bytes.data(), bytes.size(), text, error)) << error;
  EXPECT_EQ(text.count, 1);
  EXPECT_EQ(text.strings, (std::vector<std::string>{"\xC3\xA9"}));
}

TEST(TextFile, RefusesInconsistentFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  // A negative count is refused here, where the font decoder reads it as no entries. In the third
  // last kind of damage, a length of 10 is followed by just two bytes, and in the last one a count
  // of 3 is followed by one empty string.
  const Case cases[] = {
      {"empty file", {}, true},
      {"no strings", Shorts({0}), true},
      {"negative count", Shorts({-1}), false},
      {"negative length", Shorts({1, -4}), false},
      {"string past the end", Shorts({1, 10, 0x4142}), false},
      {"count past the end", Shorts({3, 0}), false},
  };
  for (const Case& c : cases) {
    pf::formats::TextFile text;
    std::string error;
    EXPECT_EQ(pf::formats::DecodeTextBytes(c.bytes.data(), c.bytes.size(), text, error), c.accepted)
        << c.name;
    if (!c.accepted) {
      EXPECT_TRUE(text.strings.empty()) << c.name;
    }
  }
}

TEST(TextFile, WriterAndSourceFormKeepBytes) {
  // Chosen for what the source form has to escape or keep apart: an empty string, quotes, a line
  // break, a control byte, a two-byte character, and a leading # that would otherwise start a
  // comment.
  const std::vector<std::string> strings = {"Level Mastered", "", "say \"hi\"\n\x01\xC3\xA9",
                                            "#not a comment"};
  std::vector<std::string> parsed;
  std::string error;
  ASSERT_TRUE(pf::formats::ParseZvhTextText(pf::formats::FormatZvhTextText(strings), parsed, error)) << error;
  EXPECT_EQ(parsed, strings);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(pf::formats::EncodeZvhText(strings, bytes, error));
  pf::formats::TextFile text;
  ASSERT_TRUE(pf::formats::DecodeTextBytes(bytes.data(), bytes.size(), text, error));
  EXPECT_EQ(text.strings, strings);
  EXPECT_EQ(text.count, 4);
}

// ---- asset -------------------------------------------------------------------------------------

pf::formats::AssetFile Decode(const std::vector<uint8_t>& bytes, bool& ok, std::string& error) {
  // The record is returned even when decoding fails, so that tests can check that nothing was left
  // in it. The result goes to ok and is not asserted here, because many cases expect a refusal.
  pf::formats::AssetFile asset;
  ok = pf::formats::DecodeAssetBytes(bytes.data(), bytes.size(), asset, error);
  return asset;
}

// The bytes of an asset source, written as given (the cases include assets the game refuses).
std::vector<uint8_t> Compile(const std::string& source) {
  pf::formats::AssetFile asset;
  std::string error;
  // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot be used
  // in a function that returns one.
  EXPECT_TRUE(pf::formats::ParseZvhAssetText(source, asset, error)) << error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(pf::formats::EncodeZvhAssetUnchecked(asset, bytes, error)) << error;
  return bytes;
}

TEST(AssetFile, TwoZeroCountsAreAnEmptyAsset) {
  bool ok = false;
  std::string error;
  // The two values are the frame count and the animation count. Both have to be present, even when
  // they are 0.
  const auto asset = Decode(Shorts({0, 0}), ok, error);
  EXPECT_TRUE(ok) << error;
  EXPECT_TRUE(asset.frames.empty());
  EXPECT_TRUE(asset.anims.empty());
  Decode(Shorts({-5, -1}), ok, error);
  EXPECT_TRUE(ok) << "negative counts read nothing";
}

TEST(AssetFile, TextModuleWithoutFontNameHasNoSizeField) {
  // One top-level frame with one text reference and a text module whose font name length is 0.
  BigEndianWriter w;
  // After the frame count come the id, the anchor in thousandths, the position in tenths, the
  // rotation and the scale in percent, so 3200 is 320 and 500 is 0.5.
  for (int v : {1, /*frame*/ 7, 500, 500, 3200, 4800, 0, 100, 100}) w.PutShort(static_cast<int16_t>(v));
  w.PutInt(-1);
  // The size, no clip references, one text reference with folder 1 and number 2, and then the
  // count of modules.
  for (int v : {640, 960, /*clips*/ 0, /*texts*/ 1, 1, 2, /*modules*/ 1}) w.PutShort(static_cast<int16_t>(v));
  // A font name length of 0 is followed directly by the anchor. A decoder that still read a font
  // size would take the 25 for it and shift each later field by one, giving an anchor x of 75.
  for (int v : {1, /*text ref*/ 0, /*string*/ 3, /*font length*/ 0, /*anchor*/ 25, 75, 10, 20, 45, 150, 50}) {
    w.PutShort(static_cast<int16_t>(v));
  }
  w.PutUByte(0x00);
  w.PutUByte(0x10);
  w.PutUByte(0x20);
  w.PutUByte(0x30);
  w.PutShort(0);  // animations
  bool ok = false;
  std::string error;
  const auto asset = Decode(w.Take(), ok, error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(asset.frames.size(), 1u);
  const pf::formats::FrameRecord& f = asset.frames[0];
  EXPECT_EQ(f.id, 7);
  EXPECT_EQ(f.colour, -1);
  EXPECT_EQ(f.texts[0], (pf::formats::TextRef{1, 2}));
  ASSERT_EQ(f.modules.size(), 1u);
  const pf::formats::ModuleRecord& m = f.modules[0];
  EXPECT_TRUE(m.fontName.empty());
  EXPECT_EQ(m.stringIndex, 3);
  EXPECT_EQ(m.anchorX, 25);
  EXPECT_EQ(m.anchorY, 75);
  EXPECT_EQ(m.rotation, 45);
  EXPECT_EQ(m.scaleY, 50);
  // The four bytes are read as one big-endian number, so the last byte written, 0x30, is the
  // lowest, and that is where red is kept.
  EXPECT_EQ(m.colour, 0x00102030);
  EXPECT_EQ(m.colour & 0xFF, 0x30);  // red
}

// A reference is a folder number and a file number. Image and mesh of a clip share a folder but
// differ in file name, and the mesh has no extension. A text path starts with a slash and does not
// contain the group.
TEST(AssetFile, PathsOfReferences) {
  EXPECT_EQ(pf::formats::ClipImagePath("Menu_HD", {1, 12}), "Menu_HD/Clips/ClipFolder1/Clip12.png");
  EXPECT_EQ(pf::formats::ClipMeshPath("Menu_HD", {1, 12}), "Menu_HD/Clips/ClipFolder1/ZVClip12");
  EXPECT_EQ(pf::formats::TextPath({3, 0}), "/Texts/TextFolder3/ZVText0_EN");
}

TEST(AssetFile, SourceFormRoundTrips) {
  // Covers defaults, fractions, the short and the named forms of references, nested blocks and the
  // module kinds together. A clip statement adds a reference and not a module, so the first
  // screen's modules are the image, two labels and the frame reference.
  const std::string source = R"(
# a screen
frame size=640,960 pos=320,480 anchor=0.25,0.5 {
  clip 1 3
  image 0 pos=0,40.5 colour=#ff8000 rot=-30 scale=0.5,2
  label folder=2 number=1 string=4 font="Marker Felt" size=28
  label folder=2 number=1 string=5
  frameref 1 pos=-12.5,3
}
frame id=42 size=100,50
anim end=last fps=24 {
  track {
    tween ticks=12 pos=10,0 anchor=0,1 {
      image folder=1 clip=2
    }
    key ticks=15 pos=20,0 scale=1.5,1.5
  }
  track {
    key ticks=30 {
      frameref 1
    }
  }
}
anim end=loop fps=30 {
  track {
    tween ticks=10 relative {
      animref 0
    }
    frame tween=7 ticks=10 pos=5,5 colour=0x7f000000 {
      animframe 0 1 0
    }
  }
}
)";
  pf::formats::AssetFile asset;
  std::string error;
  ASSERT_TRUE(pf::formats::ParseZvhAssetText(source, asset, error)) << error;
  ASSERT_EQ(asset.frames.size(), 2u);
  const pf::formats::FrameRecord& f = asset.frames[0];
  // Top-level frames store anchors in thousandths, so 0.25 becomes 250, while track frames use
  // hundredths, as the anchorY check below shows. Positions are in tenths in both.
  EXPECT_EQ(f.anchorX, 250);
  EXPECT_EQ(f.x, 3200);
  EXPECT_EQ(f.texts.size(), 1u);  // both labels share one reference
  EXPECT_EQ(f.modules[0].y, 405);
  EXPECT_EQ(f.modules[0].rotation, -30);
  // Written as red, green, blue, but stored with red in the lowest byte: #ff8000 becomes
  // 0x000080FF.
  EXPECT_EQ(f.modules[0].colour, 0x000080FF);
  EXPECT_EQ(f.modules[1].fontName, "Marker Felt");
  // The second label names no font, so it has no size either and reads back as 0.
  EXPECT_EQ(f.modules[2].fontSize, 0);
  EXPECT_EQ(f.modules[3].x, -125);
  // An id given in the source is kept; without one a frame takes its position in the list, as the
  // track frame with id 1 shows.
  EXPECT_EQ(asset.frames[1].id, 42);
  EXPECT_EQ(asset.anims[0].endMode, 1);
  EXPECT_EQ(asset.anims[0].actions[0].frames[0].anchorY, 100);
  EXPECT_EQ(asset.anims[0].actions[0].frames[1].id, 1);
  EXPECT_EQ(asset.anims[1].actions[0].frames[0].relative, 1);
  EXPECT_EQ(asset.anims[1].actions[0].frames[1].tween, 7);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(pf::formats::EncodeZvhAsset(asset, bytes, error));
  bool ok = false;
  // The binary form and, further down, the text form are each compared with the same parsed
  // record, so a loss in one cannot be hidden by a matching loss in the other.
  EXPECT_EQ(Decode(bytes, ok, error), asset);
  EXPECT_TRUE(ok) << error;

  pf::formats::AssetFile again;
  ASSERT_TRUE(pf::formats::ParseZvhAssetText(pf::formats::FormatZvhAssetText(asset), again, error)) << error;
  EXPECT_EQ(again, asset);
}

TEST(AssetFile, SourceErrorsNameTheLine) {
  struct Case {
    const char* source;
    const char* fragment;
  };
  // Each fragment is the part of the message an author needs: the line, the attribute or the
  // offending word. A position of 4000 fails because 4000 * 10 = 40000 does not fit into 16 bits,
  // and an unclosed block is reported at the line that opened it.
  const Case cases[] = {
      {"frame {\n  image\n}\n", "line 2"},
      {"frame pos=1\n", "line 1: pos='1'"},
      {"frame pos=4000,0\n", "line 1"},
      {"frame {\n  label 0 1 size=20\n}\n", "size= needs font="},
      {"anim {\n  track {\n    key pos=1,1\n  }\n}\n", "line 3: key needs ticks="},
      {"frame {\n", "line 1: block is never closed"},
      {"}\n", "without an open block"},
      {"frame colour=#12\n", "colour="},
      {"sprite\n", "unknown statement 'sprite'"},
      {"frame label=\"a\n", "unterminated"},
      {"frame size=1,1 size=2,2\n", "given twice"},
  };
  for (const Case& c : cases) {
    pf::formats::AssetFile asset;
    std::string error;
    EXPECT_FALSE(pf::formats::ParseZvhAssetText(c.source, asset, error)) << c.source;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.source << " -> " << error;
  }
}

// The rules between records: references must exist, nothing may contain itself directly or through
// others, and relative tweens must carry an animation that does not lead back to them. A frame
// inside itself would have no finite node tree.
TEST(AssetFile, RefusesRecordsThatDoNotFitTogether) {
  struct Case {
    const char* name;
    const char* source;
    const char* fragment;  // nullptr: accepted
  };
  // References may point forward, as in the frame chain, so they can be judged only against the
  // whole asset. Some rules apply only where they matter: 0 ticks per second is accepted when no
  // frame needs a duration, and a relative tween that does not move needs no animation, since it
  // is not played.
  const Case cases[] = {
      {"clip index outside the list", "frame {\n clip 1 1\n image 1\n}\n", "clip index 1"},
      {"text index outside the list", "frame {\n label 0 0\n}\n", "text index 0"},
      {"frame index outside the asset", "frame {\n frameref 2\n}\nframe\n", "frame index 2"},
      {"frame inside itself", "frame {\n frameref 0\n}\n", "inside itself"},
      {"two frames inside each other", "frame {\n frameref 1\n}\nframe {\n frameref 0\n}\n", "inside itself"},
      {"frame chain is fine", "frame {\n frameref 1\n}\nframe {\n frameref 2\n}\nframe\n", nullptr},
      {"animation out of range", "frame {\n animref 0\n}\n", "animation index 0"},
      {"track out of range", "anim {\n track {\n  key ticks=1\n }\n}\nframe {\n animframe 0 1 0\n}\n",
       "track index 1"},
      {"track frame out of range", "anim {\n track {\n  key ticks=1\n }\n}\nframe {\n animframe 0 0 1\n}\n",
       "track frame index 1"},
      {"animation frame showing its own animation",
       "anim {\n track {\n  key ticks=1 {\n   animref 0\n  }\n }\n}\n", "inside itself"},
      {"zero ticks per second", "anim fps=0 {\n track {\n  key ticks=1\n }\n}\n", "ticks per second 0"},
      {"zero ticks per second without frames", "anim fps=0 {\n track {\n }\n}\n", nullptr},
      {"negative duration", "anim {\n track {\n  key ticks=-1\n }\n}\n", "negative duration"},
      {"relative tween without an animation",
       "frame\nanim {\n track {\n  tween ticks=1 relative {\n   frameref 0\n  }\n  key ticks=1 pos=1,0\n "
       "}\n}\n",
       "relative tween without an animation"},
      {"relative tween that does not move needs nothing",
       "anim {\n track {\n  tween ticks=1 relative\n  key ticks=1\n }\n}\n", nullptr},
      {"relative tween carrying an earlier animation",
       "anim {\n track {\n  key ticks=2\n }\n}\nanim {\n track {\n  tween ticks=1 relative {\n   animref 0\n "
       " }\n"
       "  key ticks=1 pos=1,0\n }\n}\n",
       nullptr},
      {"relative tween carrying its own animation",
       "anim {\n track {\n  tween ticks=1 relative {\n   animframe 0 0 1\n  }\n  key ticks=1 pos=1,0\n "
       "}\n}\n",
       "lead back to themselves"},
      {"two animations carrying each other",
       "anim {\n track {\n  tween ticks=1 relative {\n   animref 1\n  }\n  key ticks=1 pos=1,0\n }\n}\n"
       "anim {\n track {\n  tween ticks=1 relative {\n   animref 0\n  }\n  key ticks=1 pos=1,0\n }\n}\n",
       "lead back to themselves"},
  };
  for (const Case& c : cases) {
    bool ok = false;
    std::string error;
    // Parsing and the unchecked writer let the faulty asset through, so that it is the decoder
    // that has to refuse it.
    const auto asset = Decode(Compile(c.source), ok, error);
    if (c.fragment == nullptr) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.name;
      // The records had been read completely before the rule was broken, and still none of them
      // may reach the caller.
      EXPECT_TRUE(asset.frames.empty() && asset.anims.empty()) << c.name;
      EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << " -> " << error;
    }
    // The checked encoder writes exactly the assets the decoder accepts.
    pf::formats::AssetFile source;
    std::vector<uint8_t> bytes;
    std::string parseError, writeError;
    ASSERT_TRUE(pf::formats::ParseZvhAssetText(c.source, source, parseError)) << parseError;
    EXPECT_EQ(pf::formats::EncodeZvhAsset(source, bytes, writeError), ok) << c.name;
    if (!ok) {
      // Both sides must also give the same message, so an author sees at writing time what loading
      // would report.
      EXPECT_EQ(writeError, error) << c.name;
    }
  }
}

TEST(AssetFile, RefusesCutShortAndUnknownKinds) {
  // Contains clip and text references, an image, a label with font and size, and an animation, so
  // that the cuts below fall into many kinds of field.
  const std::vector<uint8_t> good = Compile(
      "frame size=10,10 {\n clip 1 1\n text 1 1\n image 0\n label 0 0 font=\"F\" size=9\n}\n"
      "anim {\n track {\n  key ticks=3\n }\n}\n");
  bool ok = false;
  std::string error;
  Decode(good, ok, error);
  ASSERT_TRUE(ok) << error;
  // Every proper prefix is refused: either cut inside a record or missing the animation count.
  for (size_t n = 1; n < good.size(); ++n) {
    const auto asset =
        Decode(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)), ok, error);
    EXPECT_FALSE(ok) << "prefix of " << n << " bytes";
    EXPECT_TRUE(asset.frames.empty()) << n;
  }
  // Module kind 5 after the frame's counts.
  std::vector<uint8_t> bad = Compile("frame {\n frameref 0\n}\n");
  // The offset adds up what comes before: frame count 2, eight 16-bit fields 16, colour 4, size 4,
  // then clip, text and module counts of 2 each. That is 32, and one more reaches the low byte of
  // the big-endian kind.
  bad[2 + 16 + 4 + 4 + 2 + 2 + 2 + 1] = 5;  // low byte of the module's kind
  const auto asset = Decode(bad, ok, error);
  EXPECT_FALSE(ok);
  // The source also has a frame inside itself, but the unknown kind is met while reading, before
  // records are checked against each other, so this is the message that comes out.
  EXPECT_NE(error.find("unknown module kind 5"), std::string::npos) << error;
  EXPECT_TRUE(asset.frames.empty());
  // A count that promises more frames than the data can hold is refused before anything is built.
  Decode(Shorts({32767, 0}), ok, error);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

// ParseScaled turns decimal text into the whole numbers the files store, here tenths, hundredths
// or thousandths. What does not fit the factor is rounded: 1.25 in tenths is 12.5 and becomes 13.
// Hex and a leading plus are accepted; exponents, a second point, a lone minus and empty text are
// not.
TEST(SourceText, ScaledNumbers) {
  struct Case {
    const char* text;
    int factor;
    bool ok;
    int64_t value;
  };
  const Case cases[] = {{"320.5", 10, true, 3205}, {"-0.05", 100, true, -5}, {"0.5", 1000, true, 500},
                        {"1.25", 10, true, 13},    {"0x7f", 1, true, 127},   {"", 10, false, 0},
                        {"1e3", 10, false, 0},     {"1.2.3", 10, false, 0},  {"-", 10, false, 0},
                        {"+7", 1, true, 7}};
  for (const Case& c : cases) {
    int64_t v = 0;
    EXPECT_EQ(pf::formats::ParseScaled(c.text, c.factor, v), c.ok) << c.text;
    // The value is compared only after success; the 0 in the refused cases is just a filler.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(pf::formats::FormatScaled(3205, 10), "320.5");
  // The whole part is 0 and cannot carry the sign, so the minus has to be written separately.
  EXPECT_EQ(pf::formats::FormatScaled(-5, 100), "-0.05");
  EXPECT_EQ(pf::formats::FormatScaled(500, 1000), "0.5");
  // Trailing zeros are dropped, and the point with them when no fraction is left: -30 in tenths is
  // written as -3, not -3.0.
  EXPECT_EQ(pf::formats::FormatScaled(-30, 10), "-3");
}

}  // namespace
