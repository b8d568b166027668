// The current date and time in UTC, broken down.
#pragma once
#include <cstdint>

namespace tovak {

struct UtcTime {
  uint32_t year = 0;    // e.g. 2024
  uint32_t month = 0;   // 1-12
  uint32_t day = 0;     // 1-31
  uint32_t hour = 0;    // 0-23
  uint32_t minute = 0;  // 0-59
  uint32_t second = 0;  // 0-60
};

UtcTime CurrentUtcTime();

}  // namespace tovak
