#pragma once

// The contact sheet: every level's opening board, drawn by the real game through a headless GL
// context, shrunk to a tile with its number, target and cut budget, all on one PNG. It is how
// levels are reviewed side by side (readable at a glance, no two alike, nothing under the HUD).
//
//   contact-sheet --data DIR --out FILE [--levels A-B] [--frames N] [--columns N]
//                 [--meter TABLE [--exceptions FILE] [--source DIR]]
//
// With --meter, each tile also shows the difficulty meter's figures from that table (fewest
// cuts, the share of aimed single cuts that win, the share of random sequences earning three
// stars, the orders of the hint that lose), framed red with the gates it fails, or amber with
// the gates the exceptions list excuses (MeterFigures.h). --source marks stale rows too.
//
// Levels are grouped by zone of 15, each zone starting a new block of rows.

#include <cstdint>
#include <string>
#include <vector>

namespace sheet {

struct SheetOptions {
  std::string dataDir;
  std::string outPath;
  // Empty means every level of the game (1..90) whose level file exists.
  std::vector<int> levels;
  // Frames the level runs before its board is taken (the opening screenshots use 90).
  int frames = 90;
  int columns = 5;
  std::string meterPath;       // empty: no figures
  std::string exceptionsPath;  // with the meter: the known exceptions
  std::string sourceDir;       // with the meter: the level sources, for staleness
};

// An RGBA picture, rows top to bottom, opaque.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Canvas() = default;
  Canvas(int w, int h, uint32_t rgb);
  void fill(int x, int y, int w, int h, uint32_t rgb);
  // Copies `src` (opaque RGBA rows) with its top-left corner at (x, y); clipped to the canvas.
  void blit(const Canvas& src, int x, int y);
  // Draws text with the packaged font, its top-left corner at (x, y); returns its width.
  int text(const std::string& s, int x, int y, float size, bool bold, uint32_t rgb);
  // The width `text` would draw, drawing nothing.
  static int textWidth(const std::string& s, float size, bool bold);
};

// A frame shrunk by a whole factor, each tile pixel the mean of factor × factor pixels.
Canvas shrink(const Canvas& frame, int factor);

// Tile and sheet geometry, in sheet pixels.
struct Layout {
  static constexpr int kBoardWidth = 640;
  static constexpr int kBoardHeight = 960;
  static constexpr int kShrink = 4;
  static constexpr int kTileWidth = kBoardWidth / kShrink;
  static constexpr int kTileHeight = kBoardHeight / kShrink;
  static constexpr int kLabelHeight = 30;
  // With the meter's figures: two lines of figures and up to three of marks.
  static constexpr int kFigureLine = 17;
  static constexpr int kMarkLine = 15;
  static constexpr int kMarkLines = 3;
  static constexpr int kMeterLabelHeight = 28 + 2 * kFigureLine + kMarkLines * kMarkLine + 4;
  static constexpr int kLegendHeight = 58;
  static constexpr int kMarkFrame = 3;
  static constexpr int kGap = 14;
  static constexpr int kMargin = 20;
  static constexpr int kTitleHeight = 44;
  static constexpr int kZoneHeadingHeight = 30;
  static constexpr int kZoneLevels = 15;
};

// Renders the sheet and writes it; false with a message on stderr.
bool makeContactSheet(const SheetOptions& options);
// The command line above; the exit status (2 for a bad command line).
int contactSheetMain(int argc, char** argv);

}  // namespace sheet
