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
  for (const Case& c : cases) EXPECT_EQ(AudioFileTypeOf(c.path), c.type) << c.path;
}

TEST(SampleFormat, BytesAndSamples) {
  EXPECT_EQ(SamplesInBytes(kSampleFormat16Bit, 7), 3u);
  EXPECT_EQ(SamplesInBytes(kSampleFormat20Bit, 7), 2u);
  EXPECT_EQ(SamplesInBytes(kSampleFormat24Bit, 9), 3u);
  EXPECT_EQ(SamplesInBytes(kSampleFormatOther, 9), 4u);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 5), 10u);
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 5), 15u);
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 0x55555555), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat24Bit, 0x55555556), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 0x7FFFFFFF), 0xFFFFFFFEu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, 0x80000000), 0xFFFFFFFFu);
  EXPECT_EQ(BytesForSamples(kSampleFormat16Bit, UINT64_MAX), 0xFFFFFFFFu);
}

struct SampleFile {
  const char* path;
  uint32_t rateCode, channels, format;
  uint64_t frames;
  uint32_t dataOffset;
  uint64_t timeReference;
};

// Values confirmed from each file's chunk bytes.
TEST(AudioSamples, WaveFiles) {
  TOVAK_REQUIRE_SAMPLES();
  const SampleFile files[] = {
      {"audio/1000hz-18dbs16b44.1k.wav", 0x01, 1, 0, 132300, 44, 0},
      {"audio/A101_3.WAV", 0x02, 2, 4, 48044, 6144, 2191661476},
      {"audio/LogicProX_AAF_Test_8#01.L.wav", 0x02, 1, 0, 421168, 116, 172703827},
      {"audio/Scene_1_2AG-T001_Tr1.WAV", 0x02, 1, 4, 528000, 131072, 3917280000},
      {"audio/Sr001-2C-01_01.WAV", 0x02, 1, 4, 336000, 910, 2354414956},
      {"audio/fits-test.wav", 0x04, 1, 4, 299159, 46, 458028579},
      {"audio/izotoperx_cues_test.wav", 0x02, 1, 5, 48000, 44, 0},
      {"audio/pluck-pcm24-ext.wav", 0x06, 2, 4, 3307, 80, 0},
      {"audio/umid.wav", 0x01, 1, 4, 44100, 16384, 676200},
      {"omf/wave.raw", 0x01, 1, 5, 20000, 44, 0},
  };
  for (const SampleFile& f : files) {
    SCOPED_TRACE(f.path);
    AudioFileInfo info;
    ASSERT_EQ(ReadWaveInfo(test::SamplePath(f.path).c_str(), info), 0);
    EXPECT_EQ(info.sampleRateCode, f.rateCode);
    EXPECT_EQ(info.channelCount, f.channels);
    EXPECT_EQ(info.sampleFormat, f.format);
    EXPECT_EQ(info.frameCount, f.frames);
    EXPECT_EQ(info.dataOffset, f.dataOffset);
    EXPECT_EQ(info.timeReference, f.timeReference);
    EXPECT_EQ(info.bigEndian, 0u);
  }
  // Typed by content: the toolkit's WAVE media named .raw is read through the entry point.
  AudioFileInfo info;
  ASSERT_EQ(ReadAudioFileInfo(test::SamplePath("omf/wave.raw").c_str(), info), 0);
  EXPECT_EQ(info.channelCount, 1u);
  ASSERT_EQ(ReadAudioFileInfo(test::SamplePath("audio/A101_3.WAV").c_str(), info), 0);
  EXPECT_EQ(info.frameCount, 48044u);
}

TEST(AudioSamples, AiffFiles) {
  TOVAK_REQUIRE_SAMPLES();
  const SampleFile files[] = {
      {"audio/1000hz-18dbs16b44.1k.aiff", 0x01, 1, 0, 132300, 54, 0},
      {"audio/Sine-1000Hz-300ms.aif", 0x02, 2, 0, 14400, 4096, 0},
      {"audio/SinedPink.aiff", 0x01, 2, 4, 1003, 132, 0},
      {"audio/a11wlk01-44_1.aiff", 0x01, 1, 0, 107520, 54, 0},
      {"audio/bell.aiff", 0x01, 1, 0, 155944, 124, 0},
      {"audio/pluck-alaw.aifc", 0x06, 2, 4, 3307, 142, 0},
      {"audio/pluck-ulaw.aifc", 0x06, 2, 4, 3307, 142, 0},
      {"audio/pluck-pcm16.aiff", 0x06, 2, 0, 3307, 124, 0},
      {"audio/pluck-pcm24.aiff", 0x06, 2, 4, 3307, 124, 0},
      {"audio/sndhdr.aifc", 0x01, 2, 0, 5, 86, 0},
      {"audio/sndhdr.aiff", 0x01, 2, 0, 5, 88, 0},
      {"omf/aifc.raw", 0x01, 1, 4, 20000, 74, 0},
  };
  for (const SampleFile& f : files) {
    SCOPED_TRACE(f.path);
    AudioFileInfo info;
    ASSERT_EQ(ReadAiffInfo(test::SamplePath(f.path).c_str(), info), 0);
    EXPECT_EQ(info.sampleRateCode, f.rateCode);
    EXPECT_EQ(info.channelCount, f.channels);
    EXPECT_EQ(info.sampleFormat, f.format);
    EXPECT_EQ(info.frameCount, f.frames);
    EXPECT_EQ(info.dataOffset, f.dataOffset);
    EXPECT_EQ(info.bigEndian, 1u);
  }
  // COMM without any SSND: unusable.
  AudioFileInfo info;
  EXPECT_EQ(ReadAudioFileInfo(test::SamplePath("audio/AIFF.aif").c_str(), info),
            kAudioNotReadable);
  // Typed by content whatever the extension.
  ASSERT_EQ(ReadAudioFileInfo(test::SamplePath("audio/bell.aiff").c_str(), info), 0);
  EXPECT_EQ(info.frameCount, 155944u);
  ASSERT_EQ(ReadAudioFileInfo(test::SamplePath("omf/aifc.raw").c_str(), info), 0);
  EXPECT_EQ(info.frameCount, 20000u);
  ASSERT_EQ(ReadAudioFileInfo(test::SamplePath("audio/Sine-1000Hz-300ms.aif").c_str(), info), 0);
  EXPECT_EQ(info.frameCount, 14400u);
}

}  // namespace
}  // namespace tovak
