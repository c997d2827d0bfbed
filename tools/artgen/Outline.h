// Clip outlines: the convex polygon around a clip picture's visible pixels, as
// the physics and the textured polygon use it (counter-clockwise, y upwards,
// origin at the picture's lower-left corner, whole pixels).
//
// Text form written next to each clip picture (NAME.outline):
//   # comment lines
//   size W H
//   vertices N
//   X Y            (N lines, counter-clockwise)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf::artgen {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // row 0 is the top row of the picture

  uint8_t at(int x, int row) const { return alpha[static_cast<size_t>(row) * width + x]; }
};

struct OutlineOptions {
  int threshold = 24;      // alpha counted as visible
  double tolerance = 1.5;  // how far (pixels) an edge may move outwards to drop a vertex
  int maxVertices = 16;
};

// Counter-clockwise convex hull (Andrew's monotone chain); collinear points dropped.
std::vector<Point> ConvexHull(std::vector<Point> points);

double SignedArea(const std::vector<Point>& poly);

// True for a strictly convex, counter-clockwise polygon of at least three vertices.
bool IsConvexCounterClockwise(const std::vector<Point>& poly);

// The outline of the visible pixels: their hull, simplified by moving edges
// outwards (never cutting into the art) while staying inside the picture,
// rounded to whole pixels. Empty when nothing is visible.
std::vector<Point> OutlineFromAlpha(const AlphaMask& mask, const OutlineOptions& options);

// The picture's full rectangle, for clips whose outline is not their art.
std::vector<Point> RectangleOutline(int width, int height);

std::string FormatOutline(int width, int height, const std::vector<Point>& poly, const std::string& comment);

// Parses the text form; false with *error set when malformed.
bool ParseOutline(const std::string& text, int* width, int* height, std::vector<Point>* poly,
                  std::string* error);

}  // namespace pf::artgen
