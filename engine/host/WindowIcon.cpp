/*
 * Decodes a PNG into memory through libpng's simplified API and lends the pixels to SDL as the
 * window's icon. A null window, an empty path or no regular file there gives a silent false; a
 * file that cannot be used is logged as well.
 */
#include "engine/host/WindowIcon.h"

#include <SDL.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/Log.h"

namespace eng {

bool setWindowIconFromPng(SDL_Window* window, const std::string& path) {
  std::error_code ec;
  // With `ec` passed, a failed file lookup yields false instead of throwing.
  if (window == nullptr || path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  // Straight alpha, as SDL wants it: the texture loader's premultiplied pictures do not fit here.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    logError("host: window icon %s is damaged: %s", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  constexpr png_uint_32 kMaxSide = 1024;
  // Checked before the buffer is allocated, which keeps it to 1024 x 1024 x 4 bytes, 4 MiB.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    logError("host: window icon %s has an unusable size %ux%u", path.c_str(), image.width, image.height);
    png_image_free(&image);
    return false;
  }
  // Must follow the header read, which fills in the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, matching the width * 4 pitch given to SDL below.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    logError("host: window icon %s is damaged: %s", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    logError("host: window icon %s: %s", path.c_str(), SDL_GetError());
    return false;
  }
  // SDL copies the pixels; the surface only borrows the buffer until then.
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace eng
