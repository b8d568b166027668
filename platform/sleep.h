// Pausing the calling thread.
#pragma once
#include <cstdint>

namespace tovak {

void SleepMilliseconds(uint32_t milliseconds);

}  // namespace tovak
