/*
 * Reads the system clock and splits it into UTC calendar fields with gmtime_r; when the conversion
 * fails the returned UtcTime keeps its default values.
 */
#include "platform/utc_time.h"

#include <chrono>
#include <ctime>

namespace tovak {

UtcTime CurrentUtcTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm fields{};
  UtcTime time;
  if (!gmtime_r(&now, &fields)) return time;
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
  time.year = static_cast<uint32_t>(fields.tm_year + 1900);
  time.month = static_cast<uint32_t>(fields.tm_mon + 1);
  time.day = static_cast<uint32_t>(fields.tm_mday);
  time.hour = static_cast<uint32_t>(fields.tm_hour);
  time.minute = static_cast<uint32_t>(fields.tm_min);
  time.second = static_cast<uint32_t>(fields.tm_sec);
  return time;
}

}  // namespace tovak
