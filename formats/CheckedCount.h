#pragma once

#include <cstdint>
#include <string>

namespace pf::formats {

class ZVMemoryStream;

// Reads a 16-bit entry count and checks it against the bytes left, so that a damaged
// count never drives an allocation or a read past the end. False, with `reason` set,
// when the count is missing or negative, or its count × entryBytes bytes are more than
// remain. `what` names the table in the reason ("clip", "vertex", ...).
bool ReadCheckedCount(ZVMemoryStream& stream, const char* what, uint32_t entryBytes, int16_t& count,
                      std::string& reason);

}  // namespace pf::formats
