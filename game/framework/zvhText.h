#pragma once

// One text table of a zvh asset: the strings a text module shows, as the file's raw bytes, each
// with a terminating zero byte. Owned by zvhResourceManager's text cache.

#include <string>
#include <vector>

class zvhText {
 public:
  zvhText() = default;
  zvhText(const zvhText&) = delete;
  zvhText& operator=(const zvhText&) = delete;

  int getCount() const { return m_count; }
  void setCount(int count) { m_count = count; }
  size_t size() const { return m_strings.size(); }
  void resize(size_t n) { m_strings.resize(n); }

  // The string at `index`, or null outside 0 .. size - 1.
  const unsigned char* geTexts(int index) const;
  // Stores a copy of a zero-terminated string at an index inside the list; other indexes are ignored.
  void setTexts(int index, const unsigned char* text);
  void setTexts(int index, const std::string& bytes);

 private:
  int m_count = 0;
  std::vector<std::string> m_strings;
};
