/*
 * Tests three parts of the audio layer. The extension table and the sample-format arithmetic are
 * checked on plain values. The WAVE and AIFF readers are checked on the sample files, each read by
 * the reader its bytes need rather than the one its name suggests. The entry point
 * ReadAudioFileInfo is checked on files whose names do not match their content, plus one that
 * holds a "COMM" chunk but no sample data.
 */
#include <gtest/gtest.h>

#include "audio/aiff_info.h"
#include "audio/audio_file_reader.h"
#include "audio/audio_file_type.h"
#include "audio/audio_status.h"
#include "audio/sample_format.h"
#include "audio/wave_info.h"
#include "support/test_support.h"

namespace tovak {
namespace {

// The table shows that the match ignores case and looks only at the final extension. Only ".wav",
// ".aif" and ".sd2" are known; ".aiff", ".aifc", ".wave", a trailing ".bak" or ".wav" inside a
// directory name all give unknown. A bare ".wav" still counts as a WAVE name.
TEST(AudioFileType, ByExtension) {
  struct Case { const char* path; uint32_t type; };
  const Case cases[] = {
      {"file.wav", kAudioFileTypeWave},  {"FILE.WAV", kAudioFileTypeWave},
      {"a.b/c.Wav", kAudioFileTypeWave}, {".wav", kAudioFileTypeWave},
      {"x.aif", kAudioFileTypeAiff},     {"x.AIF", kAudioFileTypeAiff},
      {"x.sd2", kAudioFileTypeSd2},      {"x.aiff", kAudioFileTypeUnknown},
      {"x.aifc", kAudioFileTypeUnknown}, {"x.wave", kAudioFileTypeUnknown},
      {"x.wav.bak", kAudioFileTypeUnknown}, {"dir.wav/x", kAudioFileTypeUnknown},
      {"noext", kAudioFileTypeUnknown},  {"", kAudioFileTypeUnknown},
  };
  // Streaming the path names the failing row, since one loop covers every row.
  for (const Case& c : cases) EXPECT_EQ(AudioFileTypeOf(c.path), c.type) << c.path;
}

TEST(SampleFormat, BytesAndSamples) {
  // SamplesInBytes drops any partial sample. Seven bytes of 16-bit hold 3 samples, and of 20-bit
  // hold 2, because 20-bit is counted at three bytes like 24-bit. The "other" format is counted at
  // two bytes, so 9 bytes give 4.
  EXPECT_EQ(SamplesInBytes(kSampleFormat16Bit, 7), 3u);
  EXPECT_EQ(SamplesInBytes(kSampleFormat20Bit, 7), 2u);
  EXPECT_EQ(SamplesInBytes(kSampleFormat24Bit, 9), 3u);
  EXPECT_EQ(SamplesInBytes(kSampleFormatOther, 9), 4u);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 5), 10u);
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 5), 15u);
  // BytesForSamples saturates at 0xFFFFFFFF instead of wrapping. 0x55555555 x 3 is exactly
  // 0xFFFFFFFF, while 0x55555556 x 3 would pass 2^32 and so clamps. Likewise 0x7FFFFFFF x 2 =
  // 0xFFFFFFFE still fits, but 0x80000000 x 2 = 2^33 clamps.
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 0x55555555), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 0x55555556), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 0x7FFFFFFF), 0xFFFFFFFEu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 0x80000000), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, UINT64_MAX), 0xFFFFFFFFu);
}

// Picks the reader for each sample file by its content, independent of the extension that
// AudioFileTypeOf would see.
enum class Reader { kWave, kAiff };

// Expected facts for one sample file. dataOffset is the byte where samples begin. For a minimal
// WAVE this is 12 + (8 + 16) + 8 = 44. For a minimal AIFF it is 12 + (8 + 18) + 8 + 8 = 54, the
// last 8 being the SSND offset and block-size fields.
struct SampleFile {
  const char* path;
  Reader reader;
  uint32_t rateCode, channels, format;
  uint64_t frames;
  uint32_t dataOffset;
  uint64_t timeReference;
};

// Values confirmed from each file's chunk bytes. Every file is read by the
// reader of its kind, whatever its name says.
TEST(AudioSamples, FactsOfEveryFile) {
  TOVAK_REQUIRE_SAMPLES();
  const SampleFile files[] = {
      {"audio/1000hz-18dbs16b44.1k.wav", Reader::kWave, 0x01, 1, 0, 132300, 44, 0},
      {"audio/A101_3.WAV", Reader::kWave, 0x02, 2, 4, 48044, 6144, 2191661476},
      {"audio/LogicProX_AAF_Test_8#01.L.wav", Reader::kWave, 0x02, 1, 0, 421168, 116, 172703827},
      {"audio/Scene_1_2AG-T001_Tr1.WAV", Reader::kWave, 0x02, 1, 4, 528000, 131072, 3917280000},
      {"audio/Sr001-2C-01_01.WAV", Reader::kWave, 0x02, 1, 4, 336000, 910, 2354414956},
      {"audio/fits-test.wav", Reader::kWave, 0x04, 1, 4, 299159, 46, 458028579},
      {"audio/izotoperx_cues_test.wav", Reader::kWave, 0x02, 1, 5, 48000, 44, 0},
      {"audio/pluck-pcm24-ext.wav", Reader::kWave, 0x06, 2, 4, 3307, 80, 0},
      {"audio/umid.wav", Reader::kWave, 0x01, 1, 4, 44100, 16384, 676200},
      {"omf/wave.raw", Reader::kWave, 0x01, 1, 5, 20000, 44, 0},
      {"audio/1000hz-18dbs16b44.1k.aiff", Reader::kAiff, 0x01, 1, 0, 132300, 54, 0},
      {"audio/Sine-1000Hz-300ms.aif", Reader::kAiff, 0x02, 2, 0, 14400, 4096, 0},
      {"audio/SinedPink.aiff", Reader::kAiff, 0x01, 2, 4, 1003, 132, 0},
      {"audio/a11wlk01-44_1.aiff", Reader::kAiff, 0x01, 1, 0, 107520, 54, 0},
      {"audio/bell.aiff", Reader::kAiff, 0x01, 1, 0, 155944, 124, 0},
      {"audio/pluck-alaw.aifc", Reader::kAiff, 0x06, 2, 4, 3307, 142, 0},
      {"audio/pluck-ulaw.aifc", Reader::kAiff, 0x06, 2, 4, 3307, 142, 0},
      {"audio/pluck-pcm16.aiff", Reader::kAiff, 0x06, 2, 0, 3307, 124, 0},
      {"audio/pluck-pcm24.aiff", Reader::kAiff, 0x06, 2, 4, 3307, 124, 0},
      {"audio/sndhdr.aifc", Reader::kAiff, 0x01, 2, 0, 5, 86, 0},
      {"audio/sndhdr.aiff", Reader::kAiff, 0x01, 2, 0, 5, 88, 0},
      {"omf/aifc.raw", Reader::kAiff, 0x01, 1, 4, 20000, 74, 0},
  };
  // ASSERT_EQ inside the loop returns from the whole test, so once one file fails to read, the
  // files after it are not checked.
  for (const SampleFile& f : files) {
    SCOPED_TRACE(f.path);
    const bool aiff = f.reader == Reader::kAiff;
    AudioFileInfo info;
    const std::string path = test::SamplePath(f.path).string();
    ASSERT_EQ(aiff ? ReadAiffInfo(path.c_str(), info) : ReadWaveInfo(path.c_str(), info), 0);
    EXPECT_EQ(info.sampleRateCode, f.rateCode);
    EXPECT_EQ(info.channelCount, f.channels);
    EXPECT_EQ(info.sampleFormat, f.format);
    EXPECT_EQ(info.frameCount, f.frames);
    EXPECT_EQ(info.dataOffset, f.dataOffset);
    EXPECT_EQ(info.timeReference, f.timeReference);
    // The flag follows the container alone, so every file read by the AIFF reader expects 1,
    // whatever its compression name.
    EXPECT_EQ(info.bigEndian, aiff ? 1u : 0u);
  }
}

// Goes through ReadAudioFileInfo, which must look at the bytes. The ".raw" names and "bell.aiff"
// map to an unknown type by extension, yet they are still read.
TEST(AudioSamples, TheEntryPointTypesByContent) {
  TOVAK_REQUIRE_SAMPLES();
  struct Case {
    const char* path;
    int32_t status;
    uint64_t frames;  // when read
  };
  const Case cases[] = {
      {"audio/A101_3.WAV", 0, 48044},
      {"audio/Sine-1000Hz-300ms.aif", 0, 14400},
      // The toolkit's media named .raw and an AIFF file not named .aif are read by what they hold.
      {"omf/wave.raw", 0, 20000},  // 8-bit mono: 20000 data bytes
      {"omf/aifc.raw", 0, 20000},
      {"audio/bell.aiff", 0, 155944},
      // COMM without any SSND: unusable.
      {"audio/AIFF.aif", kAudioNotReadable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AudioFileInfo info;
    ASSERT_EQ(ReadAudioFileInfo(test::Utf8(test::SamplePath(c.path)).c_str(), info), c.status);
    // A refused file is only checked for its status, so nothing is expected of its fields.
    if (c.status == 0) {
      EXPECT_EQ(info.frameCount, c.frames);
    }
  }
}

}  // namespace
}  // namespace tovak
