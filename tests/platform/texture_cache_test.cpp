/*
 * Checks PNG decoding, PNG saving and the shared texture cache against small pictures that the
 * tests write themselves, so the expected pixels are known in advance. The cache fixture points
 * the process-wide data root at a temporary folder holding two pictures, and afterwards empties
 * the cache and puts the old root back. A file name goes through addImage, which decodes to
 * premultiplied RGBA and returns a pointer the cache holds. Other tests use reference counts to
 * see what a purge may drop, or damage the bytes of a good file to see loading fail.
 */
#include <png.h>
#include <zlib.h>

#include <cstring>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using eng::FileUtils;
using eng::Image;
using eng::RefPtr;
using eng::Texture2D;
using eng::TextureCache;
using pf::test::LogCapture;
using pf::test::TempDir;

namespace {

// Writes a PNG with libpng from 8-bit samples in the given format.
void writePng(const std::string& path, int w, int h, png_uint_32 format,
              const std::vector<uint8_t>& samples) {
  // libpng opens the file but makes no folders, and "sprite/other.png" needs one.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  png_image image;
  // The simplified libpng API wants the struct zeroed, its opaque pointer included, before the
  // version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  // The size follows from width, height and format: 2 x 2 RGBA takes 16 bytes, 3 x 1 RGB takes 9.
  // A failing ASSERT here leaves only this helper; the calling test runs on.
  ASSERT_EQ(samples.size(), PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr)) << image.message;
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = FileUtils::getInstance()->getDataRoot();
    FileUtils::getInstance()->setDataRoot(tmp.path());
    // 2 x 2, rows top to bottom: opaque red, half green / clear blue, quarter white.
    writePng(tmp / "pic.png", 2, 2, PNG_FORMAT_RGBA,
             {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 64});
    writePng(tmp / "sprite/other.png", 3, 1, PNG_FORMAT_RGB, {10, 20, 30, 40, 50, 60, 70, 80, 90});
  }
  void TearDown() override {
    // The cache outlives the fixture, and the tests that expect exact texture counts need it to
    // start empty.
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setDataRoot(oldRoot);
  }
  TempDir tmp;
  std::string oldRoot;
};

TEST_F(TextureCacheTest, DecodesPngToPremultipliedRgba) {
  Texture2D* t = TextureCache::getInstance()->addImage("pic.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixelsWide(), 2);
  EXPECT_EQ(t->getPixelsHigh(), 2);
  EXPECT_EQ(t->getContentSize(), eng::Size(2, 2));
  EXPECT_TRUE(t->hasPremultipliedAlpha());
  // Colour is scaled by alpha / 255: green 255 at alpha 128 becomes 128, blue at alpha 0 vanishes,
  // white at alpha 64 becomes 64 in all channels.
  const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 64, 64, 64, 64};
  EXPECT_EQ(t->getPixels(), expected);
  // No GL context here: nothing is uploaded and the name stays 0.
  ASSERT_FALSE(eng::gl::hasContext());
  EXPECT_EQ(t->getName(), 0u);
  EXPECT_EQ(t->getPixels(), expected);
}

TEST_F(TextureCacheTest, DecodesOtherPixelFormats) {
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> samples;
    // Gray spreads to three equal channels, a missing alpha reads as 255, and 200 at alpha 51
    // gives 200 * 51 / 255 = 40.
    std::vector<uint8_t> rgba;
  } cases[] = {
      {"rgb.png", PNG_FORMAT_RGB, {1, 2, 3, 200, 100, 50}, {1, 2, 3, 255, 200, 100, 50, 255}},
      {"gray.png", PNG_FORMAT_GRAY, {0, 255}, {0, 0, 0, 255, 255, 255, 255, 255}},
      {"gray_alpha.png", PNG_FORMAT_GA, {200, 255, 200, 51}, {200, 200, 200, 255, 40, 40, 40, 51}},
      {"bgra.png", PNG_FORMAT_BGRA, {30, 20, 10, 255, 0, 0, 0, 0}, {10, 20, 30, 255, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    writePng(tmp / c.name, 2, 1, c.format, c.samples);
    Image image;
    ASSERT_TRUE(image.initWithFile(c.name)) << c.name;
    EXPECT_EQ(image.getData(), c.rgba) << c.name;
  }
}

TEST_F(TextureCacheTest, SharesOneTexturePerFile) {
  TextureCache* cache = TextureCache::getInstance();
  Texture2D* a = cache->addImage("pic.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache->addImage("pic.png"), a);
  // A leading slash still means the data root, not the root of the file system.
  EXPECT_EQ(cache->addImage("/pic.png"), a);
  EXPECT_EQ(cache->addImage(tmp / "pic.png"), a);
  EXPECT_EQ(cache->addImage("sprite/../pic.png"), a);
  Texture2D* b = cache->addImage("sprite/other.png");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->getContentSize(), eng::Size(3, 1));
  EXPECT_EQ(cache->textureForKey("pic.png"), a);
  EXPECT_EQ(cache->getTextureCount(), 2u);
  // Six addImage calls leave the count at 1, so the returned pointer is borrowed: a caller that
  // keeps it must retain it.
  EXPECT_EQ(a->getReferenceCount(), 1u);  // only the cache holds it
}

TEST_F(TextureCacheTest, RemovesOnlyUnusedTextures) {
  TextureCache* cache = TextureCache::getInstance();
  RefPtr<Texture2D> kept = cache->addImage("pic.png");
  cache->addImage("sprite/other.png");
  Texture2D* pending = cache->addImage("sprite/other.png");
  // The extra reference makes the count 2, and autorelease gives it back only at the drain, so the
  // first purge must spare this texture.
  pending->retain();
  pending->autorelease();  // held until the pool drains
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->textureForKey("pic.png"), kept.get());
  EXPECT_EQ(cache->textureForKey("sprite/other.png"), pending);
  eng::PoolManager::getInstance()->drain();
  // Now the cache holds the last reference and the texture goes. The raw pointer must not be used
  // after this, hence the check by key alone.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->textureForKey("sprite/other.png"), nullptr);
  EXPECT_EQ(cache->textureForKey("pic.png"), kept.get());

  kept.reset();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureCount(), 0u);
  // A purged file loads again as a new texture.
  EXPECT_NE(cache->addImage("pic.png"), nullptr);
}

TEST_F(TextureCacheTest, BadFilesGiveNullAndALogLine) {
  std::string good = pf::test::readFile(tmp / "pic.png");
  pf::test::writeFile(tmp / "garbage.png", "definitely not a picture");
  pf::test::writeFile(tmp / "truncated.png", good.substr(0, good.size() / 2));
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x5a;  // CRC and inflate both break
  pf::test::writeFile(tmp / "flipped.png", flipped);
  pf::test::writeFile(tmp / "empty.png", "");
  // A header claiming a gigantic picture must be refused before any allocation.
  std::string huge = good;
  // PNG stores its numbers with the high byte first: 0x000186a0 is 100000.
  const unsigned char side[4] = {0x00, 0x01, 0x86, 0xa0};  // 100000
  std::memcpy(&huge[16], side, 4);
  std::memcpy(&huge[20], side, 4);
  // The header chunk's type starts at byte 12, width at 16, height at 20 and the CRC at 29; the
  // CRC covers 4 type bytes and 13 data bytes. It is recomputed so that the size is refused, not a
  // bad checksum.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(&huge[12]), 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
  pf::test::writeFile(tmp / "huge.png", huge);

  for (const char* name : {"garbage.png", "truncated.png", "flipped.png", "empty.png", "huge.png",
                           "missing.png", "../outside.png"}) {
    LogCapture logs;
    // Printed without --verbose too: a broken picture was reported only to those who asked.
    eng::setLogVerbose(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("W/libimageprocessing: "), std::string::npos) << printed;
    // Six characters are enough to tell the files apart, such as "garbag" or "../out".
    EXPECT_NE(printed.find(std::string(name).substr(0, 6)), std::string::npos) << printed;
    EXPECT_GE(logs.lines().size(), 1u) << name;
    bool named = false;
    for (const auto& l : logs.lines()) named |= l.find(std::string(name).substr(0, 6)) != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
  EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST(ImageWrite, SavedPngReadsBack) {
  LogCapture logs;  // the write into a missing folder is logged
  TempDir tmp;
  // Alpha is 255 throughout, so premultiplying on load changes nothing and the bytes can be
  // compared directly.
  std::vector<uint8_t> rgba = {1, 2, 3, 255, 9, 8, 7, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_TRUE(Image::savePng(tmp / "shot.png", 2, 2, rgba.data()));
  std::string bytes = pf::test::readFile(tmp / "shot.png");
  Image image;
  ASSERT_TRUE(image.initWithPngData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(image.getData(), rgba);
  EXPECT_FALSE(Image::savePng(tmp / "no/such/folder/x.png", 2, 2, rgba.data()));
}

}  // namespace
