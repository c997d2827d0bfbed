#pragma once

// Builds small level data folders for the end-to-end tests, the simulator tests and
// the benchmarks: level files and clip outlines written with the format writers, clip
// pictures drawn here. Header-only, so that the benchmark uses it without GoogleTest.
//
// Coordinates: an element's x is relative to the window centre (320 on the 640 × 960
// design), its y to the bottom of the visible area. A rectangle clip of w × h pixels at
// scale 1 is w × h points.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/textures/Image.h"
#include "formats/ClipOutline.h"
#include "formats/Codes.h"
#include "formats/LevelFile.h"

namespace pf::test {

// The element codes as the builder's calls take them.
inline constexpr int kPlatform = pf::code(pf::Colour::None);
inline constexpr int kTarget = pf::code(pf::Colour::Target);
inline constexpr int kRisky = pf::code(pf::Colour::Risky);
inline constexpr int kNeutral = pf::code(pf::Colour::Neutral);
inline constexpr int kSolid = pf::code(pf::Colour::Solid);
inline constexpr int kTrigger = pf::code(pf::Colour::Trigger);
inline constexpr int kObstacle = pf::code(pf::ElementType::Obstacle);
inline constexpr int kElement = pf::code(pf::ElementType::Loose);

struct Clip {
  int w = 0;
  int h = 0;
  std::vector<pf::formats::ClipPoint> outline;  // picture pixels, counter-clockwise
  uint8_t r = 200, g = 150, b = 90;
};

class LevelBuilder {
 public:
  // A rectangle clip; returns its clip index.
  int rectClip(int w, int h, uint8_t r = 200, uint8_t g = 150, uint8_t b = 90) {
    Clip c;
    c.w = w;
    c.h = h;
    c.outline = {{0, 0},
                 {static_cast<int16_t>(w), 0},
                 {static_cast<int16_t>(w), static_cast<int16_t>(h)},
                 {0, static_cast<int16_t>(h)}};
    c.r = r;
    c.g = g;
    c.b = b;
    return addClip(c);
  }
  int addClip(const Clip& c) {
    clips.push_back(c);
    return static_cast<int>(clips.size()) - 1;
  }

  LevelBuilder& element(int clip, int x, int y, int type, int colour, int property = 0, int rotation = 0,
                        int scaleX = 100, int scaleY = 100) {
    pf::formats::LevelElementEntry e;
    e.clipIndex = static_cast<int16_t>(clip);
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.rotation = static_cast<int16_t>(rotation);
    e.scaleX = static_cast<int16_t>(scaleX);
    e.scaleY = static_cast<int16_t>(scaleY);
    e.type = static_cast<int16_t>(type);
    e.property = static_cast<int16_t>(property);
    e.colour = static_cast<int16_t>(colour);
    elements.push_back(e);
    return *this;
  }
  LevelBuilder& box(int clip, int x, int y, int colour) { return element(clip, x, y, kElement, colour); }
  LevelBuilder& platform(int clip, int x, int y, int property = 0, int colour = kPlatform) {
    return element(clip, x, y, kObstacle, colour, property);
  }
  // In hint-cut coordinates: x from the window centre, y from the window centre.
  LevelBuilder& hint(int number, int x1, int y1, int x2, int y2) {
    hints.push_back({static_cast<int16_t>(number), static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                     static_cast<int16_t>(x2), static_cast<int16_t>(y2)});
    return *this;
  }

  // Writes Test_Levels/Level<n>/ZVLevel and the clips (folder 1) under `dataRoot`.
  bool write(const std::filesystem::path& dataRoot, int level, std::string* error = nullptr) const {
    const std::filesystem::path root = dataRoot / "Test_Levels";
    pf::formats::LevelSource source;
    for (size_t i = 0; i < clips.size(); ++i) {
      source.clips.push_back({1, static_cast<int16_t>(i)});
      const Clip& c = clips[i];
      const std::filesystem::path folder = root / "ClipFolder1";
      std::filesystem::create_directories(folder);
      pf::formats::ClipOutlineSource outline;
      outline.width = static_cast<int16_t>(c.w);
      outline.height = static_cast<int16_t>(c.h);
      outline.vertices = c.outline;
      for (size_t k = 1; k + 1 < c.outline.size(); ++k) {
        outline.indices.push_back(0);
        outline.indices.push_back(static_cast<int16_t>(k));
        outline.indices.push_back(static_cast<int16_t>(k + 1));
      }
      if (!pf::formats::WriteClipOutlineFile((folder / ("ZVClip" + std::to_string(i))).string(), {outline},
                                             error)) {
        return false;
      }
      std::vector<uint8_t> pixels(static_cast<size_t>(c.w) * c.h * 4);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          uint8_t* p = &pixels[(static_cast<size_t>(y) * c.w + x) * 4];
          // A plank grain, so that a screenshot shows which part of the picture a piece holds.
          const int shade = ((x / 8 + y / 8) % 2) * 24;
          p[0] = static_cast<uint8_t>(c.r > shade ? c.r - shade : 0);
          p[1] = static_cast<uint8_t>(c.g > shade ? c.g - shade : 0);
          p[2] = static_cast<uint8_t>(c.b > shade ? c.b - shade : 0);
          p[3] = 255;
        }
      }
      if (!eng::Image::savePng((folder / ("Clip" + std::to_string(i) + ".png")).string(), c.w, c.h,
                               pixels.data())) {
        if (error) *error = "cannot write clip picture";
        return false;
      }
    }
    source.elements = elements;
    source.hintCuts = hints;
    const std::filesystem::path levelFile = root / ("Level" + std::to_string(level)) / "ZVLevel";
    std::filesystem::create_directories(levelFile.parent_path());
    return pf::formats::WriteLevelFile(levelFile.string(), source, error);
  }

  std::vector<Clip> clips;
  std::vector<pf::formats::LevelElementEntry> elements;
  std::vector<pf::formats::LevelHintCutEntry> hints;
};

}  // namespace pf::test
