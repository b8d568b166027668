// Sample-rate codes: the one-byte code every project, clip and ADL timecode
// carries, its exact and integer rates and its ADL token ("S48000").
#pragma once
#include <cstdint>
#include <string_view>

namespace tovak {

// Low four bits: the base rate (0 32 kHz, 1 44.1 kHz, 2 48 kHz, 3 88.2 kHz,
// 4 96 kHz, 5 192 kHz, 6 unrecognised). At most one high bit names a variant:
// 0x10 x1.001, 0x20 /1.001, 0x40 x24/25, 0x80 x25/24.
using SampleRateCode = uint8_t;

inline constexpr SampleRateCode kSampleRate32000 = 0x00;
inline constexpr SampleRateCode kSampleRate44100 = 0x01;
inline constexpr SampleRateCode kSampleRate48000 = 0x02;
inline constexpr SampleRateCode kSampleRate88200 = 0x03;
inline constexpr SampleRateCode kSampleRate96000 = 0x04;
inline constexpr SampleRateCode kSampleRate192000 = 0x05;
// Produced only by SampleRateCodeFromHz for a rate it does not know. Its exact
// rate is 0.0; every conversion below gives a safe answer with it (see each
// function), but callers should not convert positions with it.
inline constexpr SampleRateCode kSampleRateUnrecognised = 0x06;

inline constexpr SampleRateCode kSampleRatePullUp = 0x10;      // x 1.001
inline constexpr SampleRateCode kSampleRatePullDown = 0x20;    // / 1.001
inline constexpr SampleRateCode kSampleRateFilmToPal = 0x40;   // x 24/25
inline constexpr SampleRateCode kSampleRatePalToFilm = 0x80;   // x 25/24

// Exact rate in Hz. 0.0 for a base of 6 or more, and for a 0x40/0x80 variant
// of a code that has no row in the table.
double SampleRateHz(SampleRateCode code);

// Integer rate of the 30 defined codes; 0 for any other code.
uint32_t SampleRateHzInteger(SampleRateCode code);

// The code whose integer rate is `hz`; kSampleRateUnrecognised for any other rate.
SampleRateCode SampleRateCodeFromHz(uint32_t hz);

// ADL token ("S44100"); "S48000" for a code outside the table. Three tokens
// differ from the integer rate on purpose: 0x21 "S44055", 0x23 "S88111",
// 0x81 "S45937". The returned view points at static, NUL-terminated text.
std::string_view SampleRateToken(SampleRateCode code);

// Code of the first table row whose token equals `token` exactly
// (case-sensitive); kSampleRate48000 when none does.
SampleRateCode SampleRateCodeFromToken(std::string_view token);

}  // namespace tovak
