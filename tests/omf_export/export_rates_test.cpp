// Edit rates of an export and sample counts in edit units, against values
// worked out by hand.
#include <gtest/gtest.h>

#include "omf_export/export_rates.h"

namespace tovak {
namespace {

TEST(ExportRates, SampleRateCodesAsRationals) {
  struct Case {
    SampleRateCode code;
    int32_t numerator, denominator;
  } cases[] = {
      {0x02, 48000, 1},    {0x01, 44100, 1},          {0x22, 48000000, 1001}, {0x12, 48048000, 1000},
      {0x41, 1058400, 25}, {0x81, 1102500, 24},       {0x24, 96000000, 1001}, {0x05, 192000, 1},
      {0x06, 44100, 1},    {0x0F, 44100, 1},
  };
  for (const Case& c : cases) {
    const omfRational_t r = SampleRateEditRate(c.code);
    EXPECT_EQ(r.numerator, c.numerator) << std::hex << int(c.code);
    EXPECT_EQ(r.denominator, c.denominator) << std::hex << int(c.code);
  }
}

TEST(ExportRates, FrameRateCodesAsRationals) {
  const int32_t expected[][2] = {{24, 1}, {25, 1}, {30000, 1001}, {30000, 1001}, {30, 1},
                                 {30, 1}, {24, 1}, {24000, 1001}, {25, 1},       {25, 1}};
  for (FrameRateCode code = 0; code < 10; ++code) {
    const omfRational_t r = FrameRateEditRate(code);
    EXPECT_EQ(r.numerator, expected[code][0]) << code;
    EXPECT_EQ(r.denominator, expected[code][1]) << code;
  }
}

TEST(ExportRates, SamplesInEditUnitsAreExact) {
  struct Case {
    uint64_t samples;
    omfRational_t editRate, sampleRate;
    int64_t units;
  } cases[] = {
      {48000, {25, 1}, {48000, 1}, 25},
      {47999, {25, 1}, {48000, 1}, 24},  // truncated, never rounded up
      // At the pulled-down rates a sample count at the sample edit rate is
      // the count itself, for every count.
      {1, {48000000, 1001}, {48000000, 1001}, 1},
      {1000, {48000000, 1001}, {48000000, 1001}, 1000},
      {123456789, {96000000, 1001}, {96000000, 1001}, 123456789},
      {1, {44100000, 1001}, {44100000, 1001}, 1},
      // 48000 samples at 47952 Hz last 1.001 s: exactly 30 frames at 29.97.
      {48000, {30000, 1001}, {48000000, 1001}, 30},
      // 10 s at 48 kHz in 29.97 frames: 480000 x 30000 / (1001 x 48000) = 299.7
      {480000, {30000, 1001}, {48000, 1}, 299},
      {0, {25, 1}, {48000, 1}, 0},
      {1000, {0, 1}, {48000, 1}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToEditUnits(c.samples, c.editRate, c.sampleRate), c.units) << c.samples;
}

TEST(ExportRates, LengthsConvertedUpCoverWhatTheyMeasure) {
  // 480000 samples at 48 kHz are 250 frames at 25 fps; one more sample
  // needs one more frame.
  EXPECT_EQ(ConvertEditUnitsUp(480000, {48000, 1}, {25, 1}), 250);
  EXPECT_EQ(ConvertEditUnitsUp(480001, {48000, 1}, {25, 1}), 251);
  EXPECT_EQ(ConvertEditUnitsUp(250, {25, 1}, {25, 1}), 250);
  EXPECT_EQ(ConvertEditUnitsUp(0, {48000, 1}, {25, 1}), 0);
  // 1 s at 29.97: 30000/1001 frames, so 30 frames cover it.
  EXPECT_EQ(ConvertEditUnitsUp(48000, {48000, 1}, {30000, 1001}), 30);
}

}  // namespace
}  // namespace tovak
