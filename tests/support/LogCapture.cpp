#include "tests/support/LogCapture.h"

namespace pf::test {

LogCapture::LogCapture() {
  eng::setLogSink([this](eng::LogLevel level, const std::string& line) {
    m_lines.push_back(line);
    if (level == eng::LogLevel::Error) m_errors.push_back(line);
  });
}

LogCapture::~LogCapture() {
  eng::setLogSink({});
}

size_t LogCapture::count(const std::string& needle) const {
  size_t n = 0;
  for (const std::string& line : m_lines) n += line.find(needle) != std::string::npos;
  return n;
}

void LogCapture::clear() {
  m_lines.clear();
  m_errors.clear();
}

}  // namespace pf::test
