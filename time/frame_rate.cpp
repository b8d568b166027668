/*
 * Converts between sample positions and video frames by looking up the TimecodeFormat record for a
 * frame-rate code and dividing the exact sample rate by its picture rate to get samples per frame.
 * Every conversion derives that one ratio first and bails out when it is zero or not finite.
 * Positions are rounded with kRoundingAddend before they are truncated into 64 bits.
 */
#include "time/frame_rate.h"

#include <cmath>

#include "time/time_arithmetic.h"

namespace tovak {
namespace {

using time_detail::kRoundingAddend;
using time_detail::kTwoTo64;
using time_detail::TruncateToU64;
using time_detail::UsableSamplesPerFrame;

// Frames per unit of each digit, from tens of hours down to frames. At 24 fps an hour is 86400
// frames, so tens of hours weigh 864000 and tens of seconds weigh 240.
constexpr std::array<uint32_t, 8> kWeights24 = {864000, 86400, 14400, 1440, 240, 24, 10, 1};
constexpr std::array<uint32_t, 8> kWeights25 = {900000, 90000, 15000, 1500, 250, 25, 10, 1};
constexpr std::array<uint32_t, 8> kWeights30 = {1080000, 108000, 18000, 1800, 300, 30, 10, 1};
// A drop-frame minute holds 1798 frame numbers, which is 1800 less the two skipped. Ten minutes
// hold 17982 because the tenth minute skips none, and an hour holds 6 x 17982 = 107892. Seconds
// and frames keep their plain weights.
constexpr std::array<uint32_t, 8> kWeights30Drop = {1078920, 107892, 17982, 1798,
                                                    300,     30,     10,    1};

constexpr double kNtsc = 30000.0 / 1001.0;
constexpr double kNtscFilm = 24000.0 / 1001.0;

// Indexed by FrameRateCode, so the row order must follow kFrameRate24 through kFrameRate25On24.
// The 29.97 rows give a day of 86400 x 1001 / 1000 seconds. The drop rows use 86313.6, which is
// the 24 x 107892 = 2589408 frame labels of a drop-frame day at 30 per second.
constexpr std::array<TimecodeFormat, 9> kFormats = {{
    {24.0, 24, false, kWeights24, 1, 1, 86400},
    {25.0, 25, false, kWeights25, 1, 1, 86400},
    {kNtsc, 30, false, kWeights30, 1001, 1000, 86400},
    {kNtsc, 30, true, kWeights30Drop, 1001, 1000, 86313.6},
    {30.0, 30, false, kWeights30, 1, 1, 86400},
    {30.0, 30, true, kWeights30Drop, 1, 1, 86313.6},
    {24.0, 25, false, kWeights25, 25, 24, 86400},
    {kNtscFilm, 24, false, kWeights24, 1001, 1000, 86400},
    {25.0, 24, false, kWeights24, 24, 25, 86400},
}};

}  // namespace

// Codes past 8 fall back to the 25 fps record, the same default NominalFramesPerSecond uses.
const TimecodeFormat& TimecodeFormatFor(FrameRateCode code) {
  return code < kFormats.size() ? kFormats[code] : kFormats[kFrameRate25];
}

// For every code this returns the same count as the timecodeFramesPerSecond field of
// TimecodeFormatFor(code), without the table lookup.
uint32_t NominalFramesPerSecond(FrameRateCode code) {
  switch (code) {
    case 0: case 7: case 8: return 24;
    case 2: case 3: case 4: case 5: return 30;
    default: return 25;
  }
}

double SamplesPerFrame(FrameRateCode frameRate, SampleRateCode sampleRate) {
  return SampleRateHz(sampleRate) / TimecodeFormatFor(frameRate).framesPerSecond;
}

uint64_t SamplesPerTimecodeDay(FrameRateCode frameRate, SampleRateCode sampleRate) {
  const TimecodeFormat& format = TimecodeFormatFor(frameRate);
  // Adding 0.5 before truncating rounds to nearest. For example, code 2 at 48 kHz gives 86400 x
  // 1001 x 48000 / 1000 = 4151347200 samples. An unrecognised sample rate makes the product 0.
  const double samples = format.dayC * format.dayA * SampleRateHz(sampleRate) / format.dayB + 0.5;
  if (samples >= kTwoTo64) return UINT64_MAX;
  return TruncateToU64(samples);
}

uint64_t FramesToSamples(uint32_t frames, FrameRateCode frameRate, SampleRateCode sampleRate) {
  const double spf = SamplesPerFrame(frameRate, sampleRate);
  if (!UsableSamplesPerFrame(spf)) return 0;
  // The addend lifts products that land a hair below an integer. At 29.97 fps and 48 kHz, spf is
  // 1601.6, so frame 5 gives 8008 and frame 1 gives 1601.
  return TruncateToU64(spf * frames + kRoundingAddend);
}

uint64_t SnapToFrame(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate,
                     uint32_t roundingMode) {
  const double spf = SamplesPerFrame(frameRate, sampleRate);
  if (!UsableSamplesPerFrame(spf)) return samples;
  // n is the index of the frame that holds `samples`, and at and next are that frame's start and
  // the following start, rounded as FramesToSamples rounds them. At 25 fps and 48 kHz (spf 1920),
  // 2000 samples give n = 1, at = 1920 and next = 3840. Rounding up yields 3840, while rounding
  // down or to nearest yields 1920.
  const double n = std::floor(static_cast<double>(samples) / spf);
  const uint64_t at = TruncateToU64(spf * n + kRoundingAddend);
  const uint64_t next = TruncateToU64(spf * (n + 1.0) + kRoundingAddend);
  switch (roundingMode) {
    case kRoundUp:
      return samples == at ? at : next;
    case kRoundNearest: {
      const double past = static_cast<double>(samples - at);
      // A zero remainder keeps a position that is already on a boundary. A remainder of exactly
      // half a frame fails the < test and goes to next.
      return (past == 0.0 || past < spf * 0.5) ? at : next;
    }
    default:
      return at;
  }
}

uint64_t SubframeSamples(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate) {
  const double spf = SamplesPerFrame(frameRate, sampleRate);
  if (!UsableSamplesPerFrame(spf)) return 0;
  const double frames = static_cast<double>(samples) / spf;
  // The whole frames are taken at full width so the fraction stays right
  // for counts past 2^32 frames (positions before zero among them).
  const double whole = static_cast<double>(TruncateToU64(frames));
  // With 25 fps and 48 kHz, 2000 samples are 1.0417 frames, and the fraction times 1920 gives 80.
  return TruncateToU64((frames - whole) * spf + kRoundingAddend);
}

}  // namespace tovak
