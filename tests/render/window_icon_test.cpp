// The window icon read from a PNG file: a good file is taken, a missing one quietly skipped, a
// damaged or oversized one refused with a log line. The picture on a real X window is checked by
// xvfb_window_test.sh.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/host/WindowIcon.h"
#include "engine/textures/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Each test gets a hidden window on SDL's offscreen driver, so no display is needed, and a folder
// of its own for the files it makes.
class WindowIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the video subsystem starts, because the driver is chosen there.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("icon", 0, 0, 64, 96, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  // Also runs when SetUp stopped at an assertion, so the window may still be null.
  void TearDown() override {
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::string png(const std::string& name, int side) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 0x80);
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(eng::Image::savePng(path, side, side, pixels.data()));
    return path;
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (dir.path() / name).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  SDL_Window* window = nullptr;
  pf::test::TempDir dir{"pf_window_icon"};
};

TEST_F(WindowIcon, AGoodPngIsTakenAndAMissingFileIsSkippedQuietly) {
  pf::test::LogCapture log;
  EXPECT_TRUE(eng::setWindowIconFromPng(window, png("icon.png", 64)));
  EXPECT_FALSE(eng::setWindowIconFromPng(window, (dir.path() / "none.png").string()));
  EXPECT_FALSE(eng::setWindowIconFromPng(window, dir.path().string()));  // a folder
  // The picture is good here; the null window alone makes the call fail, and that too must log no
  // error.
  EXPECT_FALSE(eng::setWindowIconFromPng(nullptr, png("other.png", 16)));
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(WindowIcon, DamagedAndOversizedFilesAreRefusedWithALogLine) {
  const std::string good = png("good.png", 32);
  std::ifstream in(good, std::ios::binary);
  // The whole file in memory, so that a case below can write back just its first half.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"text", file("text.png", "not a picture")},
      {"truncated", file("truncated.png", bytes.substr(0, bytes.size() / 2))},
      {"too large", png("large.png", 1100)},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the count of one line belongs to this file alone. The 1100
    // pixel picture is a well-formed PNG and is refused for its size.
    pf::test::LogCapture log;
    EXPECT_FALSE(eng::setWindowIconFromPng(window, c.path)) << c.name;
    EXPECT_EQ(log.count("window icon"), 1u) << c.name;
  }
}

}  // namespace
