/*
 * Each test runs against a directory of its own under the system's temporary folder, which SetUp
 * creates and makes the process-wide data root. The write helpers fill it at paths derived from
 * levels(), so code under test finds the files by the relative name Test_Levels. TearDown puts the
 * earlier data root back and deletes the directory. A derived fixture with its own SetUp has to
 * call this one before it writes anything.
 */
#pragma once

// A throw-away data root with level files and clips written by the format writers. Nothing
// catches the log: a test that expects an error line holds a pf::test::LogCapture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "formats/BigEndianWriter.h"
#include "formats/ClipOutline.h"
#include "formats/LevelFile.h"

class LevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("pf_level_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The same test run again with the same seed gets the same path, so leftovers of an
    // interrupted run have to go first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    previousRoot_ = eng::FileUtils::getInstance()->getDataRoot();
    eng::FileUtils::getInstance()->setDataRoot(root_.string());
  }

  void TearDown() override {
    // Pooled objects may still hold textures, so the pool is emptied before the cache.
    eng::PoolManager::getInstance()->drain();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::FileUtils::getInstance()->setDataRoot(previousRoot_);
    // The overload with an error code does not throw, so a directory that cannot be deleted does
    // not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string levels() const { return (root_ / "Test_Levels").string(); }

  void writeLevel(int number, const pf::formats::LevelSource& level) {
    std::string error;
    ASSERT_TRUE(pf::formats::WriteLevelFile(pf::formats::LevelFilePath(levels(), number), level, &error))
        << error;
  }

  // Bypasses the level encoder, which lets a test store a damaged file.
  void writeLevelBytes(int number, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(pf::formats::WriteFileAtomically(pf::formats::LevelFilePath(levels(), number), bytes, &error))
        << error;
  }

  // A clip picture of w × h pixels in one colour.
  void writePicture(int folder, int clip, int w, int h, uint8_t shade = 200) {
    // Four bytes per pixel, and shade fills the alpha byte too: the default picture is not fully
    // opaque.
    const std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), shade);
    const std::string path = pf::formats::ClipPicturePath(levels(), folder, clip);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(eng::Image::savePng(path, w, h, pixels.data()));
  }

  void writeOutline(int folder, int clip, const pf::formats::ClipOutlineSource& outline) {
    std::string error;
    ASSERT_TRUE(pf::formats::WriteClipOutlineFile(pf::formats::ClipOutlinePath(levels(), folder, clip),
                                                  {outline}, &error))
        << error;
  }

  // Outline bytes as they stand, for files the writer refuses to make.
  void writeOutlineBytes(int folder, int clip, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(
        pf::formats::WriteFileAtomically(pf::formats::ClipOutlinePath(levels(), folder, clip), bytes, &error))
        << error;
  }

 private:
  std::filesystem::path root_;
  std::string previousRoot_;
};
