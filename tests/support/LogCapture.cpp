/*
 * Keeps a log sink installed for the object's lifetime that copies lines into its vectors.
 */
#include "tests/support/LogCapture.h"

namespace pf::test {

LogCapture::LogCapture() {
  eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
    lines_.push_back(line);
    if (level == eng::LogLevel::Error) errors_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Sets an empty sink, not the previous one, so captures must not nest.
  eng::setLogSink({});
}

size_t LogCapture::count(const std::string& needle) const {
  size_t n = 0;
  for (const std::string& line : lines_) n += line.find(needle) != std::string::npos;
  return n;
}

void LogCapture::clear() {
  lines_.clear();
  errors_.clear();
}

}  // namespace pf::test
