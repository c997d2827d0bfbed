/*
 * Splits 16-bit and 32-bit values into bytes, high byte first, on one growing buffer: PutShort(-2)
 * appends FF FE.
 */
#include "formats/BigEndianWriter.h"

namespace pf::formats {

void BigEndianWriter::PutShort(int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  bytes_.push_back(static_cast<uint8_t>(bits >> 8));
  bytes_.push_back(static_cast<uint8_t>(bits & 0xFF));
}

void BigEndianWriter::PutInt(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // Shifts run 24, 16, 8, 0.
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

}  // namespace pf::formats
