// The level compiler: what a level source says must be what the game reads back from the
// level file, and a mistake in a source must be reported at its line.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "formats/LevelFile.h"
#include "geometry/PolygonPhysics.h"
#include "tools/levelc/LevelCompiler.h"

namespace {

// Ramp has clip number 5 though it is listed third, so a mix-up of clip number and list position
// shows. Both folders have a clip 0 named box, which only the folder tells apart.
const char* kCatalogue = R"(
# two folders
folder 1 theme100 ClipArt/theme100
clip 0 box
clip 1 plank
clip 5 ramp
folder 2 theme200 ClipArt/theme200
clip 0 box
)";

// A plain rectangle with its corners counter-clockwise from (0, 0), y up. The order matters: a
// clockwise outline is refused.
pf::levelc::ArtShape rect(int w, int h) {
  pf::levelc::ArtShape s;
  s.width = w;
  s.height = h;
  s.outline = {{0, 0},
               {static_cast<double>(w), 0},
               {static_cast<double>(w), static_cast<double>(h)},
               {0, static_cast<double>(h)}};
  return s;
}

// Compiles level texts against a small catalogue, with outlines taken from a map instead of files.
// A test can replace an entry of shapes before it compiles, and loads counts how often each
// outline was asked for in the latest compile.
class Compile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(pf::levelc::ParseCatalogue(kCatalogue, "clips.txt", catalogue, error)) << error;
    shapes["ClipArt/theme100/box.outline"] = rect(96, 64);
    shapes["ClipArt/theme100/plank.outline"] = rect(240, 48);
    shapes["ClipArt/theme100/ramp.outline"] = rect(256, 28);
    shapes["ClipArt/theme200/box.outline"] = rect(50, 50);
  }

  pf::levelc::CompileResult compile(const std::string& text) {
    // Cleared on every call, so the counts belong to one compile even when a test runs several.
    loads.clear();
    return pf::levelc::CompileLevel(
        text, catalogue,
        [this](const pf::levelc::CatalogueClip& c, pf::levelc::ArtShape& s, std::string& error) {
          // Counted before the lookup, so requests for an unknown outline count too.
          ++loads[c.outline];
          auto it = shapes.find(c.outline);
          if (it == shapes.end()) {
            error = "cannot read the outline " + c.outline;
            return false;
          }
          s = it->second;
          return true;
        });
  }

  // The level as the game decodes it from the written bytes.
  pf::formats::LevelSource decoded(const pf::levelc::CompileResult& result) {
    // The checks in here are EXPECT, not ASSERT: a fatal assertion returns without a value and so
    // can't be used in a function that returns one.
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(pf::formats::EncodeLevel(result.level, bytes, error)) << error;
    pf::formats::LevelSource level;
    EXPECT_TRUE(pf::formats::DecodeLevelFile(bytes.data(), bytes.size(), level, error)) << error;
    return level;
  }

  // Gives the first real error as "line: message" and skips warnings. Without an error the result
  // is empty, so a search for words in it fails as it should.
  std::string firstError(const pf::levelc::CompileResult& r) {
    for (const auto& d : r.diagnostics) {
      if (!d.warning) return std::to_string(d.line) + ": " + d.message;
    }
    return "";
  }

  pf::levelc::Catalogue catalogue;
  std::map<std::string, pf::levelc::ArtShape> shapes;
  std::map<std::string, int> loads;
};

// Where the middle of element i's picture lies on the board, computed the way the game
// places its body: position (x + 320, y), turned by the game's body angle about it.
void pictureMiddle(const pf::formats::LevelSource& l, size_t i, int w, int h, double& mx, double& my) {
  const double angle = pf::bodyAngleForRotation(l.elements[i].rotation);
  // Scales are percentages, and hx, hy are half the scaled picture. For the 96 x 64 box at scale
  // 1.5,0.5 that is 72 and 16. For the unturned box at 500,700 a stored position of (132, 668)
  // gives back 132 + 320 + 48 = 500 and 668 + 32 = 700.
  const double hx = w * l.elements[i].scaleX / 100.0 * 0.5, hy = h * l.elements[i].scaleY / 100.0 * 0.5;
  mx = l.elements[i].x + 320.0 + hx * std::cos(angle) - hy * std::sin(angle);
  my = l.elements[i].y + hx * std::sin(angle) + hy * std::cos(angle);
}

TEST_F(Compile, ElementsLandWhereTheSourcePutsThemWithTheirKindsCodes) {
  // One line for each way to place an element: plain, turned, turned and scaled unevenly, by its
  // corner, and with its codes written out. Box is used three times, which the clip table checks
  // at the end rely on.
  const auto r = compile(R"(art theme100
platform ramp  at=320,200 rot=15
target   box   at=150,500 rot=-30 scale=1.5,0.5
neutral  box   at=500,700
risky    plank corner=10,20
bolted   plank at=320,800
element  box   at=320,400 type=0 colour=5 property=7
cut from=100,700 to=540,260
)");
  ASSERT_TRUE(r.ok()) << r.Format("l.txt");
  const pf::formats::LevelSource l = decoded(r);
  // Fatal, because the loop below indexes six elements.
  ASSERT_EQ(static_cast<int>(l.elements.size()), 6);

  // Expected values in source order. Neutral and bolted share type 1 and colour 3 and differ only
  // in property, 0 against 4; the last row's codes are the ones its source line spells out.
  struct Case {
    double x, y;
    int w, h;
    int type, colour, property, rotation, sx, sy;
  } cases[] = {
      {320, 200, 256, 28, 0, 0, 0, 15, 100, 100}, {150, 500, 96, 64, 1, 1, 0, -30, 150, 50},
      {500, 700, 96, 64, 1, 3, 0, 0, 100, 100},   {0, 0, 240, 48, 1, 2, 0, 0, 100, 100},
      {320, 800, 240, 48, 1, 3, 4, 0, 100, 100},  {320, 400, 96, 64, 0, 5, 7, 0, 100, 100},
  };
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(l.elements[i].type, c.type);
    EXPECT_EQ(l.elements[i].colour, c.colour);
    EXPECT_EQ(l.elements[i].property, c.property);
    EXPECT_EQ(l.elements[i].rotation, c.rotation);
    EXPECT_EQ(l.elements[i].scaleX, c.sx);
    EXPECT_EQ(l.elements[i].scaleY, c.sy);
    // Its x and y in the table are placeholders, since the source gives no middle for it.
    if (i == 3) continue;  // given by its corner
    double mx = 0, my = 0;
    pictureMiddle(l, i, c.w, c.h, mx, my);
    // A position rounded to a whole point is off by at most half a point on each axis, which this
    // tolerance admits.
    EXPECT_NEAR(mx, c.x, 0.75);
    EXPECT_NEAR(my, c.y, 0.75);
  }
  // corner= is the stored position itself, x from the board's middle.
  EXPECT_EQ(l.elements[3].x, 10 - 320);
  EXPECT_EQ(l.elements[3].y, 20);

  // One clip table entry per distinct art, in order of first use; elements index it.
  ASSERT_EQ(static_cast<int>(l.clips.size()), 3);
  // Ramp is used first, so entry 0 holds clip number 5; box follows with clip 0 and plank with
  // clip 1. An element's clipIndex is the place in this table, not the catalogue's clip number.
  EXPECT_EQ(l.clips[0].folder, 1);
  EXPECT_EQ(l.clips[0].clip, 5);
  EXPECT_EQ(l.clips[1].clip, 0);
  EXPECT_EQ(l.clips[2].clip, 1);
  EXPECT_EQ(l.elements[0].clipIndex, 0);
  EXPECT_EQ(l.elements[1].clipIndex, 1);
  EXPECT_EQ(l.elements[3].clipIndex, 2);
  EXPECT_EQ(l.elements[5].clipIndex, 1);
  EXPECT_EQ(loads["ClipArt/theme100/box.outline"], 1) << "each outline is read once";
}

TEST_F(Compile, HintCutsAreStoredInTheReplaysCoordinatesAndStepNumbers) {
  const auto r = compile(R"(art theme100
target box at=320,300
cut from=100,700 to=540,260
cut from=200,600 to=300,100 together
cut from=10,10 to=630,950
)");
  ASSERT_TRUE(r.ok()) << r.Format("l.txt");
  const pf::formats::LevelSource l = decoded(r);
  // A cut made together with another is still stored as a cut of its own, so three lines give
  // three entries.
  ASSERT_EQ(l.hintCuts.size(), 3u);
  // x from the window's middle, y from its middle (the replay adds 320 and 480 back).
  EXPECT_EQ(l.hintCuts[0].startX, -220);
  // Worked through for the first cut: 100 - 320 = -220 and 700 - 480 = 220 at its start, 540 - 320
  // = 220 and 260 - 480 = -220 at its end.
  EXPECT_EQ(l.hintCuts[0].startY, 220);
  EXPECT_EQ(l.hintCuts[0].endX, 220);
  EXPECT_EQ(l.hintCuts[0].endY, -220);
  // The replay's step counts the cuts made, so a cut's number is the count before it,
  // and a cut made together with the one before shares its number.
  EXPECT_EQ(l.hintCuts[0].cutNumber, 0);
  EXPECT_EQ(l.hintCuts[1].cutNumber, 0);
  // Two cuts come before this one, so its number is 2 and the number 1 is never used.
  EXPECT_EQ(l.hintCuts[2].cutNumber, 2);
}

TEST_F(Compile, WrongIdeasAreCheckedButLeaveTheLevelFileAsItWas) {
  // The wrong lines are appended after the last line of this board, so the two sources differ in
  // nothing else.
  const std::string board = "art theme100\ntarget box at=320,300\ncut from=100,700 to=540,260\n";
  const auto plain = compile(board);
  const auto withIdeas = compile(board + "wrong from=200,320 to=440,280\nwrong from=300,500 to=340,100\n");
  ASSERT_TRUE(plain.ok()) << plain.Format("l.txt");
  ASSERT_TRUE(withIdeas.ok()) << withIdeas.Format("l.txt");
  std::vector<uint8_t> a, b;
  std::string error;
  ASSERT_TRUE(pf::formats::EncodeLevel(plain.level, a, error)) << error;
  ASSERT_TRUE(pf::formats::EncodeLevel(withIdeas.level, b, error)) << error;
  // Comparing the encoded bytes covers the whole file, including parts the test does not look at
  // one by one.
  EXPECT_EQ(a, b);
  // Only the cut line counts as a hint; the two wrong ideas add none.
  EXPECT_EQ(decoded(withIdeas).hintCuts.size(), 1u);
}

TEST_F(Compile, MistakesAreReportedAtTheirLineAndNothingIsWritten) {
  struct Case {
    const char* body;  // follows "art theme100\ntarget box at=100,300\n" (lines 1-2)
    int line;
    const char* words;
  } cases[] = {
      {"crate box at=1,1\n", 3, "unknown statement 'crate'"},
      {"target boxx at=320,600\n", 3, "no art 'boxx' in folder theme100"},
      {"target box\n", 3, "at=X,Y"},
      {"target box at=320,600 corner=1,1\n", 3, "not both"},
      {"target box at=320\n", 3, "at= needs X,Y"},
      {"target box at=320,600 scale=0\n", 3, "scale= must lie between"},
      {"target box at=320,600 rot=12.5\n", 3, "whole degrees"},
      {"target box at=320,600 colour=red\n", 3, "colour= needs a whole number"},
      {"target box at=320,600 size=2\n", 3, "unknown setting 'size='"},
      {"element box at=320,600 type=1\n", 3, "needs type=, colour= and property="},
      {"target box at=900,600\n", 3, "off the board"},
      {"target theme300/box at=320,600\n", 3, "no art folder named 'theme300'"},
      {"\n\ntarget box at=130,320\n", 2, "overlap by"},
      {"cut from=300,700 to=300,100\n", 3, "same x"},
      {"cut from=0,700 to=300,100\n", 3, "on the board"},
      {"cut from=300,700 to=310,705\n", 3, "at least 30 points"},
      {"cut from=300,700\n", 3, "needs from=X1,Y1 and to=X2,Y2"},
      {"cut together from=1,700 to=300,100\n", 3, "'together' needs a cut before it"},
      {"wrong from=300,700 to=300,100\n", 3, "same x"},
      {"wrong from=300,700 to=700,100\n", 3, "on the board"},
      {"wrong from=300,700\n", 3, "a wrong idea needs from=X1,Y1 and to=X2,Y2"},
      {"wrong from=100,700 to=300,100 together\n", 3, "unexpected 'together'"},
      {"art theme100\n", 3, "already given on line 1"},
      {"target box at=320,600 {\n}\n", 3, "takes no block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The closing cut goes through the middle of the box at 100,300. Without it each case would
    // also lack a hint.
    const auto r = compile(std::string("art theme100\ntarget box at=100,300\n") + c.body +
                           "cut from=50,400 to=150,200\n");
    ASSERT_FALSE(r.ok());
    const std::string error = firstError(r);
    // The text before the first colon is the line number that firstError puts there.
    EXPECT_EQ(error.substr(0, error.find(':')), std::to_string(c.line)) << error;
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
    // A failed compile hands back an empty level, so no half-built one can be written.
    EXPECT_TRUE(r.level.elements.empty() && r.level.clips.empty());
    // Format must start a message with path, line number and colon, under whatever path the caller
    // passes.
    EXPECT_NE(r.Format("assets/levels/level07.txt")
                  .find("assets/levels/level07.txt:" + std::to_string(c.line) + ": "),
              std::string::npos);
  }
}

TEST_F(Compile, ALevelNeedsAnArtFolderATargetAndAHint) {
  // This source and the next two each leave out one thing, in turn the art line, the target and
  // the cut, and keep the rest valid.
  EXPECT_NE(firstError(compile("target box at=320,300\ncut from=1,1 to=300,300\n"))
                .find("give the art folder first"),
            std::string::npos);
  EXPECT_NE(firstError(compile("art theme100\nneutral box at=320,300\ncut from=1,1 to=300,300\n"))
                .find("no target box"),
            std::string::npos);
  EXPECT_NE(firstError(compile("art theme100\ntarget box at=320,300\n")).find("no hint cuts"),
            std::string::npos);
  // Art from another folder, by its qualified name.
  const auto r = compile("art theme100\ntarget theme200/box at=320,300\ncut from=1,1 to=300,300\n");
  ASSERT_TRUE(r.ok()) << r.Format("l.txt");
  // Box is clip 0 in both folders, so the folder number is what shows that theme200 was used
  // although theme100 is the level's own folder.
  EXPECT_EQ(r.level.clips[0].folder, 2);
}

TEST_F(Compile, PiecesMayTouchButNotSinkIntoEachOther) {
  // The box's bottom lies on the ramp's top (y 214): touching is how things rest.
  EXPECT_TRUE(
      compile("art theme100\nplatform ramp at=320,200\ntarget box at=320,246\ncut from=1,1 to=300,300\n")
          .ok());
  // Sunk 6 points in.
  const auto sunk =
      compile("art theme100\nplatform ramp at=320,200\ntarget box at=320,240\ncut from=1,1 to=300,300\n");
  // The ramp is 28 high around y 200, so its top is at 214. The box is 64 high around 240, so its
  // bottom is at 208, which is 6 points lower. At 246 above, the bottom is exactly 214.
  EXPECT_NE(firstError(sunk).find("overlap by 6 points"), std::string::npos) << firstError(sunk);
  // Two platforms may overlap, and a trigger is a sensor that anything may cross.
  EXPECT_TRUE(compile("art theme100\nplatform ramp at=320,200\nplatform ramp at=330,205\n"
                      "trigger box at=320,246\ntarget box at=320,250\ncut from=1,1 to=300,300\n")
                  .ok());
}

TEST_F(Compile, AnOutlineTheGameCannotUseIsRefused) {
  // The point (50, 20) dents the right side inwards, so the outline turns clockwise there.
  // Replacing the fixture's box shape sends it through the normal loading path, which shows that a
  // compile refuses it too.
  pf::levelc::ArtShape concave = rect(100, 100);
  concave.outline = {{0, 0}, {100, 0}, {50, 20}, {100, 100}, {0, 100}};
  shapes["ClipArt/theme100/box.outline"] = concave;
  EXPECT_NE(firstError(compile("art theme100\ntarget box at=320,300\ncut from=1,1 to=300,300\n"))
                .find("not convex"),
            std::string::npos);
}

TEST(ClipOutline, AFanOverTheConvexOutline) {
  // A 64 x 32 picture with its four corners cut off, listed counter-clockwise, which gives eight
  // vertices.
  pf::levelc::ArtShape s;
  s.width = 64;
  s.height = 32;
  s.outline = {{0, 4}, {4, 0}, {60, 0}, {64, 4}, {64, 28}, {60, 32}, {4, 32}, {0, 28}};
  pf::formats::ClipOutlineSource out;
  std::string error;
  ASSERT_TRUE(pf::levelc::ClipOutlineFromShape(s, out, error)) << error;
  EXPECT_EQ(out.width, 64);
  EXPECT_EQ(out.height, 32);
  ASSERT_EQ(out.vertices.size(), 8u);
  // The third point of the outline is still third, so the vertices keep their order.
  EXPECT_EQ(out.vertices[2].x, 60);
  // n - 2 triangles covering the polygon: their areas add up to its area.
  ASSERT_EQ(out.indices.size(), 18u);
  double sum = 0;
  // Each three indices form a triangle, and twice is its signed area doubled. A positive value
  // means counter-clockwise; the sum would miss the expected area if the fan left a gap or covered
  // a part twice.
  for (size_t t = 0; t < out.indices.size(); t += 3) {
    const auto& a = out.vertices[out.indices[t]];
    const auto& b = out.vertices[out.indices[t + 1]];
    const auto& c = out.vertices[out.indices[t + 2]];
    const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    EXPECT_GT(twice, 0) << "counter-clockwise triangle " << t / 3;
    sum += twice / 2;
  }
  EXPECT_DOUBLE_EQ(sum, 2016.0);  // 64 x 32 = 2048, less four cut corners of 8 each

  // The outlines are tried on the same 64 x 32 picture, so x 70 lies outside it. The second is a
  // proper triangle listed clockwise.
  const struct {
    std::vector<pf::levelc::ArtPoint> outline;
    const char* words;
  } bad[] = {
      {{{0, 0}, {10, 0}}, "3 to 45"},
      {{{0, 0}, {0, 10}, {10, 0}}, "not convex and counter-clockwise"},
      {{{0, 0}, {70, 0}, {0, 10}}, "inside the picture"},
      {{{0, 0}, {10.5, 0}, {0, 10}}, "whole pixel"},
  };
  for (const auto& b : bad) {
    // Only the outline changes; width and height stay as set at the top of the test.
    s.outline = b.outline;
    EXPECT_FALSE(pf::levelc::ClipOutlineFromShape(s, out, error));
    EXPECT_NE(error.find(b.words), std::string::npos) << error;
  }
}

TEST(Catalogue, MistakesNameTheLine) {
  // The file name in each message is the one passed to ParseCatalogue, and the line is that of the
  // second mention where something is listed twice.
  const struct {
    const char* text;
    const char* words;
  } cases[] = {
      {"clip 0 box\n", "clips.txt:1: a clip needs a folder line above it"},
      {"folder 1 a dir\nclip 0 box\nclip 0 crate\n", "clips.txt:3: clip 0 is listed twice"},
      {"folder 1 a dir\nclip 0 box\nclip 1 box\n", "clips.txt:3: art 'box' is listed twice"},
      {"folder 1 a dir\nfolder 1 b dir\n", "clips.txt:2: folder 1 is listed twice"},
      {"folder 1 a dir\nclip x box\n", "clips.txt:2: expected 'clip <number> <art name>'"},
      {"folder one a dir\n", "clips.txt:1: expected 'folder"},
      {"shelf 1\n", "clips.txt:1: unknown statement 'shelf'"},
  };
  for (const auto& c : cases) {
    // A fresh catalogue for each case, so that entries read in an earlier one can't cause a
    // "listed twice" here.
    pf::levelc::Catalogue catalogue;
    std::string error;
    EXPECT_FALSE(pf::levelc::ParseCatalogue(c.text, "clips.txt", catalogue, error)) << c.text;
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
  }
}

}  // namespace
