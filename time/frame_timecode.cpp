#include "time/frame_timecode.h"

#include <cstdio>

namespace tovak {

std::string FramesToTimecode(int64_t frames, uint32_t fps, bool drop) {
  if (fps == 0) return {};
  const bool negative = frames < 0;
  // Far past any day: the count is kept in unsigned arithmetic.
  uint64_t count = negative ? 0 - static_cast<uint64_t>(frames) : static_cast<uint64_t>(frames);
  // Drop frame only exists for the rates that run slow by 1000/1001.
  const uint64_t dropped = drop && fps % 30 == 0 ? fps / 15 : 0;
  if (dropped) {
    const uint64_t perMinute = fps * 60 - dropped;
    const uint64_t perTenMinutes = fps * 600 - dropped * 9;
    const uint64_t tens = count / perTenMinutes;
    const uint64_t rest = count % perTenMinutes;
    count += dropped * 9 * tens;
    if (rest >= dropped) count += dropped * ((rest - dropped) / perMinute);
  }
  const uint64_t ff = count % fps;
  const uint64_t seconds = count / fps;
  char text[48];
  std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu%c%02llu", negative ? "-" : "",
                static_cast<unsigned long long>(seconds / 3600), static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60), dropped ? ';' : ':',
                static_cast<unsigned long long>(ff));
  return text;
}

}  // namespace tovak
