/*
 * Converts amplitude ratios into 16-bit levels in hundredths of a dB. PvolLevel passes its
 * fixed-point level through LevelFromRatio with 2^29 as the denominator.
 */
#include "omf_import/gain_level.h"

#include <cmath>
#include <limits>

namespace tovak {

std::optional<int16_t> LevelFromRatio(int64_t numerator, int64_t denominator) {
  if (denominator == 0) return std::nullopt;
  const double ratio = static_cast<double>(numerator) / static_cast<double>(denominator);
  if (!(ratio > 0.0)) return kSilentLevel;
  const double level = std::trunc(20.0 * std::log10(ratio) * 100.0);
  if (level <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (level >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(level);
}

int16_t PvolLevel(bool levelSet, int32_t level) {
  if (!levelSet) return 0;
  // The denominator is never zero here, so the optional always holds a value. For example, level
  // 2^28 gives ratio 0.5, and 20 x log10(0.5) x 100 ≈ -602.06, which is cut to -602.
  return *LevelFromRatio(level, int64_t{1} << 29);
}

}  // namespace tovak
