#pragma once

// Minimal UTF-8 helpers for the source forms.

#include <cstdint>
#include <string>

namespace pf::formats {

// The code point starting at `pos`, advancing `pos`; -1 for a malformed sequence.
int32_t DecodeUtf8(const std::string& text, size_t& pos);
std::string EncodeUtf8(int32_t codePoint);

}  // namespace pf::formats
