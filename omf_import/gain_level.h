// Levels in hundredths of a decibel from the amplitude ratios OMF files
// store: gain multipliers as rationals, older PVOL levels as fixed point.
#pragma once
#include <cstdint>
#include <optional>

namespace tovak {

// The level that stands for silence: the lowest the 16-bit field holds.
inline constexpr int16_t kSilentLevel = -32768;

// 20 x log10(ratio) in hundredths of a dB, cut toward zero. A ratio of 0 or
// below (no sound, or an inverted one we cannot carry) gives kSilentLevel;
// levels beyond the 16-bit range are held at its ends. Empty for a zero
// denominator: the value means nothing.
std::optional<int16_t> LevelFromRatio(int64_t numerator, int64_t denominator);

// PVOL level (2^29 is unity) when LevelSet is true, else 0.
int16_t PvolLevel(bool levelSet, int32_t level);

}  // namespace tovak
