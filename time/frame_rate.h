// Timecode frame-rate codes and the conversions between sample counts and
// video frames. All arithmetic is double precision with the exact rounding
// older files were written with; nothing here keeps state or allocates.
#pragma once
#include <array>
#include <cstdint>

#include "time/sample_rate.h"

namespace tovak {

// 0 24 fps, 1 25 fps, 2 29.97 fps, 3 29.97 fps drop-frame, 4 30 fps,
// 5 30 fps drop-frame, 6 24 fps counted by 25-frame timecode, 7 23.976 fps,
// 8 25 fps counted by 24-frame timecode. Any other value behaves as 1.
using FrameRateCode = uint32_t;

inline constexpr FrameRateCode kFrameRate24 = 0;
inline constexpr FrameRateCode kFrameRate25 = 1;
inline constexpr FrameRateCode kFrameRate2997 = 2;
inline constexpr FrameRateCode kFrameRate2997Drop = 3;
inline constexpr FrameRateCode kFrameRate30 = 4;
inline constexpr FrameRateCode kFrameRate30Drop = 5;
inline constexpr FrameRateCode kFrameRate24On25 = 6;
inline constexpr FrameRateCode kFrameRate23976 = 7;
inline constexpr FrameRateCode kFrameRate25On24 = 8;

struct TimecodeFormat {
  double framesPerSecond;             // picture rate, e.g. 30000/1001
  uint32_t timecodeFramesPerSecond;   // frames counted per timecode second
  bool dropFrame;
  // Frames per unit of each timecode digit, from tens of hours down to units
  // of frames. In drop-frame formats the fourth (units of minutes) is the
  // drop-frame digit.
  std::array<uint32_t, 8> digitWeights;
  // A day of timecode lasts dayC x dayA / dayB seconds at the base rate.
  double dayA;
  double dayB;
  double dayC;
};

// Index of the drop-frame digit in TimecodeFormat::digitWeights.
inline constexpr int kDropFrameDigit = 3;

// The record of `code`; the record of code 1 for a code outside 0 to 8.
const TimecodeFormat& TimecodeFormatFor(FrameRateCode code);

// 24 for codes 0, 7 and 8; 30 for codes 2 to 5; 25 for every other code.
uint32_t NominalFramesPerSecond(FrameRateCode code);

// SampleRateHz / fps. 0.0 for an unrecognised sample rate.
double SamplesPerFrame(FrameRateCode frameRate, SampleRateCode sampleRate);

// Samples in 24 hours of timecode, rounded to nearest; saturates at 2^64 - 1.
// 0 for an unrecognised sample rate: never use the result as a divisor
// without checking.
uint64_t SamplesPerTimecodeDay(FrameRateCode frameRate, SampleRateCode sampleRate);

// Samples at the start of frame `frames`. 0 for an unrecognised sample rate.
uint64_t FramesToSamples(uint32_t frames, FrameRateCode frameRate, SampleRateCode sampleRate);

enum RoundingMode : uint32_t {
  kRoundUp = 0,       // to the next frame boundary unless already on one
  kRoundDown = 1,
  kRoundNearest = 2,  // exactly half a frame goes to the next boundary
};

// `samples` moved onto a frame boundary; any mode other than 0 and 2 rounds
// down. With an unrecognised sample rate there is no frame grid and
// `samples` is returned unchanged.
uint64_t SnapToFrame(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate,
                     uint32_t roundingMode);

// Samples past the last whole frame. 0 for an unrecognised sample rate.
uint64_t SubframeSamples(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate);

}  // namespace tovak
