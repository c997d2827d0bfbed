/*
 * Copies the framebuffer into memory and, on request, into a PNG file. readPixels() flushes
 * waiting quads, reads the rows, turns them over and makes them opaque; saveFramebufferToPng()
 * passes that result to Image.
 */
#include "engine/render/Screenshot.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/GLState.h"
#include "engine/textures/Image.h"

namespace eng::gl {

std::vector<uint8_t> readPixels(int x, int y, int width, int height) {
  if (!hasContext() || width <= 0 || height <= 0) return {};
  // Quads still in the batch are not in the framebuffer yet and would be missing from the picture.
  DrawBatch::get().flush();
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL delivers the bottom row first: with height 3, output row 0 comes from input row 2.
  for (int r = 0; r < height; ++r) {
    std::memcpy(&topDown[static_cast<size_t>(r) * row], &bottomUp[static_cast<size_t>(height - 1 - r) * row],
                row);
  }
  // The screen shows no alpha; blending leaves partial values in the framebuffer's alpha.
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool saveFramebufferToPng(const std::string& path, int width, int height) {
  std::vector<uint8_t> pixels = readPixels(0, 0, width, height);
  // A width or height of zero or less ends up here too.
  if (pixels.empty()) {
    logError("Screenshot: nothing to save (no GL context)");
    return false;
  }
  return Image::savePng(path, width, height, pixels.data());
}

}  // namespace eng::gl
