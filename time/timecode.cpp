/*
 * Writes and reads timecode text for sample positions. Writing divides the sample count by samples
 * per frame, peels off one digit per TimecodeFormat weight and lays the digits into a template.
 * The ADL writer adds separators chosen by frame rate, a sample-rate character and four digits of
 * samples past the frame. Reading decodes the rate characters and multiplies the first eight
 * digits by the same weights. Both directions share the separator and character tables, so
 * changing a row changes what existing texts read as.
 */
#include "time/timecode.h"

#include <array>
#include <cmath>

#include "time/time_arithmetic.h"

namespace tovak {
namespace {

using time_detail::kRoundingAddend;
using time_detail::TruncateToU64;
using time_detail::UsableSamplesPerFrame;

struct Separators {
  char first;  // between hours, minutes and seconds
  char frame;  // before the frames
};

// Indexed by frame-rate code. Codes 2, 6 and 8 all write ':' and '.', and AdlTimecodeFrameRate
// reads ':' as code 2.
constexpr std::array<Separators, 9> kSeparators = {{
    {'=', '.'}, {'.', '.'}, {':', '.'}, {':', ','}, {'|', '.'},
    {'|', ','}, {':', '.'}, {'-', '.'}, {':', '.'},
}};

// Rows: base rate 0 to 4; columns: no variant, 0x10, 0x20, 0x40, 0x80.
constexpr std::array<std::array<char, 5>, 5> kSampleRateCharacters = {{
    {'=', '"', '\'', '(', ')'},
    {'|', '^', '~', '[', ']'},
    {'/', '+', '-', '<', '>'},
    {'@', '$', '?', '`', '!'},
    {'*', '#', '&', '{', '}'},
}};
constexpr std::array<SampleRateCode, 5> kVariantBits = {0x00, 0x10, 0x20, 0x40, 0x80};

char SampleRateCharacter(SampleRateCode code) {
  const unsigned base = code & 0x0F;
  // Base 5 (192 kHz) and higher bases have no row and get '/', the 48 kHz character, so they read
  // back as 48 kHz.
  if (base >= kSampleRateCharacters.size()) return '/';
  // Variant columns are tried from 0x10 upward, so when several variant bits are set the lowest
  // one is written.
  for (size_t column = 1; column < kVariantBits.size(); ++column)
    if (code & kVariantBits[column]) return kSampleRateCharacters[base][column];
  return kSampleRateCharacters[base][0];
}

// Returns NUL past the end, which matches no separator or rate character, so a short text falls to
// the default rates.
char CharacterAt(std::string_view text, size_t position) {
  return position < text.size() ? text[position] : '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One digit character: '0' plus the digit, wrapping past '9' as a byte does.
char DigitCharacter(uint64_t digit) {
  // For example, a tens-of-hours count of 10 becomes ':'.
  return static_cast<char>(static_cast<unsigned char>('0' + (digit & 0xFF)));
}

}  // namespace

void SamplesToTimecodeText(uint64_t samples, FrameRateCode frameRate, uint32_t subframeMode,
                           SampleRateCode sampleRate, bool plainDigits, char* buffer,
                           size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  const TimecodeFormat& format = TimecodeFormatFor(frameRate);
  const double spf = SampleRateHz(sampleRate) / format.framesPerSecond;
  double frames = UsableSamplesPerFrame(spf) ? static_cast<double>(samples) / spf : 0.0;

  // Holds eight timecode digits plus at most three subframe digits.
  char digits[11];
  size_t digitCount = 0;
  for (size_t i = 0; i < format.digitWeights.size(); ++i) {
    const double weight = format.digitWeights[i];
    uint64_t digit = 0;
    if (format.dropFrame && i == kDropFrameDigit) {
      // Two frame numbers are skipped at each minute: count minutes past
      // the first two frames and put the two back.
      if (frames > 2.0) {
        // At 30 fps drop, frame 1800 is the first of minute 1. Removing 2 leaves 1798, giving a
        // minute digit of 1 with remainder 0, and adding the 2 back gives 00:01:00:02. Counts of 2
        // frames or fewer leave this digit at 0.
        frames -= 2.0;
        digit = TruncateToU64(frames / weight);
        frames = std::fmod(frames, weight) + 2.0;
      }
    } else {
      digit = TruncateToU64(frames / weight);
      frames = std::fmod(frames, weight);
    }
    digits[digitCount++] = DigitCharacter(digit);
  }

  // Each subframe digit counts whole steps of its weight in the remaining fraction. For example,
  // 0.75 frame left gives 3 in quarters mode and 1 in halves mode.
  static constexpr double kThousandths[] = {0.1, 0.01, 0.001};
  static constexpr double kQuarter[] = {0.25};
  static constexpr double kHalf[] = {0.5};
  const double* subframeWeights = nullptr;
  size_t subframeDigits = 0;
  switch (subframeMode) {
    case kSubframeThousandths: subframeWeights = kThousandths; subframeDigits = 3; break;
    case kSubframeQuarters: subframeWeights = kQuarter; subframeDigits = 1; break;
    case kSubframeHalves: subframeWeights = kHalf; subframeDigits = 1; break;
    default: break;
  }
  for (size_t i = 0; i < subframeDigits; ++i) {
    digits[digitCount++] = DigitCharacter(TruncateToU64(frames / subframeWeights[i]));
    frames = std::fmod(frames, subframeWeights[i]);
  }

  // The loop stops as soon as the digits run out. With no subframe digits, no trailing '.' is
  // written, and the third thousandths digit has no slot in the formatted layout.
  const std::string_view layout = plainDigits ? "___________" : "__:__:__:__.__";
  size_t written = 0;
  size_t used = 0;
  for (char slot : layout) {
    // Keeps one byte for the terminator, so a short buffer gets a shortened text.
    if (used == digitCount || written + 1 >= capacity) break;
    buffer[written++] = slot == '_' ? digits[used++] : slot;
  }
  buffer[written] = '\0';
}

void SamplesToAdlTimecode(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate,
                          char* text) {
  // Nine bytes: eight plain digits and the terminator, since kSubframeNone adds no digits.
  char digits[9];
  SamplesToTimecodeText(samples, frameRate, kSubframeNone, sampleRate, true, digits,
                        sizeof digits);
  // Codes past 8 use the separators of code 1, the same fallback TimecodeFormatFor applies.
  const Separators separators = kSeparators[frameRate < kSeparators.size() ? frameRate : 1];
  text[0] = digits[0];
  text[1] = digits[1];
  text[2] = separators.first;
  text[3] = digits[2];
  text[4] = digits[3];
  text[5] = separators.first;
  text[6] = digits[4];
  text[7] = digits[5];
  text[8] = separators.frame;
  text[9] = digits[6];
  text[10] = digits[7];
  text[11] = SampleRateCharacter(sampleRate);

  // At least four digits with leading zeros, of which the first four are kept.
  uint64_t subframe = SubframeSamples(samples, frameRate, sampleRate);
  char reversed[20];
  size_t length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + subframe % 10);
    subframe /= 10;
  } while (subframe != 0);
  while (length < 4) reversed[length++] = '0';
  // For example, 37 samples past the frame are reversed as "73", padded to "7300" and read back as
  // "0037". A value of 12345 would keep "1234".
  for (size_t i = 0; i < 4; ++i) text[12 + i] = reversed[length - 1 - i];
  text[16] = '\0';
}

uint64_t AdlTimecodeToSamples(std::string_view text) {
  return AdlTimecodeToSamplesAt(text, AdlTimecodeFrameRate(text), AdlTimecodeSampleRate(text));
}

uint64_t AdlTimecodeToSamplesAt(std::string_view text, FrameRateCode frameRate, SampleRateCode sampleRate) {
  uint32_t digits[8];
  size_t found = 0;
  // Separators are skipped: the first eight digits among the first eleven characters are taken in
  // order, whatever sits between them.
  for (size_t i = 0; i < 11 && i < text.size() && found < 8; ++i)
    if (IsDigit(text[i])) digits[found++] = static_cast<uint32_t>(text[i] - '0');
  if (found < 8) return 0;

  const TimecodeFormat& format = TimecodeFormatFor(frameRate);
  double frames = 0.0;
  for (size_t i = 0; i < 8; ++i) frames += static_cast<double>(digits[i]) * format.digitWeights[i];
  const double spf = SampleRateHz(sampleRate) / format.framesPerSecond;
  // An unrecognised sample rate makes spf 0, so base is 0 and only the suffix counts.
  const uint64_t base = TruncateToU64(spf * frames + kRoundingAddend);

  uint64_t extra = 0;
  // The suffix starts at position 12, after the rate character, and ends at the first non-digit. A
  // text of 12 or fewer characters adds nothing.
  if (text.size() >= 13) {
    for (size_t i = 12; i < text.size() && IsDigit(text[i]); ++i) {
      const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
      // Saturates instead of wrapping when the suffix has more digits than 64 bits can hold.
      if (extra > (UINT64_MAX - digit) / 10) return UINT64_MAX;
      extra = extra * 10 + digit;
    }
  }
  if (extra >= UINT64_MAX - base) return UINT64_MAX;
  return base + extra;
}

bool IsReadableAdlTimecode(std::string_view text) {
  size_t found = 0;
  for (size_t i = 0; i < 11 && i < text.size(); ++i)
    if (IsDigit(text[i])) ++found;
  return found >= 8;
}

bool IsAdlTimecodeInDay(std::string_view text) {
  uint32_t digits[8];
  size_t found = 0;
  for (size_t i = 0; i < 11 && i < text.size() && found < 8; ++i)
    if (IsDigit(text[i])) digits[found++] = static_cast<uint32_t>(text[i] - '0');
  if (found < 8) return false;
  const uint32_t hours = digits[0] * 10 + digits[1];
  const uint32_t minutes = digits[2] * 10 + digits[3];
  const uint32_t seconds = digits[4] * 10 + digits[5];
  const uint32_t frames = digits[6] * 10 + digits[7];
  // The frame limit comes from the text's own separators. For example, ';' at position 8 means
  // 29.97 drop with a nominal 30, so frame 29 passes and frame 30 fails.
  return hours <= 23 && minutes <= 59 && seconds <= 59 &&
         frames < NominalFramesPerSecond(AdlTimecodeFrameRate(text));
}

FrameRateCode AdlTimecodeFrameRate(std::string_view text) {
  const char first = CharacterAt(text, 2);
  const char frame = CharacterAt(text, 8);
  // A ',' or ';' before the frames means drop frame whatever the first separator is. Only '|'
  // selects 30 fps drop; ':' or any other character gives 29.97 drop.
  if (frame == ',' || frame == ';') return first == '|' ? kFrameRate30Drop : kFrameRate2997Drop;
  // '!' and '#' are read as well as the separators kSeparators writes. ':' falls to the default,
  // code 2.
  switch (first) {
    case '!': case '.': return kFrameRate25;
    case '#': case '=': return kFrameRate24;
    case '-': return kFrameRate23976;
    case '|': return kFrameRate30;
    default: return kFrameRate2997;
  }
}

SampleRateCode AdlTimecodeSampleRate(std::string_view text) {
  const char c = CharacterAt(text, 11);
  // Each character appears once in the table, so the scan finds at most one cell: its row gives
  // the base and its column the variant bit. '/' matches row 2, column 0, the same code as the
  // fallback.
  for (size_t base = 0; base < kSampleRateCharacters.size(); ++base)
    for (size_t column = 0; column < kVariantBits.size(); ++column)
      if (kSampleRateCharacters[base][column] == c)
        return static_cast<SampleRateCode>(base | kVariantBits[column]);
  return kSampleRate48000;
}

}  // namespace tovak
