#pragma once

// Renders scenes offscreen (SDL's offscreen driver, Mesa llvmpipe) through the real desktop host
// and director, and reads the framebuffer back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/GLState.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/Skips.h"

namespace pf::test {

struct Rgb {
  int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 960;

  static void SetUpTestSuite() {
    eng::HostOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    s_host = new eng::DesktopHost(options);
    s_open = s_host->openWindow("render test");
  }
  static void TearDownTestSuite() {
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->removeAllTextures();
    delete s_host;
    s_host = nullptr;
  }
  void SetUp() override {
    PF_REQUIRE(s_open, "no offscreen GL ES 2.0 context (SDL_VIDEODRIVER=offscreen with Mesa)");
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setFrameSize(kWidth, kHeight);
  }
  void TearDown() override {
    eng::Director::getInstance()->reset();
    eng::TextureCache::getInstance()->removeUnusedTextures();
  }

  // Runs the scene for `frames` fixed frames and returns the last one, rows top to bottom.
  const std::vector<uint8_t>& render(eng::Scene* scene, int frames = 1) {
    if (scene) eng::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < frames; ++i) s_host->drawFrame(true, true);
    pixels_ = eng::gl::readPixels(0, 0, kWidth, kHeight);
    return pixels_;
  }
  // Further frames of what is running.
  const std::vector<uint8_t>& renderMore(int frames) { return render(nullptr, frames); }

  // Pixel at design point (x, y) (y up); the window shows the design area 1:1.
  Rgb at(float x, float y) const {
    int px = static_cast<int>(std::floor(x)), py = kHeight - 1 - static_cast<int>(std::floor(y));
    if (px < 0 || px >= kWidth || py < 0 || py >= kHeight || pixels_.empty()) return {-1, -1, -1};
    const uint8_t* p = &pixels_[(static_cast<size_t>(py) * kWidth + px) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  // Counts pixels in the design rectangle for which pred(colour) holds.
  template <class Pred>
  int count(float x0, float y0, float x1, float y1, Pred pred) const {
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) n += pred(at(x + 0.5f, y + 0.5f));
    return n;
  }
  void savePng(const std::string& path) const { eng::Image::savePng(path, kWidth, kHeight, pixels_.data()); }

  static inline eng::DesktopHost* s_host = nullptr;
  static inline bool s_open = false;
  std::vector<uint8_t> pixels_;
};

#define EXPECT_RGB_NEAR(actual, expected, tol) \
  EXPECT_TRUE(near((actual), (expected), (tol))) << "got " << (actual) << ", want " << (expected)

}  // namespace pf::test
