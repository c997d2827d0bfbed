// Checks the generated data folder: every sound of the sound table and every
// picture the game names exists; sounds are clean; clip outlines are usable.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/Mp3Decode.h"
#include "tools/soundgen/Loudness.h"
#include "tools/artgen/Outline.h"
#include "tools/artgen/Raster.h"

namespace {

namespace fs = std::filesystem;

// Checks the finished data folder by loading the real files and measuring them: sounds become
// float samples, pictures become alpha masks, and outline files become polygons. Every data path
// starts from this function, which takes PF_DATA_DIR or else build/data relative to the working
// directory. Sounds come from a table of limits, pictures from a fixed list or the art manifest,
// and clips from a walk through the theme folders. The tests only read and share no state, so they
// can run in any order.
fs::path DataDir() {
  const char* dir = std::getenv("PF_DATA_DIR");
  return dir ? fs::path(dir) : fs::path("build/data");
}

// One sound with its allowed length in seconds, both limits inclusive; loops switches on the seam
// check as well.
struct SoundCase {
  const char* path;
  double minSeconds, maxSeconds;
  bool loops;
};

// The folder is not scanned, so a new sound is checked only once it has a row here.
const SoundCase kSounds[] = {
    {"sounds/SFX/ButtonClick.mp3", 0.03, 0.4, false}, {"sounds/SFX/LevelCompleted.mp3", 1.0, 5.0, false},
    {"sounds/SFX/LevelLose.mp3", 1.0, 5.0, false},    {"sounds/SFX/Slice.mp3", 0.1, 1.5, false},
    {"sounds/SFX/Star1.mp3", 0.3, 3.0, false},        {"sounds/SFX/Star2.mp3", 0.3, 3.0, false},
    {"sounds/SFX/Star3.mp3", 0.3, 3.0, false},        {"sounds/SFX/BoxCut.mp3", 0.05, 1.5, false},
    {"sounds/SFX/DoorSlide.mp3", 0.3, 3.0, false},    {"sounds/BG_Music/MenuBG.mp3", 30, 60, true},
    {"sounds/BG_Music/GameBG1.mp3", 30, 60, true},    {"sounds/BG_Music/GameBG2.mp3", 30, 60, true},
    {"sounds/BG_Music/GameBG3.mp3", 30, 60, true},
};

TEST(ShippedSounds, CleanLevelsLengthsAndSeamlessLoops) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.path);
    contenttest::Decoded d = contenttest::DecodeMp3((DataDir() / c.path).string());
    ASSERT_TRUE(d.ok) << d.error;
    // The seam check below reads channels 0 and 1 by index, so any other channel count has to stop
    // the test here.
    ASSERT_EQ(d.channels, 2);
    const double seconds = static_cast<double>(d.frames()) / d.rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    double peak = 0.0, sum = 0.0;
    for (float s : d.samples) {
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
      sum += s;
    }
    // As a level, 0.97 is about -0.3 dBFS and the lower limit of 0.3 about -10.5 dBFS.
    EXPECT_LT(peak, 0.97) << "too close to clipping";
    EXPECT_GT(peak, 0.3) << "too quiet";
    // The mean over both channels together; a waveform centred on zero averages out to almost
    // nothing.
    EXPECT_LT(std::fabs(sum / d.samples.size()), 0.002) << "DC offset";
    if (!c.loops) continue;
    const size_t n = d.frames();
    for (int ch = 0; ch < 2; ++ch) {
      double around = 0.0;
      // Finds the largest step between neighbouring samples within the first and the last 400
      // frames, as a measure of how fast the music moves near the seam. The track needs at least
      // 400 frames for these indexes to be valid.
      for (size_t i = 1; i < 400; ++i) {
        around = std::max(around, static_cast<double>(std::fabs(d.at(i, ch) - d.at(i - 1, ch))));
        around = std::max(around, static_cast<double>(std::fabs(d.at(n - i, ch) - d.at(n - i - 1, ch))));
      }
      // When the track repeats, frame 0 follows frame n - 1, so that jump has to look like an
      // ordinary step. With steps of up to 0.02 nearby, a jump of 0.0301 still passes. The small
      // constant keeps a nearly silent seam from failing on coding noise.
      EXPECT_LE(std::fabs(d.at(0, ch) - d.at(n - 1, ch)), 1.5 * around + 1e-4) << "click at the loop seam";
    }
  }
}

// The menu and zone tracks replace each other as the player moves on; none may
// jump out louder or drop away quieter than the others.
TEST(ShippedSounds, MusicTracksPlayAtTheSameLoudness) {
  // Both start far outside any real loudness, so the first track sets them both.
  double lo = 1e9, hi = -1e9;
  for (const char* name : {"MenuBG", "GameBG1", "GameBG2", "GameBG3"}) {
    const std::string path = (DataDir() / "sounds/BG_Music" / (std::string(name) + ".mp3")).string();
    contenttest::Decoded d = contenttest::DecodeMp3(path);
    ASSERT_TRUE(d.ok) << d.error;
    const double lufs = pf::soundgen::IntegratedLoudnessInterleaved(d.samples, static_cast<int>(d.rate));
    std::printf("%s: %.2f LUFS\n", name, lufs);
    lo = std::min(lo, lufs);
    hi = std::max(hi, lufs);
  }
  // Only the spread counts, not the level itself: tracks at -16.0 and -16.9 pass, while -15.5 and
  // -16.6 fail.
  EXPECT_LE(hi - lo, 1.0);
}

// A picture has to load, not merely be present. The check does not stop at a failure, so one run
// reports all the bad names.
TEST(ShippedPictures, EveryNamedPictureExists) {
  for (const char* name : {"Border/BirthdayBorder.png",
                           "Border/FriendshipBorder.png",
                           "Border/LoveBorder.png",
                           "Border/RiskyBorder.png",
                           "Border/NeutralBorder.png",
                           "Border/strip5.png",
                           "Border/POINT.png",
                           "Border/Strip.png",
                           "Border/PowerPoint.png",
                           "Border/PowerStrip.png",
                           "Border/arrow.png",
                           "Border/PowerUpglow.png",
                           "streak.png",
                           "stars.png",
                           "rope.png",
                           "icon_coin.png",
                           "coinImage.png",
                           "ClipArt/backgrounds/BG_theme100.png",
                           "ClipArt/backgrounds/BG_theme200.png",
                           "ClipArt/backgrounds/BG_theme300.png"}) {
    std::string error;
    pf::artgen::Surface s = pf::artgen::LoadPng((DataDir() / name).string(), &error);
    EXPECT_TRUE(s) << name << ": " << error;
  }
}

// A round button's rim and its shadow lie inside its picture: a frame shows the picture
// whole, so a rim that runs off the canvas is drawn cut flat.
TEST(ShippedPictures, EveryRoundButtonLeavesItsEdgesClear) {
  // The manifest is found from the path of this source file, not from the data folder, so the test
  // needs the source tree when it runs.
  std::ifstream manifest(fs::path(__FILE__).parent_path() / "../../assets/art/manifest.txt");
  ASSERT_TRUE(manifest);
  std::string line;
  int buttons = 0;
  while (std::getline(manifest, line)) {
    std::istringstream words(line);
    std::string picture, source;
    // The first word of a line is the picture's path and the second its source drawing. Lines with
    // fewer than two words, or with another source, are skipped.
    if (!(words >> picture >> source) || source != "ui_button.svg") continue;
    SCOPED_TRACE(picture);
    ++buttons;
    std::string error;
    pf::artgen::Surface png = pf::artgen::LoadPng((DataDir() / picture).string(), &error);
    ASSERT_TRUE(png) << error;
    const pf::artgen::AlphaMask m = pf::artgen::MaskOf(png.get());
    int onEdge = 0;
    // Values up to 24 are let through, so a faint trace at the border does not count. A corner
    // pixel is counted twice, which does not matter because the total must be zero.
    for (int x = 0; x < m.width; ++x) onEdge += (m.at(x, 0) > 24) + (m.at(x, m.height - 1) > 24);
    for (int row = 0; row < m.height; ++row) onEdge += (m.at(0, row) > 24) + (m.at(m.width - 1, row) > 24);
    EXPECT_EQ(onEdge, 0) << "pixels of the button on the picture's edge";
  }
  // Without this the test would pass unnoticed if no manifest line matched the source name any
  // more.
  EXPECT_GT(buttons, 0);
}

TEST(ShippedClipArt, EveryClipPictureHasAUsableOutline) {
  const fs::path dir = DataDir() / "ClipArt";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int clips = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    // Pictures lying directly in a folder named backgrounds are not clips and need no outline.
    if (e.path().extension() != ".png" || e.path().parent_path().filename() == "backgrounds") continue;
    SCOPED_TRACE(e.path().string());
    ++clips;
    fs::path outlinePath = e.path();
    outlinePath.replace_extension(".outline");
    std::ifstream in(outlinePath);
    ASSERT_TRUE(in) << "no outline";
    std::stringstream text;
    text << in.rdbuf();
    int w = 0, h = 0;
    std::vector<pf::artgen::Point> poly;
    std::string error;
    ASSERT_TRUE(pf::artgen::ParseOutline(text.str(), &w, &h, &poly, &error)) << error;
    pf::artgen::Surface png = pf::artgen::LoadPng(e.path().string(), &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(w, cairo_image_surface_get_width(png.get()));
    EXPECT_EQ(h, cairo_image_surface_get_height(png.get()));
    EXPECT_GE(poly.size(), 3u);
    EXPECT_LE(poly.size(), 45u);
    // The side test below relies on this order: only with counter-clockwise corners is the inside
    // to the left of each edge.
    EXPECT_TRUE(pf::artgen::IsConvexCounterClockwise(poly));
    for (const pf::artgen::Point& p : poly) {
      // The far limits w and h are allowed because outline points lie on pixel edges, not on pixel
      // indexes.
      EXPECT_TRUE(p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) << p.x << "," << p.y;
    }
    // No visible pixel is cut away by the outline (the game draws only inside it).
    pf::artgen::AlphaMask m = pf::artgen::MaskOf(png.get());
    int outside = 0;
    for (int row = 0; row < m.height; ++row) {
      for (int x = 0; x < m.width; ++x) {
        if (m.at(x, row) < 128) continue;
        // Takes the pixel's centre and turns it upside down, as mask rows run downwards and
        // outline y runs upwards. In a picture 100 high, row 0 becomes y 99.5 and row 99 becomes
        // 0.5.
        const pf::artgen::Point q{x + 0.5, m.height - row - 0.5};
        for (size_t i = 0; i < poly.size(); ++i) {
          const pf::artgen::Point& a = poly[i];
          const pf::artgen::Point& b = poly[(i + 1) % poly.size()];
          // Signed distance in pixels from the line through a and b, negative on the outer side.
          // For the edge (0,0) to (10,0), the point (5,-1) gives 10 * -1 / 10 = -1.
          const double side =
              ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
          // Allows three quarters of a pixel for soft edges. One edge is enough to put the pixel
          // outside, and the break keeps it from being counted again.
          if (side < -0.75) {
            ++outside;
            break;
          }
        }
      }
    }
    EXPECT_EQ(outside, 0);
  }
  // Counts the clips of all themes together, so an empty or half-built folder cannot pass.
  EXPECT_GE(clips, 40);
}

// A level drawn in another theme keeps theme one's geometry and physics only while every
// clip there has theme one's size and (nearly) its outline.
TEST(ShippedClipArt, EveryThemeKeepsThemeOnesSizesAndOutlines) {
  const fs::path first = DataDir() / "ClipArt" / "theme100";
  ASSERT_TRUE(fs::is_directory(first)) << first;
  // Returns false for a file that cannot be opened as well as for one that does not parse; the
  // caller's asserts then name the path through the trace.
  auto read = [](const fs::path& path, int* w, int* h, std::vector<pf::artgen::Point>* poly) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return in && pf::artgen::ParseOutline(text.str(), w, h, poly, &error);
  };
  for (const char* theme : {"theme200", "theme300"}) {
    int compared = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(first)) {
      if (e.path().extension() != ".outline") continue;
      const fs::path other = DataDir() / "ClipArt" / theme / e.path().filename();
      SCOPED_TRACE(other.string());
      int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
      std::vector<pf::artgen::Point> p1, p2;
      ASSERT_TRUE(read(e.path(), &w1, &h1, &p1));
      ASSERT_TRUE(read(other, &w2, &h2, &p2)) << "missing or unreadable";
      EXPECT_EQ(w1, w2);
      EXPECT_EQ(h1, h2);
      // The sign of the area depends only on the direction of the corners, so it is dropped before
      // comparing.
      const double a1 = std::fabs(pf::artgen::SignedArea(p1));
      const double a2 = std::fabs(pf::artgen::SignedArea(p2));
      // Area is the measure of likeness here: against 10000 in theme one, 9700 to 10300 is
      // accepted.
      EXPECT_NEAR(a2, a1, a1 * 0.03);
      ++compared;
    }
    EXPECT_GT(compared, 0) << theme;
  }
}

}  // namespace
