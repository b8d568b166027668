// Folder time/: sample-rate and frame-rate codes, every conversion between
// samples, frames, timecode text and edit rates. Bottom level: includes only
// the standard library.
//
// Arithmetic shared by the time conversions: the rounding addend and a
// truncation that never leaves the unsigned 64-bit range.
#pragma once
#include <cmath>
#include <cstdint>

namespace tovak::time_detail {

// 0.005 narrowed to single precision and widened again (0.004999999888241291):
// positions written by earlier versions were rounded with this value, so it
// stays bit-exact.
inline constexpr double kRoundingAddend = static_cast<double>(0.005f);

inline constexpr double kTwoTo64 = 18446744073709551616.0;

// Truncation toward zero into 0 .. 2^64 - 1; NaN and negatives give 0, values
// at or past 2^64 give all ones instead of undefined behaviour.
inline uint64_t TruncateToU64(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= kTwoTo64) return UINT64_MAX;
  return static_cast<uint64_t>(value);
}

// Samples per frame is finite and positive for every rate we can convert
// with; the unrecognised sample rate (exact rate 0.0) gives 0.
inline bool UsableSamplesPerFrame(double spf) { return spf > 0.0 && std::isfinite(spf); }

}  // namespace tovak::time_detail
