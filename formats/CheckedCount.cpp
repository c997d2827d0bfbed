/*
 * Reads a table's 16-bit count and compares the bytes its entries need with those left in the
 * stream.
 */
#include "formats/CheckedCount.h"

#include "formats/ZVMemoryStream.h"

namespace pf::formats {

bool ReadCheckedCount(ZVMemoryStream& stream, const char* what, uint32_t entryBytes, int16_t& count,
                      std::string& reason) {
  if (stream.Remaining() < 2) {
    reason = std::string("file ends before the ") + what + " count";
    return false;
  }
  count = stream.ReadShort();
  if (count < 0) {
    reason = std::string("negative ") + what + " count " + std::to_string(count);
    return false;
  }
  // The product is 64-bit so that it cannot wrap; a count of 3 with 4-byte entries needs 12 bytes
  // after the count.
  const uint64_t needed = static_cast<uint64_t>(count) * entryBytes;
  if (needed > stream.Remaining()) {
    reason = std::to_string(count) + " " + what + " entries need " + std::to_string(needed) +
             " bytes but only " + std::to_string(stream.Remaining()) + " are left";
    return false;
  }
  return true;
}

}  // namespace pf::formats
