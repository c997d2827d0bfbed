/*
 * Decodes PNG data into premultiplied RGBA8 pixels and writes RGBA8 rows back out as PNG. Both
 * file loaders fetch the bytes through FileUtils and end in readPng, as does initWithPngData with
 * bytes the caller holds. Members are assigned only after the last check has passed, so a failed
 * load leaves the earlier picture in place.
 */
#include "engine/textures/Image.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

bool Image::initWithFile(const std::string& path) {
  unsigned long size = 0;
  unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &size);
  if (!data) {
    logWarning("Image: cannot read %s", path.c_str());
    return false;
  }
  bool ok = initWithPngData(data, size, path);
  // Freed whatever the result: the decoded pixels live in a vector of their own.
  std::free(data);
  return ok;
}

bool Image::initWithFileSize(const std::string& path) {
  unsigned long size = 0;
  unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &size);
  if (!data) {
    logWarning("Image: cannot read %s", path.c_str());
    return false;
  }
  bool ok = readPng(data, size, path, false);
  std::free(data);
  return ok;
}

bool Image::initWithPngData(const unsigned char* data, size_t size, const std::string& nameForLog) {
  return readPng(data, size, nameForLog, true);
}

bool Image::readPng(const unsigned char* data, size_t size, const std::string& nameForLog, bool withPixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // The size test must come before png_sig_cmp, which reads eight bytes.
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    logWarning("Image: %s is not a PNG file", nameForLog.c_str());
    return false;
  }
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    logWarning("Image: %s is damaged: %s", nameForLog.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  // The header is checked before any pixel memory is reserved. At the limit, 8192 x 8192 x 4 is
  // already 268,435,456 bytes.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
      image.height > static_cast<png_uint_32>(kMaxSide)) {
    logWarning("Image: %s has an unusable size %ux%u", nameForLog.c_str(), image.width, image.height);
    png_image_free(&image);
    return false;
  }
  if (!withPixels) {
    png_image_free(&image);
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    // Says what a full decode of the same file would say: Texture2D copies this flag now and does
    // not read it again when it decodes the pixels at upload.
    m_premultiplied = true;
    m_pixels.clear();
    return true;
  }
  // Makes libpng convert whatever the file stores to four bytes a pixel. It must be set before
  // PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    logWarning("Image: %s is damaged: %s", nameForLog.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  // Premultiply with rounding: c * a / 255.
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned a = pixels[i + 3];
    if (a == 255) continue;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 0
    // gives 0 for any colour.
    for (size_t k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
  }
  m_width = static_cast<int>(image.width);
  m_height = static_cast<int>(image.height);
  m_premultiplied = true;
  m_pixels = std::move(pixels);
  return true;
}

bool Image::initWithRgba(int width, int height, std::vector<uint8_t> pixels, bool premultiplied) {
  // The cast makes the product a size_t, so large sides do not overflow int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
    logError("Image: %dx%d pixels do not match %zu bytes", width, height, pixels.size());
    return false;
  }
  m_width = width;
  m_height = height;
  m_premultiplied = premultiplied;
  m_pixels = std::move(pixels);
  return true;
}

bool Image::savePng(const std::string& path, int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The row stride of 0 means rows without padding, so the buffer must hold width * height * 4
  // bytes. Colours are written as given; premultiplied ones are not divided back.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
    logError("Image: cannot write %s: %s", path.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace eng
