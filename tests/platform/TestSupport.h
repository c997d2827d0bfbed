/*
 * Gives tests a scratch folder, whole-file byte reads and writes, and a record of log output. The
 * folder and the log capture are tied to scope: their destructors delete the files and detach the
 * log sink.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace pftest {

// A fresh folder under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pf-platform-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is copied only afterwards.
    char* made = mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr);
    m_path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which would end the program
    // from a destructor.
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& rel) const { return m_path + "/" + rel; }

 private:
  std::string m_path;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the destructor must clear it. It installs an empty
    // sink and does not bring back an earlier one, so captures should not be nested.
    eng::setLogSink([this](eng::LogLevel, const std::string& line) { m_lines.push_back(line); });
  }
  ~LogCapture() { eng::setLogSink({}); }
  const std::vector<std::string>& lines() const { return m_lines; }
  // Counts matching lines, so two hits in one line add 1.
  size_t count(const std::string& needle) const {
    size_t n = 0;
    for (const auto& l : m_lines) n += l.find(needle) != std::string::npos;
    return n;
  }
  void clear() { m_lines.clear(); }

 private:
  std::vector<std::string> m_lines;
};

}  // namespace pftest
