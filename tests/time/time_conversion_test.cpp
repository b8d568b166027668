#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "time/frame_rate.h"
#include "time/sample_rate.h"
#include "time/timecode.h"

namespace tovak {
namespace {

struct RateRow {
  SampleRateCode code;
  uint32_t hz;
  const char* token;
  char timecodeCharacter;
};

// The whole code table, with the sample-rate character each code writes.
const RateRow kRates[] = {
    {0x00, 32000, "S32000", '='},   {0x20, 31968, "S31968", '\''}, {0x10, 32032, "S32032", '"'},
    {0x40, 30720, "S30720", '('},   {0x80, 33333, "S33333", ')'},  {0x01, 44100, "S44100", '|'},
    {0x21, 44056, "S44055", '~'},   {0x11, 44144, "S44144", '^'},  {0x41, 42336, "S42336", '['},
    {0x81, 45938, "S45937", ']'},   {0x02, 48000, "S48000", '/'},  {0x22, 47952, "S47952", '-'},
    {0x12, 48048, "S48048", '+'},   {0x42, 46080, "S46080", '<'},  {0x82, 50000, "S50000", '>'},
    {0x03, 88200, "S88200", '@'},   {0x23, 88112, "S88111", '?'},  {0x13, 88288, "S88288", '$'},
    {0x43, 84672, "S84672", '`'},   {0x83, 91875, "S91875", '!'},  {0x04, 96000, "S96000", '*'},
    {0x24, 95904, "S95904", '&'},   {0x14, 96096, "S96096", '#'},  {0x44, 92160, "S92160", '{'},
    {0x84, 100000, "S100000", '}'}, {0x05, 192000, "S192000", '/'}, {0x25, 191808, "S191808", '/'},
    {0x15, 192192, "S192192", '/'}, {0x45, 184320, "S184320", '/'}, {0x85, 200000, "S200000", '/'},
};

std::string AdlText(uint64_t samples, FrameRateCode frameRate, SampleRateCode sampleRate) {
  char text[kAdlTimecodeBufferSize];
  std::memset(text, 'x', sizeof text);
  SamplesToAdlTimecode(samples, frameRate, sampleRate, text);
  EXPECT_EQ(text[16], '\0');
  return text;
}

std::string TimecodeText(uint64_t samples, FrameRateCode frameRate, uint32_t subframeMode,
                         SampleRateCode sampleRate, bool plainDigits, size_t capacity = 32) {
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  SamplesToTimecodeText(samples, frameRate, subframeMode, sampleRate, plainDigits, buffer,
                        capacity);
  return std::string(buffer, strnlen(buffer, capacity));
}

TEST(SampleRateCodes, EveryRowConvertsBothWays) {
  for (const RateRow& row : kRates) {
    SCOPED_TRACE(row.token);
    EXPECT_EQ(SampleRateHzInteger(row.code), row.hz);
    EXPECT_EQ(SampleRateCodeFromHz(row.hz), row.code);
    EXPECT_EQ(SampleRateToken(row.code), row.token);
    EXPECT_EQ(SampleRateCodeFromToken(row.token), row.code);
    EXPECT_EQ(AdlText(0, kFrameRate25, row.code)[11], row.timecodeCharacter);
    // 192 kHz and its variants all write "/", which reads as 48 kHz.
    const SampleRateCode readBack = row.code % 16 == 5 ? kSampleRate48000 : row.code;
    EXPECT_EQ(AdlTimecodeSampleRate(AdlText(0, kFrameRate25, row.code)), readBack);
  }
}

TEST(SampleRateCodes, ExactRates) {
  EXPECT_EQ(SampleRateHz(0x01), 44100.0);
  EXPECT_EQ(SampleRateHz(0x05), 192000.0);
  // 48000 x 1.001 in double precision falls just short of 48048.
  EXPECT_EQ(SampleRateHz(0x12), 48047.99999999999);
  // The decimal literal 0.999000999000999, which differs from dividing by
  // 1.001: 47952.047952047952... and 44055.944055944055...
  EXPECT_EQ(SampleRateHz(0x22), 47952.04795204796);
  EXPECT_EQ(SampleRateHz(0x21), 44055.944055944055);
  EXPECT_EQ(SampleRateHz(0x42), 46080.0);
  EXPECT_EQ(SampleRateHz(0x81), 45938.0);
  // No rate: unrecognised base, bases past it, and a 24/25 variant with no row.
  EXPECT_EQ(SampleRateHz(0x06), 0.0);
  EXPECT_EQ(SampleRateHz(0x0F), 0.0);
  EXPECT_EQ(SampleRateHz(0x46), 0.0);
  EXPECT_EQ(SampleRateHzInteger(0x06), 0u);
  EXPECT_EQ(SampleRateHzInteger(0x30), 0u);
}

TEST(SampleRateCodes, UnknownRatesAndTokens) {
  EXPECT_EQ(SampleRateCodeFromHz(22050), kSampleRateUnrecognised);
  EXPECT_EQ(SampleRateCodeFromHz(0), kSampleRateUnrecognised);
  EXPECT_EQ(SampleRateToken(kSampleRateUnrecognised), "S48000");
  EXPECT_EQ(SampleRateToken(0x30), "S48000");
  // The odd tokens are the only way to name their codes.
  EXPECT_EQ(SampleRateCodeFromToken("S44056"), kSampleRate48000);
  EXPECT_EQ(SampleRateCodeFromToken("S22050"), kSampleRate48000);
  EXPECT_EQ(SampleRateCodeFromToken("s44100"), kSampleRate48000);
  EXPECT_EQ(SampleRateCodeFromToken("S44100 "), kSampleRate48000);
  EXPECT_EQ(SampleRateCodeFromToken(""), kSampleRate48000);
}

TEST(FrameRateCodes, FormatsAndNominalRates) {
  const uint32_t nominal[] = {24, 25, 30, 30, 30, 30, 25, 24, 24};
  const uint32_t counted[] = {24, 25, 30, 30, 30, 30, 25, 24, 24};
  const bool drop[] = {false, false, false, true, false, true, false, false, false};
  for (FrameRateCode code = 0; code < 9; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(NominalFramesPerSecond(code), nominal[code]);
    EXPECT_EQ(TimecodeFormatFor(code).timecodeFramesPerSecond, counted[code]);
    EXPECT_EQ(TimecodeFormatFor(code).dropFrame, drop[code]);
  }
  EXPECT_EQ(TimecodeFormatFor(2).framesPerSecond, 29.97002997002997);
  EXPECT_EQ(TimecodeFormatFor(7).framesPerSecond, 23.976023976023978);
  EXPECT_EQ(TimecodeFormatFor(3).digitWeights[1], 107892u);
  EXPECT_EQ(TimecodeFormatFor(6).digitWeights[0], 900000u);
  EXPECT_EQ(TimecodeFormatFor(8).digitWeights[0], 864000u);
  EXPECT_EQ(&TimecodeFormatFor(9), &TimecodeFormatFor(1));
  EXPECT_EQ(&TimecodeFormatFor(UINT32_MAX), &TimecodeFormatFor(1));
  EXPECT_EQ(NominalFramesPerSecond(9), 25u);
}

TEST(FrameRateCodes, SamplesPerTimecodeDay) {
  struct Case { FrameRateCode frameRate; SampleRateCode sampleRate; uint64_t samples; };
  const Case cases[] = {
      {1, 0x02, 4147200000},  // 86400 s
      {2, 0x02, 4151347200},  // x 1001/1000
      {3, 0x02, 4147195853},  // 86313.6 x 1001/1000, rounded
      {6, 0x02, 4320000000},  // x 25/24
      {8, 0x01, 3657830400},  // x 24/25
      {5, 0x22, 4138913886},  // 86313.6 s at 47952.0479... Hz is 4138913886.11
      {1, kSampleRateUnrecognised, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SamplesPerTimecodeDay(c.frameRate, c.sampleRate), c.samples)
        << c.frameRate << " " << int{c.sampleRate};
}

TEST(FrameRateCodes, FramesToSamples) {
  EXPECT_EQ(FramesToSamples(90000, kFrameRate25, kSampleRate48000), 172800000u);
  EXPECT_EQ(FramesToSamples(1800, kFrameRate2997Drop, kSampleRate48000), 2882880u);
  // 1601.6 samples a frame: the fraction is truncated.
  EXPECT_EQ(FramesToSamples(1, kFrameRate2997, kSampleRate48000), 1601u);
  // The largest frame count at the largest rate: 4294967295 x 200000 / 24
  // is exactly 35791394125000 (4294967295 / 24 = 178956970.625).
  EXPECT_EQ(FramesToSamples(UINT32_MAX, kFrameRate24On25, 0x85), 35791394125000u);
  EXPECT_EQ(FramesToSamples(90000, kFrameRate25, kSampleRateUnrecognised), 0u);
}

TEST(FrameRateCodes, SnapToFrame) {
  // 25 fps at 48 kHz: 1920 samples a frame.
  struct Case { uint64_t samples; uint32_t mode; uint64_t snapped; };
  const Case cases[] = {
      {19200, kRoundUp, 19200},      {19201, kRoundUp, 21120},
      {19200, kRoundNearest, 19200}, {19200 + 959, kRoundNearest, 19200},
      {19200 + 960, kRoundNearest, 21120},  // exactly half a frame goes up
      {21119, kRoundDown, 19200},    {21119, 7, 19200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapToFrame(c.samples, kFrameRate25, kSampleRate48000, c.mode), c.snapped)
        << c.samples << " mode " << c.mode;
  // 1601.6 samples a frame: boundaries are the truncated multiples.
  EXPECT_EQ(SnapToFrame(2882879, kFrameRate2997Drop, kSampleRate48000, kRoundUp), 2882880u);
  EXPECT_EQ(SnapToFrame(2882880, kFrameRate2997Drop, kSampleRate48000, kRoundUp), 2882880u);
  // 2882880 / 1601.6 is 1799.9999999999998: rounding down goes a frame back.
  EXPECT_EQ(SnapToFrame(2882880, kFrameRate2997Drop, kSampleRate48000, kRoundDown), 2881278u);
  // Past the last representable boundary the result saturates.
  EXPECT_EQ(SnapToFrame(UINT64_MAX - 5, kFrameRate25, kSampleRate48000, kRoundUp), UINT64_MAX);
  // No frame grid without a sample rate: the position is kept.
  EXPECT_EQ(SnapToFrame(12345, kFrameRate25, kSampleRateUnrecognised, kRoundUp), 12345u);
}

TEST(TimecodeText, LayoutsAndSubframes) {
  struct Case {
    uint64_t samples;
    FrameRateCode frameRate;
    uint32_t mode;
    bool plain;
    const char* text;
  };
  const uint64_t hour = 172800000;  // at 25 fps, 48 kHz
  const Case cases[] = {
      {hour, 1, kSubframeNone, false, "01:00:00:00"},
      {hour, 1, kSubframeNone, true, "01000000"},
      {hour, 1, kSubframeQuarters, false, "01:00:00:00.0"},
      {hour, 1, kSubframeThousandths, false, "01:00:00:00.00"},
      {hour, 1, kSubframeThousandths, true, "01000000000"},
      {hour, 1, 9, false, "01:00:00:00"},
      // Half a frame past the hour, by each subframe mode; the thousandths
      // keep the remainders fmod leaves (0.5 gives 5, 9, 9).
      {hour + 960, 1, kSubframeHalves, false, "01:00:00:00.1"},
      {hour + 960, 1, kSubframeQuarters, false, "01:00:00:00.2"},
      {hour + 960, 1, kSubframeThousandths, true, "01000000599"},
      {hour + 480, 1, kSubframeThousandths, true, "01000000249"},
      // 1799.9999999999998 frames.
      {2882880, 3, kSubframeNone, false, "00:00:59:29"},
      // 30 fps drop-frame at 48 kHz, 1600 samples a frame: the minute digit
      // counts 1798 frames after the first two, which are put back.
      {1600 * 1800, 5, kSubframeNone, true, "00010002"},
      {1600 * 1801, 5, kSubframeNone, true, "00010003"},
      {1600 * 2, 5, kSubframeNone, true, "00000002"},
      {1600 * 3, 5, kSubframeNone, true, "00000003"},
      {1600 * 18000, 5, kSubframeNone, true, "00100018"},
      // 100 hours: the tens-of-hours digit runs past '9'.
      {100ull * 3600 * 48000, 1, kSubframeNone, false, ":0:00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimecodeText(c.samples, c.frameRate, c.mode, kSampleRate48000, c.plain), c.text)
        << c.samples;
}

TEST(TimecodeText, CapacityBoundsTheText) {
  EXPECT_EQ(TimecodeText(172800000, 1, kSubframeNone, kSampleRate48000, false, 6), "01:00");
  EXPECT_EQ(TimecodeText(172800000, 1, kSubframeNone, kSampleRate48000, false, 1), "");
  char untouched[2] = {'x', 'y'};
  SamplesToTimecodeText(172800000, 1, kSubframeNone, kSampleRate48000, false, untouched, 0);
  EXPECT_EQ(untouched[0], 'x');
}

TEST(AdlTimecode, WritesTexts) {
  struct Case { uint64_t samples; FrameRateCode frameRate; SampleRateCode rate; const char* text; };
  const Case cases[] = {
      {172800000, 1, 0x02, "01.00.00.00/0000"},
      {172800037, 1, 0x02, "01.00.00.00/0037"},
      // Not the inverse of reading "00:01:00,02/0000" (2882880 samples).
      {2882880, 3, 0x02, "00:00:59,29/1601"},
      {0, 0, 0x02, "00=00=00.00/0000"},
      {0, 2, 0x02, "00:00:00.00/0000"},
      {0, 4, 0x02, "00|00|00.00/0000"},
      {0, 5, 0x02, "00|00|00,00/0000"},
      {0, 6, 0x02, "00:00:00.00/0000"},
      {0, 7, 0x02, "00-00-00.00/0000"},
      {0, 8, 0x02, "00:00:00.00/0000"},
      {0, 42, 0x02, "00.00.00.00/0000"},
      {1919, 1, 0x02, "00.00.00.00/1919"},
      // 200 kHz at 24 fps: 8333 samples a frame, still four digits.
      {8332, 0, 0x85, "00=00=00.00/8332"},
      {172800037, 1, kSampleRateUnrecognised, "00.00.00.00/0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdlText(c.samples, c.frameRate, c.rate), c.text);
  // Positions before zero are huge counts: still sixteen characters.
  EXPECT_EQ(AdlText(UINT64_MAX, 1, 0x02).size(), 16u);
}

TEST(AdlTimecode, ReadsFrameAndSampleRates) {
  struct Case { const char* text; FrameRateCode frameRate; SampleRateCode rate; };
  const Case cases[] = {
      {"00=00=00.00/0000", 0, 0x02}, {"00#00#00.00|0000", 0, 0x01},
      {"00.00.00.00*0000", 1, 0x04}, {"00!00!00.00=0000", 1, 0x00},
      {"00:00:00.00/0000", 2, 0x02}, {"00:00:00,00/0000", 3, 0x02},
      {"00:00:00;00/0000", 3, 0x02}, {"00|00|00.00/0000", 4, 0x02},
      {"00|00|00,00/0000", 5, 0x02}, {"00-00-00.00}0000", 7, 0x84},
      {"00x00x00.00X0000", 2, 0x02}, {"", 2, 0x02},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdlTimecodeFrameRate(c.text), c.frameRate) << c.text;
    EXPECT_EQ(AdlTimecodeSampleRate(c.text), c.rate) << c.text;
  }
}

TEST(AdlTimecode, ReadsSamples) {
  struct Case { const char* text; uint64_t samples; };
  const Case cases[] = {
      {"01.00.00.00/0000", 172800000},
      {"01.00.00.00/0037", 172800037},
      {"00:01:00,02/0000", 2882880},  // frame 1798 + 2
      {"00.00.00.00/12345", 12345},   // any number of sample digits
      {"01.00.00.00/", 172800000},    // no sample digits
      {"01.00.00.00", 172800000},     // no rate character either: 48 kHz
      {"01.00.00.00/12x4", 172800012},
      {"01.00.00.00|0000", 158760000},  // the text's own 44.1 kHz
      {"00.00.00.0/0000", 0},           // seven digits
      {"0a.00.00.00/0000", 0},          // a letter among the first eleven
      {"", 0},
      {"99.99.99.99/99999999999999999999999", UINT64_MAX},
      {"00.00.00.00/18446744073709551614", 18446744073709551614ull},
      {"00.00.00.00/18446744073709551615", UINT64_MAX},
      {"00.00.00.01/18446744073709551614", UINT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(AdlTimecodeToSamples(c.text), c.samples) << c.text;
}

TEST(AdlTimecode, RoundTripsWhereFramesAreWholeSamples) {
  // Each frame rate at rates where a frame is a whole number of samples: a
  // position written as text reads back exactly, and so the text too.
  struct Pair { FrameRateCode frameRate; SampleRateCode rate; };
  const Pair pairs[] = {{0, 0x02}, {0, 0x04}, {1, 0x00}, {1, 0x01}, {1, 0x02}, {2, 0x22},
                        {3, 0x22}, {3, 0x24}, {4, 0x01}, {4, 0x42}, {5, 0x02}, {7, 0x02}};
  const uint64_t positions[] = {0, 37, 1599, 2882885, 172800000, 311040001, 4147199999ull};
  for (const Pair& pair : pairs)
    for (uint64_t position : positions) {
      const std::string text = AdlText(position, pair.frameRate, pair.rate);
      EXPECT_EQ(AdlTimecodeFrameRate(text), pair.frameRate) << text;
      EXPECT_EQ(AdlTimecodeToSamples(text), position) << text;
    }
}

TEST(AdlTimecode, KnownLossesOnReadingBack) {
  // 24-on-25 and 25-on-24 pictures write the separators of 29.97 fps.
  for (FrameRateCode frameRate : {kFrameRate24On25, kFrameRate25On24})
    EXPECT_EQ(AdlTimecodeFrameRate(AdlText(172800000, frameRate, kSampleRate48000)),
              kFrameRate2997);
  // 192 kHz and its variants write "/" and read back as 48 kHz.
  const std::string text = AdlText(4 * 172800000ull + 7, kFrameRate25, kSampleRate192000);
  EXPECT_EQ(text, "01.00.00.00/0007");
  EXPECT_EQ(AdlTimecodeToSamples(text), 172800007u);
  // Where a frame is a fraction of samples, the start of a frame is truncated
  // on reading and the text comes back one sample short.
  const uint64_t read = AdlTimecodeToSamples("00:10:00,00/0100");
  EXPECT_EQ(read, 28800071u);
  EXPECT_EQ(AdlText(read, kFrameRate2997Drop, kSampleRate48000), "00:10:00,00/0099");
}

TEST(AdlTimecode, SubframeSamples) {
  EXPECT_EQ(SubframeSamples(172800037, kFrameRate25, kSampleRate48000), 37u);
  EXPECT_EQ(SubframeSamples(2882880, kFrameRate2997Drop, kSampleRate48000), 1601u);
  EXPECT_EQ(SubframeSamples(1601, kFrameRate2997, kSampleRate48000), 1601u);
  EXPECT_EQ(SubframeSamples(1602, kFrameRate2997, kSampleRate48000), 0u);
  // Beyond 2^32 frames the fraction is still taken from the whole count.
  EXPECT_EQ(SubframeSamples((uint64_t{1} << 32) * 1920 + 7, kFrameRate25, kSampleRate48000), 7u);
  EXPECT_EQ(SubframeSamples(172800037, kFrameRate25, kSampleRateUnrecognised), 0u);
}

}  // namespace
}  // namespace tovak
