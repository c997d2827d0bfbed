/*
 * Turns the meter's table into the text and marks of each tile. loadMeterMarks reads the files and
 * hands their text to meterMarksFrom, which parses it, checks the gates and sorts them by level
 * into failing and excused. tileFigures then looks up one level in the finished marks and formats
 * its lines, without changing them.
 */
#include "apps/contact-sheet/MeterFigures.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace sheet {

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file succeeds with empty text; just a
// file that cannot be opened returns false.
bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

}  // namespace

std::string shareText(int part, int whole) {
  if (whole <= 0) return "\u2013";
  // Multiplying by 100.0 first makes the division a floating-point one. 1 of 40 prints as "2.5%"
  // and 3 of 20 as "15%".
  const double percent = 100.0 * part / whole;
  char buffer[32];
  // Small shares are what the gates look at (2 %, 10 %): keep a decimal below 10 %.
  std::snprintf(buffer, sizeof buffer, percent < 10.0 ? "%.1f%%" : "%.0f%%", percent);
  return buffer;
}

bool meterMarksFrom(const std::string& tableText, const std::string& exceptionsText,
                    const std::string& sourceDir, MeterMarks& marks, std::string& error) {
  // Starts from empty marks, so nothing from an earlier load survives, even when parsing fails.
  marks = MeterMarks();
  std::vector<pf::sim::LevelRating> table;
  if (!pf::sim::parseRatingCsv(tableText, table, error)) {
    error = "the meter's table: " + error;
    return false;
  }
  std::set<std::pair<int, std::string>> exceptions;
  if (!exceptionsText.empty() && !pf::sim::parseGateExceptions(exceptionsText, exceptions, error)) {
    error = "the exceptions: " + error;
    return false;
  }
  // If a level has several rows, the last one wins.
  for (const pf::sim::LevelRating& r : table) marks.ratings[r.level] = r;
  std::set<std::pair<int, std::string>> seen;
  for (const pf::sim::GateFailure& f : pf::sim::checkGates(table, sourceDir)) {
    // A gate reported twice for a level is listed once, and an excused one is left out. The rest
    // keep the order in which checkGates gave them.
    if (!seen.insert({f.level, f.gate}).second || exceptions.count({f.level, f.gate}) > 0) continue;
    marks.failing[f.level].push_back(f.gate);
  }
  // Every listed exception is marked, whether or not the level fails that gate at present, in
  // order of gate name within a level.
  for (const auto& [level, gate] : exceptions) marks.excepted[level].push_back(gate);
  return true;
}

bool loadMeterMarks(const std::string& tablePath, const std::string& exceptionsPath,
                    const std::string& sourceDir, MeterMarks& marks, std::string& error) {
  std::string table, exceptions;
  if (!readText(tablePath, table)) {
    error = "cannot read the meter's table " + tablePath;
    return false;
  }
  if (!exceptionsPath.empty() && !readText(exceptionsPath, exceptions)) {
    error = "cannot read the exceptions " + exceptionsPath;
    return false;
  }
  return meterMarksFrom(table, exceptions, sourceDir, marks, error);
}

TileFigures tileFigures(const MeterMarks& marks, int level) {
  TileFigures out;
  const auto found = marks.ratings.find(level);
  if (found != marks.ratings.end()) {
    const pf::sim::LevelRating& r = found->second;
    out.inTable = true;
    // A count of zero or less prints as "?", and shares print as a dash unless the row is marked
    // full.
    out.figures.push_back("fewest " + (r.fewestCuts > 0 ? std::to_string(r.fewestCuts) : std::string("?")) +
                          " \u00b7 1 cut wins " +
                          (r.full ? shareText(r.singleWins, r.singleCuts) : "\u2013"));
    out.figures.push_back("3 stars " + (r.full ? shareText(r.sequenceThreeStars, r.sequences) : "\u2013") +
                          " \u00b7 orders lost " + std::to_string(r.ordersLost) + "/" +
                          std::to_string(r.orders));
  } else {
    out.figures.push_back("not in the meter's table");
  }
  // Looked up apart from the ratings, so a level with no row in the table can still show its
  // exceptions.
  if (auto f = marks.failing.find(level); f != marks.failing.end()) out.failing = f->second;
  if (auto e = marks.excepted.find(level); e != marks.excepted.end()) out.excepted = e->second;
  return out;
}

}  // namespace sheet
