/*
 * Builds RIFF/WAVE files byte by byte, writes them to a per-test temporary directory under a
 * chosen name, and reads them back. Most tests go through ReadAudioFileInfo; the malformed-file
 * test calls ReadWaveInfo directly. The checks cover the rate code, channels, sample format, frame
 * count, data offset and "bext" time reference, across chunk order, pad bytes and repeated chunks.
 * They also cover data sizes larger than the file and malformed headers, which must leave the
 * caller's struct untouched. The last test shows the entry point choosing by content first and by
 * extension only for unknown bytes, and treating missing or non-regular paths as missing.
 */
#include <gtest/gtest.h>

#include "audio/audio_file_reader.h"
#include "audio/audio_status.h"
#include "audio/wave_info.h"
#include "audio_fixture_bytes.h"
#include "support/test_support.h"

namespace tovak {
namespace {

using test::Bytes;
using test::LeChunk;
using test::Riff;

// Something no reader would produce, to see that a failure leaves it alone.
AudioFileInfo Sentinel() {
  AudioFileInfo info;
  info.timeReference = 99;
  info.channelCount = 99;
  info.frameCount = 99;
  return info;
}

// Read writes the bytes under the given name before reading, so the extension can vary while the
// content stays the same.
class WaveInfoTest : public ::testing::Test {
 protected:
  int32_t Read(const std::vector<uint8_t>& bytes, AudioFileInfo& info,
               const std::string& name = "clip.wav") {
    const auto path = dir_ / name;
    test::WriteFileBytes(path, bytes);
    return ReadAudioFileInfo(test::Utf8(path).c_str(), info);
  }
  // A fresh temporary directory per test, so every file each test writes lands in its own place.
  test::TempDir dir_;
};

TEST_F(WaveInfoTest, BroadcastWaveFacts) {
  // 16-bit stereo at 48 kHz, 1000 frames, one hour of time of day.
  const auto bytes = Riff({LeChunk("bext", test::BextBody(172800000)),
                           LeChunk("fmt ", test::FmtBody(2, 48000, 16, 4)),
                           LeChunk("data", Bytes{}.Zeros(4000).data)});
  AudioFileInfo info = Sentinel();
  ASSERT_EQ(Read(bytes, info), 0);
  EXPECT_EQ(info.sampleRateCode, 0x02u);
  EXPECT_EQ(info.channelCount, 2u);
  EXPECT_EQ(info.sampleFormat, kSampleFormat16Bit);
  EXPECT_EQ(info.frameCount, 1000u);
  // 12 for the RIFF header and form, 8 + 602 for "bext", 8 + 16 for "fmt " and 8 for the "data"
  // header: 654. The 4000 data bytes over a block of 4 give 1000 frames.
  EXPECT_EQ(info.dataOffset, 12u + 8 + 602 + 8 + 16 + 8);
  EXPECT_EQ(info.timeReference, 172800000u);
  EXPECT_EQ(info.bigEndian, 0u);
}

TEST_F(WaveInfoTest, TimeReferenceKeepsItsHighWord) {
  // Seven hours of time of day at 192 kHz passes 2^32 samples.
  const uint64_t reference = 7ull * 3600 * 192000 + 5;
  const auto bytes = Riff({LeChunk("fmt ", test::FmtBody(1, 192000, 24, 3)),
                           LeChunk("bext", test::BextBody(reference)),
                           LeChunk("data", Bytes{}.Zeros(30).data)});
  AudioFileInfo info;
  ASSERT_EQ(Read(bytes, info), 0);
  EXPECT_EQ(info.timeReference, reference);
  EXPECT_EQ(info.sampleRateCode, 0x05u);
  // A "bext" too short to hold a time reference gives 0.
  ASSERT_EQ(Read(Riff({LeChunk("fmt ", test::FmtBody(1, 48000, 16, 2)),
                       LeChunk("bext", test::BextBody(reference, 338))}),
                 info), 0);
  EXPECT_EQ(info.timeReference, 0u);
}

TEST_F(WaveInfoTest, FramesBySampleWidth) {
  struct Case {
    uint32_t channels, bits, blockAlign, dataBytes, format;
    uint64_t frames;
  };
  // Frames are data bytes over bytes per frame. For example, 6006 / 6 = 1001 for 24-bit stereo,
  // and 300 / 3 = 100 for 20-bit in 3-byte blocks. With no alignment, 2 channels of 8 bits give
  // 2000 / 2 = 1000; with neither, one channel at two bytes gives 2000 / 2 = 1000.
  const Case cases[] = {
      {2, 16, 4, 4000, kSampleFormat16Bit, 1000},
      {2, 24, 6, 6006, kSampleFormat24Bit, 1001},
      {1, 20, 3, 300, kSampleFormat20Bit, 100},
      // Other widths are counted from the block alignment.
      {1, 8, 1, 2001, kSampleFormatOther, 2001},
      {2, 32, 8, 8000, kSampleFormatOther, 1000},
      {2, 8, 0, 2000, kSampleFormatOther, 1000},  // no alignment: from the bits
      {1, 0, 0, 2000, kSampleFormatOther, 1000},  // neither: two bytes a sample
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    AudioFileInfo info;
    ASSERT_EQ(Read(Riff({LeChunk("fmt ", test::FmtBody(c.channels, 44100, c.bits, c.blockAlign)),
                         LeChunk("data", Bytes{}.Zeros(c.dataBytes).data)}),
                   info), 0);
    EXPECT_EQ(info.sampleFormat, c.format);
    EXPECT_EQ(info.frameCount, c.frames);
  }
}

TEST_F(WaveInfoTest, ChunkOrderPadBytesAndLastChunkWins) {
  // An odd chunk (with its pad byte) before "data", an odd "data" followed by
  // "bext", and a second "fmt " and "data" that replace the first.
  const auto bytes = Riff({LeChunk("fmt ", test::FmtBody(1, 44100, 16, 2)),
                           LeChunk("JUNK", Bytes{}.Zeros(7).data),
                           LeChunk("data", Bytes{}.Zeros(11).data),
                           LeChunk("bext", test::BextBody(1234, 603)),
                           LeChunk("fmt ", test::FmtBody(2, 96000, 24, 6)),
                           LeChunk("data", Bytes{}.Zeros(600).data)});
  AudioFileInfo info;
  ASSERT_EQ(Read(bytes, info), 0);
  EXPECT_EQ(info.timeReference, 1234u);
  EXPECT_EQ(info.sampleRateCode, 0x04u);
  EXPECT_EQ(info.channelCount, 2u);
  EXPECT_EQ(info.frameCount, 100u);
  // 12, then 8 + 16 for "fmt ", 8 + 7 + 1 for "JUNK", 8 + 11 + 1 for the first "data", 8 + 603 + 1
  // for "bext", 8 + 16 for the second "fmt ", and 8 for the second "data" header: 716.
  EXPECT_EQ(info.dataOffset, 12u + 24 + 16 + 20 + 612 + 24 + 8);
}

TEST_F(WaveInfoTest, NoDataChunkReadsAsEmpty) {
  AudioFileInfo info = Sentinel();
  ASSERT_EQ(Read(Riff({LeChunk("fmt ", test::FmtBody(1, 22050, 16, 2))}), info), 0);
  // 0 rather than the sentinel's 99, so a readable file with no "data" still resets the count and
  // offset.
  EXPECT_EQ(info.frameCount, 0u);
  EXPECT_EQ(info.dataOffset, 0u);
  EXPECT_EQ(info.sampleRateCode, 6u);  // not a rate the codes know
}

TEST_F(WaveInfoTest, DataSizePastTheEndCountsWhatIsThere) {
  // The declared size of 0xFFFFFFFF is far past the 200 bytes that follow. Frames come from what
  // is present, 200 / 2 = 100, and the offset is 12 + 24 + 8 = 44.
  auto bytes = Riff({LeChunk("fmt ", test::FmtBody(1, 48000, 16, 2)),
                     Bytes{}.Text("data").Le32(0xFFFFFFFF).Zeros(200).data});
  AudioFileInfo info;
  ASSERT_EQ(Read(bytes, info), 0);
  EXPECT_EQ(info.frameCount, 100u);
  EXPECT_EQ(info.dataOffset, 44u);
}

TEST_F(WaveInfoTest, MalformedFilesAreNotReadable) {
  const auto fmt = LeChunk("fmt ", test::FmtBody(2, 48000, 16, 4));
  const auto data = LeChunk("data", Bytes{}.Zeros(40).data);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each case must fail before anything is stored: the sentinel's 99s have to survive. "RIFX", a
  // form other than exactly "WAVE", zero channels, an empty or cut-off "fmt ", and a chunk size
  // that jumps past "fmt " are all refused.
  const Case cases[] = {
      {"empty", {}},
      {"short header", Bytes{}.Text("RIFF").Le32(4).data},
      {"RIFX", Bytes{}.Text("RIFX").Le32(4).Text("WAVE").data},
      {"not WAVE", Riff({fmt, data}, "AVI ")},
      {"lower-case form", Riff({fmt, data}, "wave")},
      {"no fmt", Riff({data})},
      {"no channels", Riff({LeChunk("fmt ", test::FmtBody(0, 48000, 16, 4)), data})},
      {"empty fmt", Riff({LeChunk("fmt ", {}), data})},
      {"truncated fmt", Bytes{}.Append(Riff({})).Text("fmt ").Le32(16).Le16(1).data},
      {"huge chunk before fmt",
       Bytes{}.Append(Riff({})).Text("LIST").Le32(0xFFFFFFF0).Append(fmt).Append(data).data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioFileInfo info = Sentinel();
    const auto path = dir_ / "bad.wav";
    test::WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadWaveInfo(test::Utf8(path).c_str(), info), kAudioNotReadable);
    EXPECT_EQ(info.frameCount, 99u);
    EXPECT_EQ(info.channelCount, 99u);
  }
}

TEST_F(WaveInfoTest, EntryPointChoosesByContentThenExtension) {
  const auto bytes = Riff({LeChunk("fmt ", test::FmtBody(1, 48000, 16, 2)),
                           LeChunk("data", Bytes{}.Zeros(20).data)});
  AudioFileInfo info;
  // WAVE bytes are read whatever the name: an upper-case extension, extensions AudioFileTypeOf
  // does not know, or none at all.
  for (const char* name : {"UPPER.WAV", "clip.wave", "clip.sd2", "clip", "clip.aiff", "clip.bwf"}) {
    info = Sentinel();
    EXPECT_EQ(Read(bytes, info, name), 0) << name;
    EXPECT_EQ(info.frameCount, 10u) << name;
  }
  // Bytes of no known kind: the extension decides, and the reader refuses them.
  const auto junk = Bytes{}.Zeros(64).data;
  for (const char* name : {"junk.wav", "junk.aif", "junk.sd2", "junk"}) {
    info = Sentinel();
    // Zero bytes match neither container, so the extension picks the reader, and even a ".wav" or
    // ".aif" name is refused.
    EXPECT_EQ(Read(junk, info, name), kAudioNotReadable) << name;
    EXPECT_EQ(info.frameCount, 0u) << name;  // reset before the type is decided
  }
  info = Sentinel();
  // A missing file gives kAudioNoSuchFile and, unlike unreadable bytes, leaves info untouched.
  EXPECT_EQ(ReadAudioFileInfo(test::Utf8(dir_ / "missing.wav").c_str(), info), kAudioNoSuchFile);
  EXPECT_EQ(info.frameCount, 99u);
  // Something that exists but is no regular file counts as missing.
  std::filesystem::create_directory(dir_ / "folder.wav");
  EXPECT_EQ(ReadAudioFileInfo(test::Utf8(dir_ / "folder.wav").c_str(), info), kAudioNoSuchFile);
  EXPECT_EQ(ReadAudioFileInfo("/dev/null", info), kAudioNoSuchFile);
}

}  // namespace
}  // namespace tovak
