/*
 * Converts a big-endian 80-bit extended float (sign bit, 15-bit exponent, 64-bit mantissa with an
 * explicit integer bit) to a double.
 */
#include "bytes/byte_order.h"

#include <cmath>

namespace tovak {

double ExtendedToDouble(const uint8_t bytes[10]) {
  const bool negative = (bytes[0] & 0x80) != 0;
  const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
  const uint32_t hi = LoadBe32(bytes + 2);
  const uint32_t lo = LoadBe32(bytes + 6);
  double value;
  if (exponent == 0 && hi == 0 && lo == 0) {
    value = 0.0;
  } else if (exponent == 0x7FFF) {
    value = HUGE_VAL;
  } else {
    // The mantissa's top bit is the integer bit, so `hi` is scaled by 2^(e-16383-31) and `lo` by
    // 2^(e-16383-63); for 48000, e=0x400E and hi=0xBB800000 give 3145728000/65536 = 48000.
    value = std::ldexp(static_cast<double>(hi), exponent - 16383 - 31) +
            std::ldexp(static_cast<double>(lo), exponent - 16383 - 63);
  }
  return negative ? -value : value;
}

}  // namespace tovak
