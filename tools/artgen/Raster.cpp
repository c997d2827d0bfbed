/*
 * Turns SVG text into cairo pixels, moves pictures to and from PNG files, and extracts the alpha
 * channel for outline making. Surfaces are owned through the Surface pointer, so early returns
 * release them. RenderSvg flushes its result, which MaskOf relies on when it reads the pixel
 * memory directly.
 */
#include "tools/artgen/Raster.h"

#include "formats/AtomicFile.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>

namespace pf::artgen {

Surface RenderSvg(const std::string& svg, int width, int height, std::string* error) {
  GError* gerr = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerr);
  if (!handle) {
    *error = std::string("SVG not readable: ") + (gerr ? gerr->message : "unknown error");
    if (gerr) g_error_free(gerr);
    return nullptr;
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    *error = std::string("SVG not renderable: ") + (gerr ? gerr->message : "unknown error");
    if (gerr) g_error_free(gerr);
    return nullptr;
  }
  cairo_surface_flush(surface.get());
  return surface;
}

Surface LoadPng(const std::string& path, std::string* error) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()));
  // Cairo reports a failed load through the status of an error surface, not through a null
  // pointer.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    *error = "cannot read " + path;
    return nullptr;
  }
  return s;
}

bool WritePng(cairo_surface_t* surface, const std::string& path, std::string* error) {
  // The whole PNG is encoded in memory first, so an encoding failure returns before the target
  // file is touched.
  std::string png;
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface, append, &png) != CAIRO_STATUS_SUCCESS) {
    *error = "cannot encode " + path;
    return false;
  }
  return pf::formats::WriteFileAtomically(path, png, error);
}

AlphaMask MaskOf(cairo_surface_t* surface) {
  AlphaMask m;
  m.width = cairo_image_surface_get_width(surface);
  m.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  m.alpha.resize(static_cast<size_t>(m.width) * m.height);
  for (int y = 0; y < m.height; ++y) {
    // Rows are stride bytes apart, which can exceed width * 4. ARGB32 keeps alpha in the top byte
    // of each native-endian word, so 0x80402010 gives 0x80.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < m.width; ++x) m.alpha[static_cast<size_t>(y) * m.width + x] = row[x] >> 24;
  }
  return m;
}

}  // namespace pf::artgen
