#pragma once

// A picture for drawing. Pixels are decoded at creation; the GL texture is made on the first
// getName() while a GL context exists (headless it stays 0 and drawing is skipped). Sampling is
// smooth (linear) unless setAliasTexParameters() asks for sharp (nearest) texels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Image;

class Texture2D : public Ref {
 public:
  Texture2D() = default;
  ~Texture2D() override;

  // `sourcePath` lets a texture be decoded again after the GL context is lost; without one the
  // pixels are kept in memory.
  bool initWithImage(const Image& image, const std::string& sourcePath = "");
  bool initWithRgba(int width, int height, std::vector<uint8_t> pixels, bool premultiplied);

  int getPixelsWide() const { return m_width; }
  int getPixelsHigh() const { return m_height; }
  // In points (the content scale factor is 1).
  Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
  bool hasPremultipliedAlpha() const { return m_premultiplied; }
  // Every pixel has alpha 255: drawn at full opacity it covers what is below, so blending changes
  // nothing (gl::blendForOpaque).
  bool isOpaque() const { return m_opaque; }
  const std::string& getPath() const { return m_path; }

  // GL name, uploading first if needed; 0 without a GL context.
  unsigned getName();
  bool isAntiAlias() const { return m_antiAlias; }
  void setAntiAliasTexParameters();
  void setAliasTexParameters();

  // Pixels not yet uploaded (RGBA8, rows top to bottom); empty once uploaded for a file texture.
  const std::vector<uint8_t>& getPixels() const { return m_pixels; }

  // The GL context went away: forget the GL name without deleting it; the next getName() uploads
  // again (from the source file when there is one). A texture the cache does not hold notices a new
  // context by itself.
  void forgetGLTexture();

 private:
  // The GL name belongs to the current context.
  bool hasLiveName() const;
  void applySampling();
  bool upload();

  std::string m_path;
  int m_width = 0;
  int m_height = 0;
  bool m_premultiplied = false;
  bool m_opaque = false;
  bool m_antiAlias = true;
  unsigned m_name = 0;
  unsigned m_nameGeneration = 0;  // gl::contextGeneration() at upload
  std::vector<uint8_t> m_pixels;
};

}  // namespace eng
