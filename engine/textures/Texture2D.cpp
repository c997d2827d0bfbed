/*
 * Holds a picture's pixels until drawing needs them, then turns them into a GL texture. getName()
 * drives this: it discards a name from a lost context and calls upload(), which decodes the source
 * file again if the pixels are gone. A name counts only together with the context generation it
 * was made in, so every use of it goes through hasLiveName().
 */
#include "engine/textures/Texture2D.h"

#include <GLES2/gl2.h>

#include "engine/platform/Log.h"
#include "engine/render/GLState.h"
#include "engine/textures/Image.h"

namespace eng {
namespace {

bool everyPixelOpaque(const std::vector<uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) return false;
  // An image read for its size only has no pixels, so it counts as not opaque and keeps its
  // blending.
  return !rgba.empty();
}

}  // namespace

Texture2D::~Texture2D() {
  // A name from an earlier context is not deleted, since the same number may now belong to another
  // texture.
  if (hasLiveName()) gl::deleteTexture(m_name);
}

bool Texture2D::hasLiveName() const {
  return m_name != 0 && m_nameGeneration == gl::contextGeneration();
}

bool Texture2D::initWithImage(const Image& image, const std::string& sourcePath) {
  if (image.isEmpty()) return false;
  m_path = sourcePath;
  m_width = image.getWidth();
  m_height = image.getHeight();
  m_premultiplied = image.hasPremultipliedAlpha();
  m_pixels = image.getData();
  m_opaque = everyPixelOpaque(m_pixels);
  return true;
}

bool Texture2D::initWithRgba(int width, int height, std::vector<uint8_t> pixels, bool premultiplied) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
    logError("Texture2D: %dx%d pixels do not match %zu bytes", width, height, pixels.size());
    return false;
  }
  // The old GL copy shows the old pixels; with the name at 0, the next getName() uploads the new
  // ones.
  if (hasLiveName()) gl::deleteTexture(m_name);
  m_name = 0;
  m_path.clear();
  m_width = width;
  m_height = height;
  m_premultiplied = premultiplied;
  m_pixels = std::move(pixels);
  m_opaque = everyPixelOpaque(m_pixels);
  return true;
}

unsigned Texture2D::getName() {
  if (m_name != 0 && !hasLiveName()) m_name = 0;  // made in a context that is gone
  // When the upload fails the name stays 0, so each later call tries again.
  if (m_name == 0 && gl::hasContext() && m_width > 0) upload();
  return m_name;
}

bool Texture2D::upload() {
  // Pixels are missing here after an earlier upload released them, or when only the picture's size
  // was read.
  if (m_pixels.empty() && !m_path.empty()) {
    Image image;
    if (!image.initWithFile(m_path)) {
      logError("Texture2D: cannot reload %s", m_path.c_str());
      return false;
    }
    m_pixels = image.getData();
  }
  if (m_pixels.empty()) return false;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return false;
  m_name = name;
  // Stored with the name, before applySampling() below, which does nothing unless the name is
  // live.
  m_nameGeneration = gl::contextGeneration();
  gl::bindTexture2D(m_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  // Non-power-of-two sizes need clamping and no mipmaps in GL ES 2.0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  applySampling();
  // A file texture can be decoded again after a context loss; keep memory for the GL copy only.
  if (!m_path.empty()) {
    m_pixels.clear();
    // clear() alone would keep the vector's capacity.
    m_pixels.shrink_to_fit();
  }
  return true;
}

void Texture2D::applySampling() {
  // Without a live texture only m_antiAlias changes, and upload() applies it later.
  if (!gl::hasContext() || !hasLiveName()) return;
  gl::setTextureSampling(m_name, m_antiAlias);
}

void Texture2D::setAntiAliasTexParameters() {
  m_antiAlias = true;
  applySampling();
}

void Texture2D::setAliasTexParameters() {
  m_antiAlias = false;
  applySampling();
}

void Texture2D::forgetGLTexture() {
  m_name = 0;
}

}  // namespace eng
