/*
 * Builds OMF edit rates from the project's rate codes and converts counts between rates. Products
 * are formed exactly in 128 bits, and results outside int64_t saturate.
 */
#include "omf_export/export_rates.h"

#include <limits>

namespace tovak {

namespace {

using Wide = __int128;

// Saturates at the int64_t limits instead of wrapping.
int64_t Clamp(Wide v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

bool Usable(omfRational_t r) { return r.numerator > 0 && r.denominator > 0; }

}  // namespace

omfRational_t SampleRateEditRate(SampleRateCode code) {
  // The low four bits choose the base rate. The flags are tested in order, and only the first one
  // set applies.
  const int32_t base = static_cast<int32_t>(SampleRateHzInteger(code & 0x0F));
  if (base == 0) return {44100, 1};
  if (code & kSampleRatePullDown) return {base * 1000, 1001};
  if (code & kSampleRatePullUp) return {base * 1001, 1000};
  if (code & kSampleRateFilmToPal) return {base * 24, 25};
  if (code & kSampleRatePalToFilm) return {base * 25, 24};
  return {base, 1};
}

omfRational_t FrameRateEditRate(FrameRateCode code) {
  switch (code) {
    case kFrameRate24:
    case kFrameRate24On25:
      return {24, 1};
    case kFrameRate2997:
    case kFrameRate2997Drop:
      return {30000, 1001};
    case kFrameRate30:
    case kFrameRate30Drop:
      return {30, 1};
    case kFrameRate23976:
      return {24000, 1001};
    default:
      return {25, 1};
  }
}

int64_t ToEditUnits(uint64_t samples, omfRational_t editRate, omfRational_t sampleRate) {
  if (!Usable(editRate) || !Usable(sampleRate)) return 0;
  // Example: 48000 samples at 48000/1 into 30000/1001 gives 1,440,000,000 / 48,048,000, about
  // 29.97, which truncates to 29.
  const Wide numerator = Wide(samples) * editRate.numerator * sampleRate.denominator;
  const Wide denominator = Wide(editRate.denominator) * sampleRate.numerator;
  return Clamp(numerator / denominator);
}

int64_t ConvertEditUnitsUp(int64_t units, omfRational_t from, omfRational_t to) {
  if (units <= 0) return 0;
  // A zero or negative length gives 0, and an unusable rate returns units unchanged.
  if (!Usable(from) || !Usable(to)) return units;
  const Wide numerator = Wide(units) * to.numerator * from.denominator;
  const Wide denominator = Wide(to.denominator) * from.numerator;
  // Adding den - 1 turns truncation into a ceiling: 10 units at 24/1 into 25/1 gives (250 + 23) /
  // 24 = 11.
  return Clamp((numerator + denominator - 1) / denominator);
}

}  // namespace tovak
