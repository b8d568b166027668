/*
 * Fills a Guid from sixteen bytes of std::random_device output and sets the version and variant
 * bits. The bytes go into the fields big-endian, so FormatGuid prints them in byte order.
 */
#include "platform/guid.h"

#include <random>

namespace tovak {

bool NewGuid(Guid& guid) {
  uint8_t bytes[16];
  try {
    std::random_device device;
    // Each 32-bit draw fills four bytes, low byte first; four draws cover all sixteen.
    for (size_t i = 0; i < sizeof bytes; i += 4) {
      const uint32_t word = device();
      for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
  } catch (const std::exception&) {
    return false;
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  guid.data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  guid.data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid.data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  for (size_t i = 0; i < 8; ++i) guid.data4[i] = bytes[8 + i];
  return true;
}

}  // namespace tovak
