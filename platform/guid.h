// New random identifiers.
#pragma once
#include <cstdint>
#include <string>

namespace tovak {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
};

// A random version-4 UUID; false when no randomness is available.
bool NewGuid(Guid& guid);

// Lowercase "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
std::string FormatGuid(const Guid& guid);

}  // namespace tovak
