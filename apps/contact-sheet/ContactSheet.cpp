/*
 * Turns a list of levels into one PNG: makeContactSheet groups the levels into zones, works out
 * the page size, starts a headless host, then captures, shrinks and places each board with its
 * label. The page size is fixed before anything is drawn, so the sizing loop and the drawing loop
 * must use the same row arithmetic. Boards come from the running game through the host's GL
 * context, while the page itself is plain memory that Canvas methods clip to. The host therefore
 * has to outlive the last capture, but not the saving of the PNG. contactSheetMain is the
 * command-line front that fills SheetOptions.
 */
#include "apps/contact-sheet/ContactSheet.h"

#include "apps/contact-sheet/MeterFigures.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "services/GameEngine.h"
#include "apps/plankfall-sim/Verifier.h"
#include "engine/director/Director.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "gameplay/HelloWorld.h"
#include "gameplay/LevelTable.h"
#include "services/ZVInApp.h"
#include "formats/DataLayout.h"

namespace sheet {

namespace fs = std::filesystem;

namespace {

// Colours are packed as 0xRRGGBB, the layout channel() takes apart.
constexpr uint32_t kSheetColour = 0x1e2430;
constexpr uint32_t kTileFrame = 0x3a4454;
constexpr uint32_t kLabelColour = 0x2a3240;
constexpr uint32_t kTitleColour = 0xf4f1ea;
constexpr uint32_t kNumberColour = 0xffd36e;
constexpr uint32_t kFigureColour = 0xc9d2de;
constexpr uint32_t kMissingColour = 0x5a2630;
constexpr uint32_t kFailColour = 0xff5a4e;
constexpr uint32_t kExceptionColour = 0xf0b43c;

constexpr const char* kRegularFont = "Fonts/LiberationSans-Regular.ttf";
constexpr const char* kBoldFont = "Fonts/LiberationSans-Bold.ttf";

// Shift 16 gives red, 8 green and 0 blue: 0xffd36e splits into 255, 211 and 110.
uint8_t channel(uint32_t rgb, int shift) {
  return static_cast<uint8_t>((rgb >> shift) & 0xff);
}

// The settings store of one run, so the sheet neither reads nor touches the player's progress.
class ScratchSaveDir {
 public:
  ScratchSaveDir() {
    // mkdtemp replaces the six X's in place, so it needs this writable copy of the pattern. If it
    // fails, path stays empty and the destructor has no directory to remove.
    std::string pattern = (fs::temp_directory_path() / "plankfall-sheet-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchSaveDir() {
    // The store is closed before its directory is deleted, so that closing it cannot meet a
    // directory that is already gone.
    eng::UserDefault::getInstance()->close();
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  // Not copyable: a second owner of the same path would delete the directory while the first still
  // used it.
  ScratchSaveDir(const ScratchSaveDir&) = delete;
  ScratchSaveDir& operator=(const ScratchSaveDir&) = delete;
  std::string path;
};

// Runs the level for `frames` frames and reads the board back; empty when it cannot be opened.
Canvas captureBoard(eng::DesktopHost& host, int level, int frames) {
  // The level has to be chosen first, because scene() takes no level argument.
  HelloWorld::setLevel(level);
  eng::Scene* scene = HelloWorld::scene();
  if (scene == nullptr) return {};
  eng::Director::getInstance()->runWithScene(scene);
  // Runs frames - 1 plain frames and then a last one with the second flag set, so 90 means 89 + 1.
  // With frames at 1 the loop does nothing and just the last frame is drawn.
  for (int i = 1; i < frames; ++i) host.drawFrame(true);
  host.drawFrame(true, true);
  Canvas frame;
  frame.width = Layout::kBoardWidth;
  frame.height = Layout::kBoardHeight;
  frame.pixels = eng::gl::readPixels(0, 0, frame.width, frame.height);
  // A read of the wrong size counts as a failed capture. A full board is 640 x 960 x 4 = 2,457,600
  // bytes, and shrink() indexes the pixels on the strength of that size.
  if (frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height * 4) return {};
  return frame;
}

// "fails: a b c" and "excused: d e" as lines no wider than `width`, at most `maxLines` in all
// (the last one cut short with an ellipsis), each with its colour.
std::vector<std::pair<std::string, uint32_t>> markLines(const TileFigures& tile, int width, float size,
                                                        int maxLines) {
  // Lines are filled greedily by measured width. Failures are added before exceptions, so when
  // space runs out the exceptions are the first to be dropped.
  std::vector<std::pair<std::string, uint32_t>> lines;
  auto add = [&](const char* head, const std::vector<std::string>& gates, uint32_t colour) {
    if (gates.empty()) return;
    std::string line = head;
    for (const std::string& gate : gates) {
      const std::string longer = line + " " + gate;
      // The test against head puts the first gate beside its heading even when it is too wide, so
      // a heading is not left alone on a line.
      if (Canvas::textWidth(longer, size, false) <= width || line == head) {
        line = longer;
        continue;
      }
      // The full line is stored and the gate that did not fit opens the next one, indented by two
      // spaces to show that it continues the list.
      lines.emplace_back(line, colour);
      line = "  " + gate;
    }
    lines.emplace_back(line, colour);
  };
  add("fails:", tile.failing, kFailColour);
  add("excused:", tile.excepted, kExceptionColour);
  // With four lines and a limit of three, the fourth goes and the third gains the ellipsis.
  // maxLines must be at least 1, since back() needs an element.
  if (static_cast<int>(lines.size()) > maxLines) {
    lines.resize(static_cast<size_t>(maxLines));
    lines.back().first += " \u2026";
  }
  return lines;
}

// Knows just the two ends: 1 and 15 give "1–15", 7 and 7 give "7", and gaps between the ends do
// not show.
std::string rangeText(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "\u2013" + std::to_string(last);
}

}  // namespace

// The buffer starts as zeros, so fill() is also what makes every pixel opaque. Width and height
// must not be negative.
Canvas::Canvas(int w, int h, uint32_t rgb) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
  fill(0, 0, w, h, rgb);
}

void Canvas::fill(int x, int y, int w, int h, uint32_t rgb) {
  // Clipping the rectangle first keeps the loops free of bounds checks. On a canvas 20 wide, x =
  // -3 with w = 10 fills columns 0 to 6; a rectangle wholly outside leaves an empty range.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      uint8_t* p = &pixels[(static_cast<size_t>(py) * width + px) * 4];
      p[0] = channel(rgb, 16);
      p[1] = channel(rgb, 8);
      p[2] = channel(rgb, 0);
      p[3] = 255;
    }
  }
}

// Overwrites rather than blends, and sets alpha to 255 whatever the source holds. An empty source,
// such as shrink() returns for a frame that is too small, draws nothing.
void Canvas::blit(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    const int py = y + sy;
    if (py < 0 || py >= height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int px = x + sx;
      if (px < 0 || px >= width) continue;
      const uint8_t* s = &src.pixels[(static_cast<size_t>(sy) * src.width + sx) * 4];
      uint8_t* d = &pixels[(static_cast<size_t>(py) * width + px) * 4];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
}

namespace {
// One left-aligned line in the sheet's regular or bold face.
eng::TextDefinition lineOf(const std::string& s, float size, bool bold) {
  eng::TextDefinition def;
  def.text = s;
  def.fontName = bold ? kBoldFont : kRegularFont;
  def.fontSize = size;
  def.alignment = eng::TextAlignment::Left;
  return def;
}
}  // namespace

// Rasterizes the whole line just to measure it, so each call costs about as much as preparing the
// text for drawing. A failed render measures as 0.
int Canvas::textWidth(const std::string& s, float size, bool bold) {
  eng::Image glyphs;
  return eng::TextRasterizer::getInstance()->render(lineOf(s, size, bold), glyphs) ? glyphs.getWidth() : 0;
}

// The returned width is that of the rendered image, even where the canvas edge cuts the text off,
// so callers can place more text after it. A failed render returns 0 and leaves the canvas as it
// was.
int Canvas::text(const std::string& s, int x, int y, float size, bool bold, uint32_t rgb) {
  eng::Image glyphs;
  if (!eng::TextRasterizer::getInstance()->render(lineOf(s, size, bold), glyphs)) return 0;
  // White coverage in alpha, premultiplied: tint by the colour and blend over the canvas.
  const std::vector<uint8_t>& g = glyphs.getData();
  const int colour[3] = {channel(rgb, 16), channel(rgb, 8), channel(rgb, 0)};
  for (int gy = 0; gy < glyphs.getHeight(); ++gy) {
    const int py = y + gy;
    if (py < 0 || py >= height) continue;
    for (int gx = 0; gx < glyphs.getWidth(); ++gx) {
      const int px = x + gx;
      if (px < 0 || px >= width) continue;
      const int a = g[(static_cast<size_t>(gy) * glyphs.getWidth() + gx) * 4 + 3];
      if (a == 0) continue;
      uint8_t* d = &pixels[(static_cast<size_t>(py) * width + px) * 4];
      // Adding 127 rounds to nearest: colour 244 over 30 at alpha 128 is (31232 + 3810 + 127) /
      // 255 = 137. The loop stops at three channels, so the canvas alpha stays 255.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((colour[c] * a + d[c] * (255 - a) + 127) / 255);
    }
  }
  return glyphs.getWidth();
}

Canvas shrink(const Canvas& frame, int factor) {
  Canvas out;
  // A factor below 1, or a frame smaller than one block, gives an empty canvas.
  if (factor < 1 || frame.width < factor || frame.height < factor) return out;
  // Integer division drops leftover columns and rows at the right and bottom; a 640 x 960 board at
  // factor 4 divides evenly into 160 x 240.
  out.width = frame.width / factor;
  out.height = frame.height / factor;
  out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  const int n = factor * factor;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        const uint8_t* row =
            &frame.pixels[(static_cast<size_t>(y * factor + dy) * frame.width + x * factor) * 4];
        for (int dx = 0; dx < factor; ++dx) {
          for (int c = 0; c < 3; ++c) sum[c] += row[dx * 4 + c];
        }
      }
      uint8_t* d = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
      // Half the block size is added to round to nearest: with 16 pixels and a sum of 1000, (1000
      // + 8) / 16 = 63. Alpha was already set to 255 by assign().
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

bool makeContactSheet(const SheetOptions& options) {
  const std::vector<int> levels =
      options.levels.empty() ? pf::sim::shippedLevels(options.dataDir) : options.levels;
  // Past this point the list has at least one level, which the front() and back() calls in the
  // title depend on.
  if (levels.empty()) {
    std::fprintf(stderr, "contact-sheet: no levels under %s/%s\n", options.dataDir.c_str(),
                 pf::formats::kLevelRoot);
    return false;
  }
  // Callers can fill SheetOptions without the command line's range check, and zero columns would
  // divide by zero in the row arithmetic below.
  const int columns = std::max(1, options.columns);
  const bool withMeter = !options.meterPath.empty();
  MeterMarks marks;
  if (withMeter) {
    std::string error;
    // Loaded before the host starts, so a bad table ends the run before any level is opened.
    if (!loadMeterMarks(options.meterPath, options.exceptionsPath, options.sourceDir, marks, error)) {
      std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
      return false;
    }
  }
  const int labelHeight = withMeter ? Layout::kMeterLabelHeight : Layout::kLabelHeight;
  const int titleHeight = Layout::kTitleHeight + (withMeter ? Layout::kLegendHeight : 0);

  // Zones in order, each with its levels: a zone starts a new block of rows.
  std::map<int, std::vector<int>> zones;
  // Levels 1 to 15 fall in zone 1 and level 16 opens zone 2. The map orders the zones, while
  // levels inside a zone keep the order of the list.
  for (int level : levels) zones[(level - 1) / Layout::kZoneLevels + 1].push_back(level);

  const int cellWidth = Layout::kTileWidth + Layout::kGap;
  const int cellHeight = Layout::kTileHeight + labelHeight + Layout::kGap;
  // For one zone of 15 levels in 5 columns without the meter: 20 + 44, then 30 + 3 rows of 284,
  // then 20 - 14, which makes 952.
  int height = Layout::kMargin + titleHeight;
  for (const auto& [zone, inZone] : zones) {
    const int rows = (static_cast<int>(inZone.size()) + columns - 1) / columns;
    height += Layout::kZoneHeadingHeight + rows * cellHeight;
  }
  // Each row carries a gap below it, so the last one is taken back before the bottom margin is
  // added. The width does the same for the last column: 40 + 5 x 174 - 14 = 896.
  height += Layout::kMargin - Layout::kGap;
  const int width = 2 * Layout::kMargin + columns * cellWidth - Layout::kGap;

  // Declared before the host, so on an early return the host is destroyed first and the settings
  // directory after it.
  ScratchSaveDir save;
  eng::HostOptions hostOptions;
  hostOptions.headless = true;
  hostOptions.mute = true;
  hostOptions.dataDir = options.dataDir;
  hostOptions.saveDir = save.path;
  hostOptions.width = Layout::kBoardWidth;
  hostOptions.height = Layout::kBoardHeight;
  auto host = std::make_unique<eng::DesktopHost>(hostOptions);
  if (!host->configure()) return false;
  if (!host->openWindow("contact sheet")) {
    std::fprintf(stderr, "contact-sheet: no GL ES context (set SDL_VIDEODRIVER=offscreen)\n");
    return false;
  }
  GameEngine::init();
  ZVInApp::getinstance()->LoadUserDefaults();
  GameEngine::getinstance()->LoadFont();

  Canvas page(width, height, kSheetColour);
  page.text("Plankfall levels " + rangeText(levels.front(), levels.back()), Layout::kMargin, Layout::kMargin,
            26.f, true, kTitleColour);

  if (withMeter) {
    // These count levels, not gates: a level that fails three gates adds one. A level with both
    // kinds of mark adds to both numbers although its frame is red.
    int failing = 0, excused = 0;
    for (int level : levels) {
      failing += marks.failing.count(level) > 0 ? 1 : 0;
      excused += marks.excepted.count(level) > 0 ? 1 : 0;
    }
    const int x = Layout::kMargin;
    // The three legend lines start at 56, 74 and 92, which keeps them above the first zone heading
    // at 122.
    const int legendY = Layout::kMargin + Layout::kTitleHeight - 8;
    page.text(
        "Under each board: the fewest cuts that win \u00b7 the share of aimed single cuts that win \u00b7", x,
        legendY, 14.f, false, kFigureColour);
    page.text("random sequences earning three stars \u00b7 orders of the hint cuts that lose.", x,
              legendY + 18, 14.f, false, kFigureColour);
    // The red part is drawn first because its returned width decides where the amber part begins.
    const int at = x + page.text("Red frame: fails a gate (" + std::to_string(failing) + ").  ", x,
                                 legendY + 36, 14.f, true, kFailColour);
    page.text("Amber frame: a listed exception (" + std::to_string(excused) + ").", at, legendY + 36, 14.f,
              true, kExceptionColour);
  }

  // From here y advances by the same heading and row heights that were summed into the page
  // height; a change to one must be made to the other, or the last tiles are clipped.
  int y = Layout::kMargin + titleHeight;
  int drawn = 0, missing = 0;
  for (const auto& [zone, inZone] : zones) {
    // Two zones share a theme: zones 1 and 2 give 100, 3 and 4 give 200, 5 and 6 give 300.
    const int theme = ((zone - 1) / 2 + 1) * 100;
    page.text("Zone " + std::to_string(zone) + "  \u00b7  levels " +
                  rangeText(inZone.front(), inZone.back()) + "  \u00b7  theme " + std::to_string(theme),
              Layout::kMargin, y + 4, 17.f, true, kFigureColour);
    y += Layout::kZoneHeadingHeight;
    for (size_t i = 0; i < inZone.size(); ++i) {
      const int level = inZone[i];
      // With 5 columns, index 7 lands in column 2 of row 1, both counted from zero.
      const int x = Layout::kMargin + static_cast<int>(i % columns) * cellWidth;
      const int top = y + static_cast<int>(i / columns) * cellHeight;
      const TileFigures figures = withMeter ? tileFigures(marks, level) : TileFigures();
      // The frame is a larger filled rectangle laid down first; the board and label then cover all
      // but its border. Red wins when a level has both failures and exceptions. The border of 3
      // fits inside the gap of 14 between tiles.
      if (!figures.failing.empty() || !figures.excepted.empty()) {
        const int f = Layout::kMarkFrame;
        page.fill(x - f, top - f, Layout::kTileWidth + 2 * f, Layout::kTileHeight + labelHeight + 2 * f,
                  figures.failing.empty() ? kExceptionColour : kFailColour);
      } else {
        page.fill(x - 1, top - 1, Layout::kTileWidth + 2, Layout::kTileHeight + labelHeight + 2, kTileFrame);
      }
      const Canvas board = captureBoard(*host, level, std::max(1, options.frames));
      // A level that fails to open gets a coloured tile and the run goes on, so one bad level does
      // not cost the whole sheet.
      if (board.pixels.empty()) {
        page.fill(x, top, Layout::kTileWidth, Layout::kTileHeight, kMissingColour);
        page.text("cannot be opened", x + 14, top + Layout::kTileHeight / 2 - 10, 15.f, false, kTitleColour);
        ++missing;
      } else {
        page.blit(shrink(board, Layout::kShrink), x, top);
        ++drawn;
      }
      const int labelTop = top + Layout::kTileHeight;
      page.fill(x, labelTop, Layout::kTileWidth, labelHeight, kLabelColour);
      const int numberWidth =
          page.text(std::to_string(level), x + 8, labelTop + 3, 20.f, true, kNumberColour);
      // Numbers narrower than 24 pixels are treated as 24 wide, so the targets line up from tile
      // to tile.
      page.text(std::to_string(pf::LevelTable::targetPercent(level)) + "%  \u00b7  " +
                    std::to_string(pf::LevelTable::cutBudget(level)) + " cuts",
                x + 8 + std::max(numberWidth, 24) + 10, labelTop + 7, 15.f, false, kFigureColour);
      if (withMeter) {
        // The 28 matches the first term of kMeterLabelHeight: 28 + 2 x 17 + 3 x 15 + 4 = 111
        // leaves room for two figure lines and three mark lines.
        int lineTop = labelTop + 28;
        // The size drops from 13 in half steps until the line fits 148 pixels, but stops at 10; a
        // line still too wide there is drawn at 10.
        for (const std::string& line : figures.figures) {
          // Shrunk a little when a line would run past the tile.
          float size = 13.f;
          while (size > 10.f && Canvas::textWidth(line, size, false) > Layout::kTileWidth - 12) size -= 0.5f;
          // Red here means the level has no row in the table, not that a gate failed.
          page.text(line, x + 8, lineTop, size, false, figures.inTable ? kTitleColour : kFailColour);
          lineTop += Layout::kFigureLine;
        }
        for (const auto& [line, colour] :
             markLines(figures, Layout::kTileWidth - 14, 12.f, Layout::kMarkLines)) {
          page.text(line, x + 8, lineTop, 12.f, true, colour);
          lineTop += Layout::kMarkLine;
        }
      }
    }
    const int rows = (static_cast<int>(inZone.size()) + columns - 1) / columns;
    y += rows * cellHeight;
  }
  // The director is reset while the host still exists, not after it has gone. What follows needs
  // just the page's own pixels.
  eng::Director::getInstance()->reset();
  host.reset();

  if (!eng::Image::savePng(options.outPath, page.width, page.height, page.pixels.data())) {
    std::fprintf(stderr, "contact-sheet: cannot write %s\n", options.outPath.c_str());
    return false;
  }
  // The temporary string behind the last c_str() lives until the printf call ends, so the pointer
  // holds for the whole call.
  std::printf("contact-sheet: %d level%s on %s (%d x %d)%s\n", drawn, drawn == 1 ? "" : "s",
              options.outPath.c_str(), page.width, page.height,
              missing > 0 ? (", " + std::to_string(missing) + " could not be opened").c_str() : "");
  // The PNG is written even when levels are missing, but the result is still false, which becomes
  // exit status 1.
  return missing == 0;
}

// Options are read as name and value pairs from left to right. --help ends the run with 0 as soon
// as it is reached, so an error further left is reported instead. A sheet that fails returns 1.
int contactSheetMain(int argc, char** argv) {
  const char* usage =
      "usage: contact-sheet --data DIR --out FILE [--levels A-B] [--frames N] [--columns N]\n"
      "                     [--meter TABLE [--exceptions FILE] [--source DIR]]\n";
  SheetOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", usage);
      return 0;
    }
    // Help has been handled above, so whatever comes here takes a value; an unknown option at the
    // very end is thus reported as needing one.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "contact-sheet: %s needs a value\n%s", arg.c_str(), usage);
      return 2;
    }
    const std::string value = argv[++i];
    auto count = [&](int& out, int lo, int hi) {
      // Accepts digits alone, so signs, spaces and decimals are refused. Five digits at most keep
      // the number well inside the range of atoi.
      if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos) {
        return false;
      }
      // The option is overwritten before its range is checked, which does no harm because a
      // refusal ends the run.
      out = std::atoi(value.c_str());
      return out >= lo && out <= hi;
    };
    bool ok = true;
    if (arg == "--data") {
      options.dataDir = value;
    } else if (arg == "--out") {
      options.outPath = value;
    } else if (arg == "--levels") {
      ok = pf::sim::parseLevelRange(value, options.levels);
    } else if (arg == "--frames") {
      ok = count(options.frames, 1, 36000);
    } else if (arg == "--columns") {
      ok = count(options.columns, 1, 30);
    } else if (arg == "--meter") {
      options.meterPath = value;
    } else if (arg == "--exceptions") {
      options.exceptionsPath = value;
    } else if (arg == "--source") {
      options.sourceDir = value;
    } else {
      std::fprintf(stderr, "contact-sheet: unexpected %s\n%s", arg.c_str(), usage);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "contact-sheet: bad value for %s: %s\n%s", arg.c_str(), value.c_str(), usage);
      return 2;
    }
  }
  if (options.dataDir.empty() || options.outPath.empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  // Both options are read just while loading the meter, so without --meter they would be silently
  // ignored; the command line is refused instead.
  if (options.meterPath.empty() && (!options.exceptionsPath.empty() || !options.sourceDir.empty())) {
    std::fprintf(stderr, "contact-sheet: --exceptions and --source go with --meter\n%s", usage);
    return 2;
  }
  return makeContactSheet(options) ? 0 : 1;
}

}  // namespace sheet
