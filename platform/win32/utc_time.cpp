/*
 * Reads the current system time in UTC to the second; milliseconds and the weekday are dropped.
 */
#include "platform/utc_time.h"

#include <windows.h>

namespace tovak {

UtcTime CurrentUtcTime() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  UtcTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  return time;
}

}  // namespace tovak
