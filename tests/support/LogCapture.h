#pragma once

// Collects every log line while alive. A test that expects error lines declares it by holding a
// capture: errors it takes are not held against the test by the error listener (ErrorListener.h).

#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace pf::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line, info and error, in order.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // How many lines contain `needle`.
  size_t count(const std::string& needle) const;
  void clear();

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
};

}  // namespace pf::test
