/*
 * Checks how AIFF and AIFF-C headers are read into an AudioFileInfo: the 80-bit extended sample
 * rate conversion, the rate and sample-size codes, where the sound data starts across chunk orders
 * and padding, and which broken or missing files are refused. Files are built in memory from chunk
 * helpers, written to a temporary folder, then read back by path. Malformed content must give
 * kAudioNotReadable, while a path that cannot be opened as a file gives kAudioReadError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/aiff_info.h"
#include "bytes/byte_order.h"
#include "audio/audio_file_reader.h"
#include "audio/audio_status.h"
#include "audio_fixture_bytes.h"
#include "support/test_support.h"

namespace tovak {
namespace {

using test::BeChunk;
using test::Bytes;
using test::Form;

class AiffInfoTest : public ::testing::Test {
 protected:
  // Goes through the generic ReadAudioFileInfo, so a well-formed file must also be recognised as
  // AIFF; the malformed cases below call ReadAiffInfo directly.
  int32_t Read(const std::vector<uint8_t>& bytes, AudioFileInfo& info) {
    const auto path = dir_ / "clip.aif";
    test::WriteFileBytes(path, bytes);
    return ReadAudioFileInfo(test::Utf8(path).c_str(), info);
  }
  test::TempDir dir_;
};

TEST(ExtendedToDouble, Values) {
  const uint8_t rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(rate44100), 44100.0);
  const uint8_t rate48000[10] = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(rate48000), 48000.0);
  const uint8_t half[10] = {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(half), 0.5);
  const uint8_t minusOne[10] = {0xBF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(minusOne), -1.0);
  // The low word counts too: 1 + 2^-32.
  const uint8_t lowBits[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0x80, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(lowBits), 1.0 + std::ldexp(1.0, -32));
  const uint8_t negativeZero[10] = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(negativeZero), 0.0);
  EXPECT_TRUE(std::signbit(ExtendedToDouble(negativeZero)));
  // Sign bit and all exponent bits set with a zero mantissa read as negative infinity.
  const uint8_t infinity[10] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ExtendedToDouble(infinity), -HUGE_VAL);
}

TEST_F(AiffInfoTest, PlainAiffFacts) {
  const auto bytes = Form({BeChunk("COMM", test::CommBody(2, 1000, 16, 44100)),
                           BeChunk("SSND", test::SsndBody(0, 4000))});
  AudioFileInfo info;
  // A value set before reading, to show a successful read resets timeReference to 0.
  info.timeReference = 5;
  ASSERT_EQ(Read(bytes, info), 0);
  EXPECT_EQ(info.sampleRateCode, 0x01u);
  EXPECT_EQ(info.channelCount, 2u);
  EXPECT_EQ(info.sampleFormat, kSampleFormat16Bit);
  EXPECT_EQ(info.frameCount, 1000u);
  // 12 bytes of FORM header, 26 for the COMM chunk (8 of header and 18 of body), 16 for the SSND
  // header and its offset and block-size fields.
  EXPECT_EQ(info.dataOffset, 12u + 26 + 16);
  EXPECT_EQ(info.bigEndian, 1u);
  EXPECT_EQ(info.timeReference, 0u);
}

TEST_F(AiffInfoTest, RatesAndSampleSizes) {
  struct Case { uint32_t rate, bits, code, format; };
  const Case cases[] = {
      {96000, 16, 0x04, kSampleFormat16Bit}, {22050, 16, 0x06, kSampleFormat16Bit},
      {48000, 20, 0x02, kSampleFormat20Bit}, {48000, 24, 0x02, kSampleFormat24Bit},
      {48000, 8, 0x02, kSampleFormat24Bit},  {48000, 32, 0x02, kSampleFormat24Bit},
  };
  for (const Case& c : cases) {
    AudioFileInfo info;
    ASSERT_EQ(Read(Form({BeChunk("COMM", test::CommBody(1, 10, c.bits, c.rate)),
                         BeChunk("SSND", test::SsndBody(0, 40))}),
                   info), 0);
    EXPECT_EQ(info.sampleRateCode, c.code) << c.rate;
    EXPECT_EQ(info.sampleFormat, c.format) << c.bits;
  }
  // An infinite rate has no code.
  auto comm = test::CommBody(1, 10, 16, 44100);
  // Bytes 8 and 9 of the COMM body are the sign and exponent of the rate; setting every exponent
  // bit makes it infinite, and it then gets the same code as 22050 Hz.
  comm[8] = 0x7F;
  comm[9] = 0xFF;
  AudioFileInfo info;
  ASSERT_EQ(Read(Form({BeChunk("COMM", comm), BeChunk("SSND", test::SsndBody(0, 4))}), info), 0);
  EXPECT_EQ(info.sampleRateCode, 0x06u);
}

TEST_F(AiffInfoTest, ChunkLayouts) {
  const auto comm = BeChunk("COMM", test::CommBody(2, 7, 16, 48000));
  // AIFF-C common chunk with an odd size (its pad byte follows).
  const auto commC = BeChunk(
      "COMM", Bytes{}.Append(test::CommBody(2, 7, 16, 48000)).Text("NONE").Byte(0).data);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t dataOffset;
  };
  const Case cases[] = {
      {"SSND offset", Form({comm, BeChunk("SSND", test::SsndBody(64, 100))}), 12 + 26 + 16 + 64},
      {"odd chunk between", Form({comm, BeChunk("NAME", Bytes{}.Text("abc").data),
                                  BeChunk("SSND", test::SsndBody(0, 28))}),
       12 + 26 + 12 + 16},
      {"SSND before COMM", Form({BeChunk("SSND", test::SsndBody(0, 29)), comm}), 12 + 16},
      {"FVER and AIFF-C COMM",
       Form({BeChunk("FVER", Bytes{}.Be32(0xA2805140).data), commC,
             BeChunk("SSND", test::SsndBody(0, 28))}, "AIFC"),
       12 + 12 + 32 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioFileInfo info;
    ASSERT_EQ(Read(c.bytes, info), 0);
    EXPECT_EQ(info.dataOffset, c.dataOffset);
    EXPECT_EQ(info.frameCount, 7u);
    EXPECT_EQ(info.channelCount, 2u);
  }
}

TEST_F(AiffInfoTest, MalformedFilesAreNotReadable) {
  const auto comm = BeChunk("COMM", test::CommBody(2, 7, 16, 48000));
  const auto ssnd = BeChunk("SSND", test::SsndBody(0, 28));
  auto outside = Form({comm});
  // The SSND bytes sit after the end the FORM size declares, so they must not be found.
  outside.insert(outside.end(), ssnd.begin(), ssnd.end());  // past the FORM's size
  auto hugeForm = Form({comm});
  // A FORM size of all ones claims far more bytes than the file holds.
  hugeForm[4] = hugeForm[5] = hugeForm[6] = hugeForm[7] = 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not FORM first", Bytes{}.Append(comm).Append(Form({comm, ssnd})).data},
      {"no SSND", Form({comm})},
      {"no COMM", Form({ssnd})},
      {"SSND outside the FORM", outside},
      {"FORM size past the end", hugeForm},
      {"COMM too short", Form({BeChunk("COMM", Bytes{}.Be16(2).Be32(7).data), ssnd})},
      {"no channels", Form({BeChunk("COMM", test::CommBody(0, 7, 16, 48000)), ssnd})},
      {"truncated COMM", Bytes{}.Append(Form({})).Text("COMM").Be32(18).Be16(2).data},
      {"huge chunk", Form({comm, Bytes{}.Text("APPL").Be32(0xFFFFFFF0).data, ssnd})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioFileInfo info;
    // A preset value that must survive every failed read, showing failure leaves the info
    // unchanged.
    info.frameCount = 99;
    const auto path = dir_ / "bad.aif";
    test::WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadAiffInfo(test::Utf8(path).c_str(), info), kAudioNotReadable);
    EXPECT_EQ(info.frameCount, 99u);
  }
}

TEST_F(AiffInfoTest, UnreadableFile) {
  AudioFileInfo info;
  EXPECT_EQ(ReadAiffInfo(test::Utf8(dir_ / "missing.aif").c_str(), info), kAudioReadError);
  // A folder with an AIFF name cannot be read as a file either.
  std::filesystem::create_directory(dir_ / "folder.aif");
  EXPECT_EQ(ReadAiffInfo(test::Utf8(dir_ / "folder.aif").c_str(), info), kAudioReadError);
}

}  // namespace
}  // namespace tovak
