// Timecode texts: the plain digit timecode of OMF exports and the
// 16-character AES31 ADL timecode ("01.00.00.00/0037"), both directions.
// Pure functions: no state, no allocation, no errors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak {

// Digits written after the whole frames.
enum SubframeMode : uint32_t {
  kSubframeThousandths = 0,  // three digits weighing 0.1, 0.01, 0.001 frame
  kSubframeQuarters = 1,     // one digit weighing 0.25 frame
  kSubframeHalves = 2,       // one digit weighing 0.5 frame
  kSubframeNone = 3,         // any other value also writes none
};

// Timecode of `samples` as text, written into `buffer` of `capacity` bytes
// and always terminated (a capacity of 0 writes nothing, 1 an empty text).
// With `plainDigits` the digits alone ("01000000"), otherwise laid into
// "__:__:__:__.__": HH:MM:SS:FF, plus ".q" (mode 1 or 2) or ".tt" (mode 0,
// whose third digit has no place). A tens-of-hours digit of 10 or more is
// written as the characters after '9'. With an unrecognised sample rate
// every digit is 0.
void SamplesToTimecodeText(uint64_t samples, FrameRateCode frameRate, uint32_t subframeMode,
                           SampleRateCode sampleRate, bool plainDigits, char* buffer,
                           size_t capacity);

// Size of the buffer SamplesToAdlTimecode fills: 16 characters and a NUL.
inline constexpr size_t kAdlTimecodeBufferSize = 17;

// The ADL timecode of `samples` into `text` (kAdlTimecodeBufferSize bytes):
// HH?MM?SS?FF, the sample-rate character, and four digits of samples past
// the frame. The separators encode the frame rate, the character the sample
// rate: frame-rate codes 6 and 8 share the separators of code 2 and read
// back as code 2.
void SamplesToAdlTimecode(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate,
                          char* text);

// Samples of an ADL timecode, at the frame and sample rates the text itself
// names (the project's rates are not used). 0 when the first eleven
// characters hold fewer than eight digits; samples past the frame may have
// any number of digits; saturates at 2^64 - 1.
uint64_t AdlTimecodeToSamples(std::string_view text);

// The same digits counted at the given rates instead of those the text
// names, for files whose rate characters are known to be wrong.
uint64_t AdlTimecodeToSamplesAt(std::string_view text, FrameRateCode frameRate, SampleRateCode sampleRate);

// True when the first eleven characters hold the eight digits of a
// timecode; any other text reads as 0 samples.
bool IsReadableAdlTimecode(std::string_view text);

// True when a readable timecode names a time of day: hours up to 23,
// minutes and seconds up to 59, frames below the rate its separators name.
bool IsAdlTimecodeInDay(std::string_view text);

// Frame-rate code named by the separators at positions 2 and 8.
FrameRateCode AdlTimecodeFrameRate(std::string_view text);

// Sample-rate code named by the character at position 11; 0x02 (48 kHz) for
// "/", for a character it does not know, and for a text too short to hold it.
SampleRateCode AdlTimecodeSampleRate(std::string_view text);

}  // namespace tovak
