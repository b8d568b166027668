/*
 * Maps one-byte sample-rate codes to rates and ADL tokens. SampleRateHz computes the rate from the
 * base in the low nibble and a variant factor. The integer rate, the code for a rate and both
 * token directions scan one 30-row table linearly. Rates and tokens are distinct across rows, so
 * each lookup has at most one match.
 */
#include "time/sample_rate.h"

#include <array>

namespace tovak {
namespace {

struct SampleRateRow {
  SampleRateCode code;
  uint32_t hz;
  const char* token;
};

// Searched in this order, both by rate and by token.
constexpr std::array<SampleRateRow, 30> kSampleRateTable = {{
    {0x00, 32000, "S32000"},   {0x20, 31968, "S31968"},   {0x10, 32032, "S32032"},
    {0x40, 30720, "S30720"},   {0x80, 33333, "S33333"},   {0x01, 44100, "S44100"},
    {0x21, 44056, "S44055"},   {0x11, 44144, "S44144"},   {0x41, 42336, "S42336"},
    {0x81, 45938, "S45937"},   {0x02, 48000, "S48000"},   {0x22, 47952, "S47952"},
    {0x12, 48048, "S48048"},   {0x42, 46080, "S46080"},   {0x82, 50000, "S50000"},
    {0x03, 88200, "S88200"},   {0x23, 88112, "S88111"},   {0x13, 88288, "S88288"},
    {0x43, 84672, "S84672"},   {0x83, 91875, "S91875"},   {0x04, 96000, "S96000"},
    {0x24, 95904, "S95904"},   {0x14, 96096, "S96096"},   {0x44, 92160, "S92160"},
    {0x84, 100000, "S100000"}, {0x05, 192000, "S192000"}, {0x25, 191808, "S191808"},
    {0x15, 192192, "S192192"}, {0x45, 184320, "S184320"}, {0x85, 200000, "S200000"},
}};

// Indexed by the low nibble of a code; there are only six entries, which is why base 6 and above
// has no rate.
constexpr std::array<double, 6> kBaseRates = {32000.0, 44100.0, 48000.0,
                                              88200.0, 96000.0, 192000.0};

// Returns null for a code outside the table, such as 0x06 or a code with two variant bits like
// 0x30.
const SampleRateRow* FindRow(SampleRateCode code) {
  for (const auto& row : kSampleRateTable)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

double SampleRateHz(SampleRateCode code) {
  const unsigned base = code & 0x0F;
  if (base >= kBaseRates.size()) return 0.0;
  const double rate = kBaseRates[base];
  // Pull-up is tested first, so a code carrying both 0x10 and 0x20 is treated as pull-up. For
  // example, 0x12 gives 48048.0.
  if (code & kSampleRatePullUp) return rate * 1.001;
  // The decimal literal, not 1/1.001: the two differ in the last bits.
  if (code & kSampleRatePullDown) return rate * 0.999000999000999;
  // The 24/25 and 25/24 variants take their integer table rate rather than a product. For example,
  // 0x41 gives exactly 42336.0, and a code with no row gives 0.0.
  if (code & (kSampleRateFilmToPal | kSampleRatePalToFilm))
    return static_cast<double>(SampleRateHzInteger(code));
  return rate;
}

uint32_t SampleRateHzInteger(SampleRateCode code) {
  const SampleRateRow* row = FindRow(code);
  return row ? row->hz : 0;
}

// Matches the integer rate only, so 47952 maps back to 0x22 even though SampleRateHz(0x22) is not
// a whole number.
SampleRateCode SampleRateCodeFromHz(uint32_t hz) {
  for (const auto& row : kSampleRateTable)
    if (row.hz == hz) return row.code;
  return kSampleRateUnrecognised;
}

std::string_view SampleRateToken(SampleRateCode code) {
  const SampleRateRow* row = FindRow(code);
  return row ? row->token : "S48000";
}

// Compares bytes exactly, so "s48000" or a token with a trailing space falls back to 48 kHz.
SampleRateCode SampleRateCodeFromToken(std::string_view token) {
  for (const auto& row : kSampleRateTable)
    if (token == row.token) return row.code;
  return kSampleRate48000;
}

}  // namespace tovak
