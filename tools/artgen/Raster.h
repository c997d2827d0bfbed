// SVG to pixels with librsvg and cairo, and the PNG files around it.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "tools/artgen/Outline.h"

namespace pf::artgen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Renders the document scaled into a width x height picture; null with *error on failure.
Surface RenderSvg(const std::string& svg, int width, int height, std::string* error);

Surface LoadPng(const std::string& path, std::string* error);

// Writes straight-alpha RGBA through a temporary file and a rename.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string* error);

AlphaMask MaskOf(cairo_surface_t* surface);

}  // namespace pf::artgen
