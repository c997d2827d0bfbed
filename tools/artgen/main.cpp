// pf_artgen: the art tool of the content pipeline.
//
//   pf_artgen render TEMPLATE.svg OUT.png [--outline OUT.outline] [--partials DIR]
//             [--tolerance PX] [--max-vertices N] [--threshold A] [--rect-outline] W=.. H=.. [NAME=VALUE ...]
//       Expands the template with the variables, rasterises it at W x H pixels
//       and, when asked, writes the clip outline next to it.
//   pf_artgen sheet OUT.png COLUMNS IMAGE...
//       A labelled contact sheet of pictures, on a checkerboard.
//   pf_artgen scene OUT.png SCENE.txt DATA_DIR
//       A mock level: a background and clips placed as the game places them
//       (lower-left corner at x, y in design points, y up, clockwise degrees),
//       drawn inside their outlines, optionally with a border line sprite;
//       a picture without an outline is a plain sprite centred on X, Y.
//       SCENE lines: "size W H", "background PATH",
//       "item PATH X Y [rot DEG] [scale SX SY] [border PATH]" (paths inside DATA_DIR).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/AtomicFile.h"
#include "tools/artgen/Outline.h"
#include "tools/artgen/Raster.h"
#include "tools/artgen/Template.h"

namespace {

// Reads the file byte for byte; *out is left alone when it can't be opened. An empty file counts
// as read and gives an empty string.
bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Runs the steps in order: parse arguments, expand the template, rasterise, write the outline if
// asked, write the PNG. Returns 2 for bad arguments and 1 for failures while reading, drawing or
// writing.
int Render(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pf_artgen render TEMPLATE OUT.png [options] W=.. H=.. [NAME=VALUE...]\n");
    return 2;
  }
  const std::string templatePath = argv[2], outPath = argv[3];
  // Partials are looked up beside the template by default. A bare file name has an empty parent
  // path, which makes them relative to the current folder.
  std::string outlinePath, partialDir = std::filesystem::path(templatePath).parent_path().string();
  pf::artgen::OutlineOptions opt;
  bool rectOutline = false;
  pf::artgen::Variables vars;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the value and moves i past it, so it must be called once per
    // option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "pf_artgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--outline") {
      outlinePath = value();
    } else if (a == "--partials") {
      partialDir = value();
    } else if (a == "--tolerance") {
      opt.tolerance = std::atof(value().c_str());
    } else if (a == "--max-vertices") {
      opt.maxVertices = std::atoi(value().c_str());
    } else if (a == "--threshold") {
      opt.threshold = std::atoi(value().c_str());
    } else if (a == "--rect-outline") {
      rectOutline = true;
    } else if (a.find('=') != std::string::npos) {
      // Splits at the first '=', so TEXT=a=b stores 'a=b'. A repeated name keeps its last value.
      vars[a.substr(0, a.find('='))] = a.substr(a.find('=') + 1);
    } else {
      std::fprintf(stderr, "pf_artgen: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (opt.maxVertices < 3 || opt.maxVertices > 45) {
    std::fprintf(stderr, "pf_artgen: --max-vertices must be 3..45\n");
    return 2;
  }
  // W and H are ordinary variables too, so the template can compute with the same size it is
  // rendered at. A missing or non-numeric value becomes 0 and is refused below.
  const int w = vars.count("W") ? std::atoi(vars["W"].c_str()) : 0;
  const int h = vars.count("H") ? std::atoi(vars["H"].c_str()) : 0;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
    std::fprintf(stderr, "%s: W and H must be given as 1..4096\n", templatePath.c_str());
    return 2;
  }
  std::string text;
  if (!ReadText(templatePath, &text)) {
    std::fprintf(stderr, "%s: cannot read\n", templatePath.c_str());
    return 1;
  }
  std::string svg;
  try {
    // The loader's exception passes through Expand, which turns it into a TemplateError carrying
    // the line of the partial's tag.
    svg = pf::artgen::Expand(text, vars, [&](const std::string& name) {
      std::string part;
      if (!ReadText((std::filesystem::path(partialDir) / name).string(), &part)) {
        throw std::runtime_error("cannot read partial " + name);
      }
      return part;
    });
  } catch (const pf::artgen::TemplateError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", templatePath.c_str(), e.line(), e.what());
    return 1;
  }
  std::string error;
  pf::artgen::Surface surface = pf::artgen::RenderSvg(svg, w, h, &error);
  if (!surface) {
    std::fprintf(stderr, "%s: %s\n", templatePath.c_str(), error.c_str());
    return 1;
  }
  if (!outlinePath.empty()) {
    std::vector<pf::artgen::Point> poly =
        rectOutline ? pf::artgen::RectangleOutline(w, h)
                    : pf::artgen::OutlineFromAlpha(pf::artgen::MaskOf(surface.get()), opt);
    // The vertex limit is checked again for both outline sources, and a picture with no visible
    // pixels ends here because its outline is empty. Returning now keeps the existing PNG and
    // outline as they were.
    if (!pf::artgen::IsConvexCounterClockwise(poly) || static_cast<int>(poly.size()) > opt.maxVertices) {
      std::fprintf(stderr, "%s: no usable outline (%zu vertices)\n", templatePath.c_str(), poly.size());
      return 1;
    }
    const std::string name = std::filesystem::path(outPath).filename().string();
    if (!pf::formats::WriteFileAtomically(
            outlinePath, pf::artgen::FormatOutline(w, h, poly, "outline of " + name), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  if (!pf::artgen::WritePng(surface.get(), outPath, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Sheet(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: pf_artgen sheet OUT.png COLUMNS IMAGE...\n");
    return 2;
  }
  const int columns = std::max(1, std::atoi(argv[3]));
  std::vector<pf::artgen::Surface> images;
  std::vector<std::string> names;
  int cellW = 0, cellH = 0;
  std::string error;
  for (int i = 4; i < argc; ++i) {
    pf::artgen::Surface s = pf::artgen::LoadPng(argv[i], &error);
    if (!s) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    cellW = std::max(cellW, cairo_image_surface_get_width(s.get()));
    cellH = std::max(cellH, cairo_image_surface_get_height(s.get()));
    names.push_back(std::filesystem::path(argv[i]).stem().string());
    images.push_back(std::move(s));
  }
  cellW += 24;
  cellH += 40;
  // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
  pf::artgen::Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW * columns, cellH * rows));
  cairo_t* cr = cairo_create(out.get());
  for (int y = 0; y < cellH * rows; y += 16) {
    for (int x = 0; x < cellW * columns; x += 16) {
      const double v = ((x / 16 + y / 16) % 2) ? 0.80 : 0.88;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x, y, 16, 16);
      cairo_fill(cr);
    }
  }
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (size_t i = 0; i < images.size(); ++i) {
    const int cx = static_cast<int>(i % columns) * cellW, cy = static_cast<int>(i / columns) * cellH;
    const int w = cairo_image_surface_get_width(images[i].get());
    const int h = cairo_image_surface_get_height(images[i].get());
    // Centres the picture in its cell, leaving 8 pixels above the tallest one. For a largest
    // picture of 100 x 60 the cell is 124 x 100: a 40 x 20 picture starts at 42, 28, and the
    // label's baseline is at 90.
    cairo_set_source_surface(cr, images[i].get(), cx + (cellW - w) / 2, cy + 8 + (cellH - 40 - h) / 2);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_move_to(cr, cx + 6, cy + cellH - 10);
    cairo_show_text(cr, names[i].c_str());
  }
  cairo_destroy(cr);
  if (!pf::artgen::WritePng(out.get(), argv[2], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Runs the scene file line by line and paints straight away, so later statements cover earlier
// ones. The canvas is made by the first statement that draws, and after that its size is fixed.
int Scene(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: pf_artgen scene OUT.png SCENE.txt DATA_DIR\n");
    return 2;
  }
  std::string text, error;
  if (!ReadText(argv[3], &text)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[3]);
    return 1;
  }
  const std::filesystem::path root = argv[4];
  int width = 640, height = 960;
  pf::artgen::Surface out;
  cairo_t* cr = nullptr;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Reports the current line, releases the context and returns 1, so callers must return its
  // result at once.
  auto fail = [&](const std::string& m) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[3], lineNo, m.c_str());
    if (cr) cairo_destroy(cr);
    return 1;
  };
  auto ensureCanvas = [&] {
    if (!out) {
      out.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
      cr = cairo_create(out.get());
    }
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Drops everything from '#' on; without one, find gives npos and the whole line is kept.
    std::istringstream ls(line.substr(0, line.find('#')));
    std::string key;
    if (!(ls >> key)) continue;
    if (key == "size") {
      if (!(ls >> width >> height) || out) return fail("size must come first");
    } else if (key == "background") {
      std::string path;
      ls >> path;
      ensureCanvas();
      pf::artgen::Surface bg = pf::artgen::LoadPng((root / path).string(), &error);
      if (!bg) return fail(error);
      const double bw = cairo_image_surface_get_width(bg.get()),
                   bh = cairo_image_surface_get_height(bg.get());
      cairo_save(cr);
      // Centres the background: a 768 wide picture on a 640 wide canvas starts at -64 and loses 64
      // pixels on each side.
      cairo_translate(cr, (width - bw) / 2, (height - bh) / 2);
      cairo_set_source_surface(cr, bg.get(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    } else if (key == "item") {
      std::string path;
      double x = 0, y = 0, rot = 0, sx = 1, sy = 1;
      std::string border;
      if (!(ls >> path >> x >> y)) return fail("item needs PATH X Y");
      std::string opt;
      while (ls >> opt) {
        if (opt == "rot") {
          ls >> rot;
        } else if (opt == "scale") {
          ls >> sx >> sy;
        } else if (opt == "border") {
          ls >> border;
        } else {
          return fail("unknown item option " + opt);
        }
      }
      ensureCanvas();
      const std::filesystem::path png = root / path;
      pf::artgen::Surface img = pf::artgen::LoadPng(png.string(), &error);
      if (!img) return fail(error);
      std::string outlineText;
      std::filesystem::path outlinePath = png;
      outlinePath.replace_extension(".outline");
      int ow = 0, oh = 0;
      std::vector<pf::artgen::Point> poly;
      const double iw = cairo_image_surface_get_width(img.get());
      const double ih = cairo_image_surface_get_height(img.get());
      if (!ReadText(outlinePath.string(), &outlineText)) {
        // A plain sprite: drawn whole, centred on the point.
        poly = pf::artgen::RectangleOutline(static_cast<int>(iw), static_cast<int>(ih));
        x -= iw * sx / 2;
        y -= ih * sy / 2;
      } else if (!pf::artgen::ParseOutline(outlineText, &ow, &oh, &poly, &error)) {
        return fail(path + ": " + error);
      }
      cairo_save(cr);
      // Scene y goes up and cairo's goes down, so y = 100 on a 960 high canvas lands at 860. With
      // y down, a positive angle turns clockwise. Both apply to the item's lower-left corner,
      // which becomes the origin.
      cairo_translate(cr, x, height - y);
      cairo_rotate(cr, rot * M_PI / 180.0);
      // The inner save keeps the scale away from the border, whose thickness must not change with
      // the item.
      cairo_save(cr);
      cairo_scale(cr, sx, sy);
      cairo_new_path(cr);
      // Outline y is negated for the same reason, and the picture is placed at -ih so its
      // lower-left corner meets the origin. Filling the path paints only what lies inside the
      // outline.
      for (const pf::artgen::Point& p : poly) cairo_line_to(cr, p.x, -p.y);
      cairo_close_path(cr);
      cairo_set_source_surface(cr, img.get(), 0, -ih);
      cairo_fill(cr);
      cairo_restore(cr);
      if (!border.empty()) {
        pf::artgen::Surface line = pf::artgen::LoadPng((root / border).string(), &error);
        if (!line) return fail(error);
        const double bw = cairo_image_surface_get_width(line.get());
        const double bh = cairo_image_surface_get_height(line.get());
        for (size_t i = 0; i < poly.size(); ++i) {
          const pf::artgen::Point& a = poly[i];
          const pf::artgen::Point& b = poly[(i + 1) % poly.size()];
          // The scale was undone above, so it is applied to the corners by hand.
          const double ax = a.x * sx, ay = -a.y * sy, bx = b.x * sx, by = -b.y * sy;
          const double len = std::hypot(ax - bx, ay - by);
          // Equal corners have no direction, and scaling by 0 would put the context into an error
          // state that stops all later drawing.
          if (len <= 0.0) continue;
          cairo_save(cr);
          cairo_translate(cr, ax, ay);
          // The x axis now points from b to a with its origin at a, so the sprite's span from -bw
          // to 0 covers the edge from b to a. With corners 100 apart and a 50 wide sprite, the
          // stretch is 2. Because the outline runs counter-clockwise, the sprite's lower side
          // faces the inside for positive scales.
          cairo_rotate(cr, std::atan2(ay - by, ax - bx));
          cairo_scale(cr, len / bw, 1.0);
          cairo_rectangle(cr, -bw, -bh / 2, bw, bh);
          cairo_set_source_surface(cr, line.get(), -bw, -bh / 2);
          cairo_fill(cr);
          cairo_restore(cr);
        }
      }
      cairo_restore(cr);
    } else {
      return fail("unknown statement " + key);
    }
  }
  // A scene that draws nothing still gets a canvas, so the context and the surface exist here.
  ensureCanvas();
  cairo_destroy(cr);
  if (!pf::artgen::WritePng(out.get(), argv[2], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Each command checks its own arguments; a missing or unknown command prints the usage and returns
// 2.
int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "render") return Render(argc, argv);
  if (cmd == "sheet") return Sheet(argc, argv);
  if (cmd == "scene") return Scene(argc, argv);
  std::fprintf(stderr, "usage: pf_artgen render|sheet|scene ...\n");
  return 2;
}
