#pragma once

// The difficulty meter's figures printed under each board of the contact sheet, read from the
// meter's table (tests/levels/meter.csv), with a mark for each gate a level fails and for each
// gate it is excused from (tests/levels/meter_exceptions.txt).

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/plankfall-sim/Meter.h"

namespace sheet {

struct MeterMarks {
  std::map<int, pf::sim::LevelRating> ratings;       // by level
  std::map<int, std::vector<std::string>> failing;   // gates failed and not excused
  std::map<int, std::vector<std::string>> excepted;  // gates the exceptions list excuses
};

// Reads the table, and the exceptions and level sources when given (empty: none), and checks
// the gates; false with `error` saying which file is wrong and how.
bool loadMeterMarks(const std::string& tablePath, const std::string& exceptionsPath,
                    const std::string& sourceDir, MeterMarks& marks, std::string& error);

// The same from text already read (empty exceptions: none). With `sourceDir`, a level whose
// source changed since the table was made fails "stale".
bool meterMarksFrom(const std::string& tableText, const std::string& exceptionsText,
                    const std::string& sourceDir, MeterMarks& marks, std::string& error);

// What a level's tile says beneath its number: the figures on two lines, then the marks.
struct TileFigures {
  bool inTable = false;
  std::vector<std::string> figures;
  std::vector<std::string> failing;
  std::vector<std::string> excepted;
};
TileFigures tileFigures(const MeterMarks& marks, int level);

// "12.5%" of a share, "–" when nothing was tried.
std::string shareText(int part, int whole);

}  // namespace sheet
