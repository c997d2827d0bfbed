#pragma once

// A decoded picture: RGBA8 pixels, rows top to bottom. PNG decoding (libpng) premultiplies the
// colour by alpha, which is what the engine's blend function (ONE, ONE_MINUS_SRC_ALPHA) expects.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image {
 public:
  // Largest side accepted; larger (or damaged) headers are refused rather than allocated.
  static constexpr int kMaxSide = 8192;

  // Reads the file through FileUtils. False (with a log line) when it is missing or not a valid PNG.
  bool initWithFile(const std::string& path);
  // The size of a PNG file only, no pixels (they are decoded later from the file): checked as
  // initWithFile checks it.
  bool initWithFileSize(const std::string& path);
  bool initWithPngData(const unsigned char* data, size_t size, const std::string& nameForLog = "PNG data");
  // Takes RGBA8 pixels as they are.
  bool initWithRgba(int width, int height, std::vector<uint8_t> pixels, bool premultiplied);

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  const std::vector<uint8_t>& getData() const { return m_pixels; }
  std::vector<uint8_t>&& takeData() { return std::move(m_pixels); }
  bool hasPremultipliedAlpha() const { return m_premultiplied; }
  bool isEmpty() const { return m_width == 0; }

  // Writes RGBA8 rows (top to bottom) as a PNG file; a plain file path, not confined to the data root.
  static bool savePng(const std::string& path, int width, int height, const uint8_t* rgba);

 private:
  bool readPng(const unsigned char* data, size_t size, const std::string& nameForLog, bool withPixels);

  int m_width = 0;
  int m_height = 0;
  bool m_premultiplied = false;
  std::vector<uint8_t> m_pixels;
};

}  // namespace eng
