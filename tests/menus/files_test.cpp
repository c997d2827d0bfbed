// The menu file and the sprite-tool description file as data: decoding, refusal of inconsistent
// files, and the writers and source forms that make them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/SpriteToolFile.h"
#include "formats/MenuFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/MenuWriter.h"
#include "formats/SpriteToolWriter.h"

namespace {

using pf::formats::BigEndianWriter;

// Shorts, with strings given as "length then bytes".
struct Bytes {
  BigEndianWriter w;
  // Each value is narrowed to 16 bits, so tests may pass plain ints. -1 goes out as FF FF, and a
  // value above 32767 needs a cast at the call to keep its bit pattern.
  Bytes& s(std::initializer_list<int> values) {
    for (int v : values) w.PutShort(static_cast<int16_t>(v));
    return *this;
  }
  // The length prefix counts bytes. "Hud" becomes 00 03 followed by three characters, and an empty
  // string is just the two zero bytes of its length.
  Bytes& str(const std::string& text) {
    w.PutShort(static_cast<int16_t>(text.size()));
    for (char c : text) w.PutUByte(static_cast<uint8_t>(c));
    return *this;
  }
  // Needed for the group's loop flag, which is one byte wide. The shorts written after it then
  // begin at an odd offset, so the sprite-tool tests also cover unaligned reads.
  Bytes& byte(uint8_t b) {
    w.PutUByte(b);
    return *this;
  }
  // Ends a chain. The vector is returned by value, so it stays valid after the temporary Bytes
  // that built it is gone.
  std::vector<uint8_t> take() { return w.Take(); }
};

// ---- menu file ---------------------------------------------------------------------------------

TEST(MenuFile, DecodesStatesByKind) {
  // One item, four states: a frame, an animation, none, and an unknown kind that reads no more.
  std::vector<uint8_t> bytes = Bytes()
                                   .s({0, 2})                          // release-all 0, two items
                                   .s({1, 4})                          // toggle, four states
                                   .s({1205, -400, 1, 9, 3, 7, 8, 9})  // frame 3, v4 9, v6 7 8 9
                                   .str("Hud")
                                   .str("HudFolder")
                                   .s({0, 0, 2, 0, 5, 0, 0, 0})
                                   .str("Main_Menu")
                                   .str("Main_Menu")
                                   .s({10, 20, -1, 4})
                                   .s({30, 40, 7, 0})
                                   .s({0, 0})  // the toggle's second item, no states
                                   .take();
  pf::formats::MenuFile menu;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeMenuBytes(bytes.data(), bytes.size(), menu, error)) << error;
  ASSERT_EQ(menu.items.size(), 2u);
  // A state record is x, y, kind and value4. Kinds 1 and 2 add the index, three more shorts, the
  // asset name and its folder. The index therefore comes after value4, which is why the first
  // record has 9 before 3.
  const auto& states = menu.items[0].states;
  ASSERT_EQ(states.size(), 4u);
  EXPECT_TRUE(menu.items[0].toggle);
  // Positions stay in the file's own unit, tenths of a point: 1205 stands for 120.5. The decoder
  // does not convert them.
  EXPECT_EQ(states[0].x, 1205);
  EXPECT_EQ(states[0].y, -400);
  EXPECT_EQ(states[0].index, 3);
  EXPECT_EQ(states[0].value4, 9);
  EXPECT_EQ(states[0].value6, (std::array<int16_t, 3>{7, 8, 9}));
  // The file gives the name first and the folder second, while the path puts the folder first.
  // Different strings are used here because the second record, with equal ones, could not show a
  // swap.
  EXPECT_EQ(pf::formats::MenuAssetPath(states[0]), "/Sprites/HudFolder/Hud/ZVHud");
  EXPECT_EQ(pf::formats::MenuAssetPath(states[1]), "/Sprites/Main_Menu/Main_Menu/ZVMain_Menu");
  EXPECT_EQ(states[1].kind, pf::formats::kVisualAnim);
  EXPECT_EQ(states[2].kind, pf::formats::kVisualNone);
  // A record of kind -1 still carries its value4. If that short were left unread, the next record
  // would start at 4 instead of 30 and everything after it would shift.
  EXPECT_EQ(states[2].value4, 4);
  EXPECT_EQ(states[3].kind, 7);
  // An unknown kind is kept as it is rather than refused. It has only the four common shorts, so
  // the toggle's second item must begin right after them.
  EXPECT_FALSE(states[3].HasVisual());
  EXPECT_TRUE(states[3].assetName.empty());
  EXPECT_TRUE(menu.items[1].states.empty());
}

TEST(MenuFile, LaterBlocksReplaceEarlierOnes) {
  std::vector<uint8_t> bytes = Bytes()
                                   .s({0, 2, 0, 0, 0, 0})         // two empty items
                                   .s({5, 1, 0, 1, 0, 0, -1, 0})  // release-all, one item with one none state
                                   .take();
  // The first block takes 12 bytes and the second 16. Decoding goes on while bytes remain, and the
  // last block wins as a whole: its one item is not added to the earlier two, and its flag of 5
  // counts as true.
  pf::formats::MenuFile menu;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeMenuBytes(bytes.data(), bytes.size(), menu, error)) << error;
  EXPECT_TRUE(menu.releaseAll);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].states.size(), 1u);
}

TEST(MenuFile, RefusesInconsistentFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Counts are checked against the bytes that are left. Three items need at least 12 bytes for
  // their flag and state count, but "item count past the end" leaves 4. In "name past the end" a
  // length of 40 is followed by only 2 bytes.
  const Case cases[] = {
      {"header cut short", Bytes().s({0}).take(), "cut short"},
      {"negative item count", Bytes().s({0, -1}).take(), "negative item count"},
      {"item count past the end", Bytes().s({0, 3, 0, 0}).take(), "runs past the end"},
      {"negative state count", Bytes().s({0, 1, 0, -2}).take(), "negative state count"},
      {"state cut short", Bytes().s({0, 1, 0, 1, 0, 0, -1}).take(), "runs past the end"},
      {"visual fields cut short", Bytes().s({0, 1, 0, 1, 0, 0, 1, 0, 2, 0, 0}).take(), "cut short"},
      {"negative name length", Bytes().s({0, 1, 0, 1, 0, 0, 1, 0, 2, 0, 0, 0, -3}).take(),
       "negative asset name"},
      {"name past the end", Bytes().s({0, 1, 0, 1, 0, 0, 1, 0, 2, 0, 0, 0, 40, 65}).take(),
       "runs past the end"},
      {"visual without asset", Bytes().s({0, 1, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0}).str("").str("F").take(),
       "names no asset"},
      {"toggle on the last item", Bytes().s({0, 2, 0, 0, 1, 0}).take(), "toggle item 1 has no second item"},
  };
  for (const Case& c : cases) {
    pf::formats::MenuFile menu;
    // A leftover item is put in first, so the check for an empty list below shows that a failed
    // decode clears its output instead of leaving old content.
    menu.items.resize(1);
    std::string error;
    EXPECT_FALSE(pf::formats::DecodeMenuBytes(c.bytes.data(), c.bytes.size(), menu, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(menu.items.empty()) << c.name;
  }
  // A pair's second item is taken whatever its own flag says.
  std::vector<uint8_t> pairs = Bytes().s({0, 2, 1, 0, 1, 0}).take();
  // Item 0 opens the pair and takes item 1 with it, so item 1's flag opens no further pair. In the
  // last case above, item 0 has no flag and item 1 does, so there it is left without a partner.
  pf::formats::MenuFile menu;
  std::string error;
  EXPECT_TRUE(pf::formats::DecodeMenuBytes(pairs.data(), pairs.size(), menu, error)) << error;
}

TEST(MenuFile, WriterAndSourceFormRoundTrip) {
  const std::string source =
      "menu release_all {\n"
      "  item toggle {\n"
      "    appear none pos=-0.5,3\n"
      "    idle frame 12 asset=\"Pause_Menu\" folder=\"Pause_Menu\" pos=-120.5,40 v4=3 v6=1,-2,3\n"
      "    pressed anim 2 asset=\"A b\" folder=\"x\\\"y\"\n"
      "    released kind 7 v4=-1\n"
      "    state none\n"
      "  }\n"
      "  item {\n  }\n"
      "}\n";
  pf::formats::MenuFile menu;
  std::string error;
  ASSERT_TRUE(pf::formats::ParseZvhMenuText(source, menu, error)) << error;
  ASSERT_EQ(menu.items.size(), 2u);
  // Four records have state names. The fifth is written with the plain word "state" and is kept,
  // so the list is not limited to the four known states.
  ASSERT_EQ(menu.items[0].states.size(), 5u);
  // -0.5 becomes -5 tenths. The whole part alone is zero and has no sign, so this value catches a
  // conversion that takes the sign from the whole part.
  EXPECT_EQ(menu.items[0].states[0].x, -5);
  EXPECT_EQ(menu.items[0].states[1].x, -1205);
  // In the menu text the folder is written x\"y. The backslash only escapes the quote and is not
  // part of the value.
  EXPECT_EQ(menu.items[0].states[2].assetFolder, "x\"y");
  EXPECT_EQ(menu.items[0].states[3].kind, 7);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(pf::formats::EncodeZvhMenu(menu, bytes, error)) << error;
  pf::formats::MenuFile again;
  ASSERT_TRUE(pf::formats::DecodeMenuBytes(bytes.data(), bytes.size(), again, error)) << error;
  // Comparing whole structures covers what the single checks above leave out, such as v4, v6, the
  // release flag and the unknown kind 7. The same menu then goes through the text form.
  EXPECT_EQ(again, menu);
  pf::formats::MenuFile parsed;
  ASSERT_TRUE(pf::formats::ParseZvhMenuText(pf::formats::FormatZvhMenuText(menu), parsed, error)) << error;
  EXPECT_EQ(parsed, menu);
}

TEST(MenuFile, SourceErrorsNameTheLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"", "no menu block"},
      {"menu {\n  item {\n    idle none\n  }\n}\n", "line 3: 'idle' cannot be state record 0"},
      {"menu {\n  item {\n    appear frame 1 asset=\"A\"\n  }\n}\n",
       "line 3: frame needs asset= and folder="},
      {"menu {\n  item {\n    appear kind 2\n  }\n}\n", "line 3: kind 2 is written as"},
      {"menu {\n  item {\n    appear none v6=1,2,3\n  }\n}\n", "line 3: appear has no value named 'v6'"},
      {"menu {\n  item {\n    appear anim 1 asset=a folder=b v6=1,2\n  }\n}\n", "line 3: v6='1,2'"},
      {"menu {\n  button {\n  }\n}\n", "line 2: a menu holds"},
  };
  for (const Case& c : cases) {
    pf::formats::MenuFile menu;
    std::string error;
    EXPECT_FALSE(pf::formats::ParseZvhMenuText(c.source, menu, error)) << c.source;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// ---- sprite-tool description -------------------------------------------------------------------

TEST(SpriteToolFile, SeparateImagesAndEmptyFrames) {
  // Bit 15 with 3: three pictures and no module records; frame count 0 goes straight to the
  // group count.
  std::vector<uint8_t> bytes = Bytes().s({static_cast<int16_t>(0x8003), 0, 0}).take();
  // 0x8003 is 32771, too large for a signed short, hence the cast above. Bit 15 is the flag and
  // the remaining bits give the 3.
  pf::formats::SpriteToolFile file;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), file, error)) << error;
  EXPECT_TRUE(file.separateImages);
  EXPECT_EQ(file.separateImageCount, 3);
  // With separate pictures the module count comes from the image count, because the module list
  // stays empty. Code that needs the number of modules must ask ModuleCount() and not the list's
  // size.
  EXPECT_EQ(file.ModuleCount(), 3);
  EXPECT_TRUE(file.modules.empty());
  EXPECT_TRUE(file.frames.empty());
  EXPECT_TRUE(file.groups.empty());
  EXPECT_EQ(pf::formats::SpriteToolImageName(2), "/ZVImage2.png");
}

TEST(SpriteToolFile, HandsOutFlatListsInOrder) {
  std::vector<uint8_t> bytes =
      Bytes()
          .s({2, 0, 0, 0, 10, 20, 1, 10, 0, 5, 5})               // two modules
          .s({2, 7, 0, 0, 64, 64, 2, 8, 1, 1, 32, 32, 1})        // two frames: 2 and 1 children
          .s({3, 0, 1, 2, 5, 99, 1, 3, 4, 0, 0, 0, 9, 9, 2, 0})  // three placements
          .s({1, 12})
          .byte(2)  // loop byte 2: not loopable
          .s({2})
          .s({2, 1, 2})  // animations: 1 frame, 2 frames
          .s({3, 1, 0, 3, 0, 0, 16, 16, 0, 4, 4, 0, 0, 8, 8, 1, 5, 9, 1, 2, 3, 4})
          .s({2, 0, 0, 0, 0, 0, 1, 2, 2, 6, 0})
          .take();
  pf::formats::SpriteToolFile file;
  std::string error;
  ASSERT_TRUE(pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), file, error)) << error;
  ASSERT_EQ(file.frames.size(), 2u);
  ASSERT_EQ(file.frames[0].placements.size(), 2u);
  // Children are not stored with their frame. Frame 0 takes the first two of the three placements
  // and frame 1 takes the third, so a wrong child count would shift the placements of later
  // frames.
  EXPECT_EQ(file.frames[0].placements[1], (pf::formats::SpritePlacementRecord{1, 3, 4, 0, 0}));
  EXPECT_EQ(file.frames[0].placements[0].extra, 99);
  ASSERT_EQ(file.frames[1].placements.size(), 1u);
  ASSERT_EQ(file.groups.size(), 1u);
  // The raw byte 2 is kept instead of being reduced to a flag, since the encoder has to write the
  // same byte again.
  EXPECT_EQ(file.groups[0].loop, 2);
  ASSERT_EQ(file.groups[0].anims.size(), 2u);
  EXPECT_EQ(file.groups[0].anims[0].frames.size(), 1u);
  ASSERT_EQ(file.groups[0].anims[1].frames.size(), 2u);
  // The three animation frames are dealt out 1 and 2. The second animation's last frame is
  // therefore the third record: one child, ticks 5 to 9.
  EXPECT_EQ(file.groups[0].anims[1].frames[1].lastTick, 9);
  EXPECT_EQ(file.groups[0].anims[0].frames[0].placements.size(), 1u);
  // The middle animation frame has no children and takes nothing from the list, so the second
  // placement falls to the third frame.
  EXPECT_EQ(file.groups[0].anims[1].frames[1].placements[0],
            (pf::formats::SpritePlacementRecord{1, 2, 2, 6, 0}));

  std::vector<uint8_t> written;
  ASSERT_TRUE(pf::formats::EncodeSpriteTool(file, written, error)) << error;
  // The encoder has to rebuild the flat lists and their counts from the nested structure, and the
  // result must match the input byte for byte.
  EXPECT_EQ(written, bytes);
  pf::formats::SpriteToolFile parsed;
  ASSERT_TRUE(pf::formats::ParseSpriteToolText(pf::formats::FormatSpriteToolText(file), parsed, error))
      << error;
  EXPECT_EQ(parsed, file);
}

TEST(SpriteToolFile, RefusesInconsistentFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // The lists must cover what their owners ask for: one frame wants 2 children while 1 placement
  // exists, one group wants 2 animations while 1 exists. Module numbers run from 0 to count - 1,
  // so with one module both 1 and -1 are refused.
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"modules past the end", Bytes().s({2, 0, 0, 0, 1, 1}).take(), "module count 2 runs past the end"},
      {"frame count missing", Bytes().s({0}).take(), "frame count cut short"},
      // One module, then one frame record (index, x, y, width, height, child count).
      {"negative child count", Bytes().s({1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, -1, 0}).take(),
       "negative child count"},
      {"children beyond the placements",
       Bytes().s({1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0}).take(),
       "frame 0 takes more placements"},
      {"placement of a missing module",
       Bytes().s({1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}).take(),
       "places module 1 of 1"},
      {"negative module", Bytes().s({1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, -1, 0, 0, 0, 0, 0}).take(),
       "places module -1"},
      {"group cut short", Bytes().s({0, 0, 1, 12}).take(), "group count 1 runs past the end"},
      {"group wants more animations", Bytes().s({0, 0, 1, 12}).byte(1).s({2, 1, 0, 0, 0}).take(),
       "group 0 takes more animations"},
      {"animation wants more frames", Bytes().s({0, 0, 1, 12}).byte(1).s({1, 1, 1, 0, 0}).take(),
       "animation 0 takes more frames"},
      {"no frame rate", Bytes().s({0, 0, 1, 0}).byte(1).s({1, 1, 0, 0, 0}).take(), "0 frames per second"},
      {"negative placement list", Bytes().s({0, 0, 1, 12}).byte(1).s({0, 0, 0, -1}).take(),
       "negative animation placement count"},
  };
  for (const Case& c : cases) {
    pf::formats::SpriteToolFile file;
    std::string error;
    EXPECT_FALSE(pf::formats::DecodeSpriteToolBytes(c.bytes.data(), c.bytes.size(), file, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // Some cases fail only after modules or frames have been read. The output must still equal a
    // fresh structure, with no half-read lists in it.
    EXPECT_EQ(file, pf::formats::SpriteToolFile{}) << c.name;
  }
  // A group without animations needs no frame rate; a negative frame count means no frames.
  std::vector<uint8_t> ok = Bytes().s({0, -4, 1, 0}).byte(0).s({0, 0, 0, 0}).take();
  pf::formats::SpriteToolFile file;
  std::string error;
  // With -4 frames no placement list follows, so the next short, 1, is the group count. The zeros
  // at the end are the group's own animation count and the totals of animations, animation frames
  // and placements.
  EXPECT_TRUE(pf::formats::DecodeSpriteToolBytes(ok.data(), ok.size(), file, error)) << error;
}

TEST(SpriteToolFile, SourceForm) {
  const std::string source =
      "separate 2\n"
      "frame 0 0 0 100 50 {\n  place 1 10 4 5\n  place 0 0 0 0 7\n}\n"
      "group 10 1 {\n  anim {\n    aframe 0 3 0 0 10 20 {\n      place 0 0 0 2\n    }\n  }\n  anim {\n  "
      "}\n}\n";
  pf::formats::SpriteToolFile file;
  std::string error;
  ASSERT_TRUE(pf::formats::ParseSpriteToolText(source, file, error)) << error;
  EXPECT_EQ(file.ModuleCount(), 2);
  ASSERT_EQ(file.frames.size(), 1u);
  // The fifth value of a place line is optional. The first line stops after four values, and the
  // second gives 7 as its extra.
  EXPECT_EQ(file.frames[0].placements[1].extra, 7);
  ASSERT_EQ(file.groups.size(), 1u);
  // The empty second anim block still counts as an animation, so the writer must give it a frame
  // count of 0 instead of dropping it.
  EXPECT_EQ(file.groups[0].anims.size(), 2u);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(pf::formats::EncodeSpriteTool(file, bytes, error));
  pf::formats::SpriteToolFile decoded;
  ASSERT_TRUE(pf::formats::DecodeSpriteToolBytes(bytes.data(), bytes.size(), decoded, error)) << error;
  EXPECT_EQ(decoded, file);

  // Pairs of source text and expected message part. 40000 does not fit in the 15 bits beside the
  // separate-images flag, and a module line with four values lacks its fifth.
  const char* bad[][2] = {
      {"frame 0 0 0 1 1\n", "`atlas` or `separate` comes first"},
      {"atlas {\n}\nseparate 2\n", "line 3: the modules are given once"},
      {"atlas {\n  module 0 0 0 1\n}\n", "line 2: module needs value 5"},
      {"separate 40000\n", "line 1: '40000' is not a whole number"},
      {"atlas {\n}\ngroup 10 1 {\n  aframe 0 0 0 0 1 1\n}\n", "line 4: a group holds"},
  };
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(pf::formats::ParseSpriteToolText(text, file, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
