// Fixed-width integers and the 80-bit extended float stored in either byte
// order: the one set of loaders for every file format the library reads.
// This folder is the bottom level: it includes only the standard library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tovak {

inline uint16_t LoadU16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1])
                   : static_cast<uint16_t>((p[1] << 8) | p[0]);
}

inline uint32_t LoadU32(const uint8_t* p, bool bigEndian) {
  if (bigEndian)
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

inline uint64_t LoadU64(const uint8_t* p, bool bigEndian) {
  uint64_t a = LoadU32(p, bigEndian), b = LoadU32(p + 4, bigEndian);
  return bigEndian ? (a << 32) | b : (b << 32) | a;
}

inline uint16_t LoadLe16(const uint8_t* p) { return LoadU16(p, false); }
inline uint32_t LoadLe32(const uint8_t* p) { return LoadU32(p, false); }
inline uint64_t LoadLe64(const uint8_t* p) { return LoadU64(p, false); }
inline uint16_t LoadBe16(const uint8_t* p) { return LoadU16(p, true); }
inline uint32_t LoadBe32(const uint8_t* p) { return LoadU32(p, true); }

// A signed or unsigned integer of 1, 2, 4 or 8 bytes, widened to 64 bits.
inline int64_t LoadInteger(const uint8_t* p, size_t size, bool bigEndian, bool isSigned) {
  switch (size) {
    case 1: return isSigned ? int64_t{static_cast<int8_t>(p[0])} : int64_t{p[0]};
    case 2: {
      uint16_t v = LoadU16(p, bigEndian);
      return isSigned ? int64_t{static_cast<int16_t>(v)} : int64_t{v};
    }
    case 4: {
      uint32_t v = LoadU32(p, bigEndian);
      return isSigned ? int64_t{static_cast<int32_t>(v)} : int64_t{v};
    }
    default: return static_cast<int64_t>(LoadU64(p, bigEndian));
  }
}

// An 80-bit IEEE 754 extended number, most significant byte first (the AIFF
// sample rate). An exponent of all ones gives HUGE_VAL (an infinity) with the sign.
double ExtendedToDouble(const uint8_t bytes[10]);

}  // namespace tovak
