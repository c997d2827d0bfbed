/*
 * A bounds-checked string list; resize must make room before setTexts can store anything.
 */
#include "framework/zvhText.h"

// The pointer refers to the stored string and ends when that string is replaced or the list
// resized.
const unsigned char* zvhText::geTexts(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_strings.size()) return nullptr;
  return reinterpret_cast<const unsigned char*>(m_strings[static_cast<size_t>(index)].c_str());
}

void zvhText::setTexts(int index, const unsigned char* text) {
  if (text == nullptr) return;
  setTexts(index, std::string(reinterpret_cast<const char*>(text)));
}

void zvhText::setTexts(int index, const std::string& bytes) {
  if (index < 0 || static_cast<size_t>(index) >= m_strings.size()) return;
  m_strings[static_cast<size_t>(index)] = bytes;
}
