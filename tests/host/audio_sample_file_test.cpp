// The host stand-in's own sample reader on files assembled byte by byte:
// each kind of sample it reads, the bounds it keeps, the files it refuses.
// Full scale is 2^31: a 16-bit 0x1234 is 0x12340000, a float 0.5 is 2^30.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_file_images.h"
#include "host/audio_sample_file.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using host::AudioSampleFile;

// One readable file and what the reader must report for it. decoded holds samples scaled to 32
// bits, so a 16-bit 1 is expected as 0x10000.
struct ReadCase {
  const char* name;
  Bytes file;
  uint32_t channels;
  uint32_t bits;
  uint64_t frames;
  std::vector<int32_t> decoded;  // every frame, channels interleaved
};

// An odd 3-byte "junk" chunk, padded, followed by a 602-byte "bext". Placed between "fmt " and
// "data", these make the reader skip the pad byte and a large unrelated chunk before finding the
// samples.
Bytes Bext() {
  Bytes bext(602, 0);
  bext[338] = 0x10;  // a time reference, which the samples do not care about
  Bytes chunks = Chunk("junk", {1, 2, 3}, false);
  const Bytes more = Chunk("bext", bext, false);
  chunks.insert(chunks.end(), more.begin(), more.end());
  return chunks;
}

TEST(AudioSampleFile, DecodesEachKindOfSampleToFullScale) {
  // Unsigned 8-bit is re-centred: (0xFF - 0x80) << 24 = 0x7F000000, and 0x00 gives INT32_MIN.
  // 24-bit is shifted up 8, so 0x123456 becomes 0x12345600. Floats scale by 2^31 and clamp: 0.5
  // gives 2^30, -1.0 gives INT32_MIN, and 2.0 gives INT32_MAX. 64-bit float and the 24-in-32
  // extensible layout are both reported as 32 bits, and "raw " 8-bit is unsigned where plain AIFF
  // 8-bit is signed.
  const ReadCase cases[] = {
      {"WAVE 8-bit, unsigned", WaveFile({1, 1, 8, 0, false, {}, {0x80, 0xFF, 0x00, 0x81}}), 1, 8, 4,
       {0, 0x7F000000, INT32_MIN, 0x01000000}},
      {"WAVE 16-bit", WaveFile({1, 1, 16, 0, false, {}, Samples({0x1234, -2, 0x7FFF}, 2, false)}), 1, 16, 3,
       {0x12340000, -0x20000, 0x7FFF0000}},
      {"WAVE 24-bit stereo", WaveFile({1, 2, 24, 0, false, {}, Samples({0x123456, -0x800000}, 3, false)}), 2, 24, 1,
       {0x12345600, INT32_MIN}},
      {"WAVE 32-bit", WaveFile({1, 1, 32, 0, false, {}, Samples({0x12345678, -1}, 4, false)}), 1, 32, 2,
       {0x12345678, -1}},
      {"WAVE 32-bit float",
       WaveFile({3, 1, 32, 0, false, {}, Samples({0x3F000000, 0xBF800000, 0x40000000, 0xBE800000}, 4, false)}), 1, 32,
       4, {0x40000000, INT32_MIN, INT32_MAX, -0x20000000}},
      {"WAVE 64-bit float",
       WaveFile({3, 1, 64, 0, false, {}, Samples({0x3FE0000000000000, int64_t(0xBFE8000000000000)}, 8, false)}), 1,
       32, 2, {0x40000000, -0x60000000}},
      {"WAVE extensible, 24 bits in 32-bit containers",
       WaveFile({1, 2, 24, 8, true, {}, Samples({0x12345600, -256}, 4, false)}), 2, 32, 1, {0x12345600, -256}},
      {"Broadcast WAVE with an odd-sized chunk before its data", WaveFile({1, 1, 16, 0, false, Bext(), Samples({1, 2}, 2, false)}),
       1, 16, 2, {0x10000, 0x20000}},
      {"AIFF 16-bit", AiffFile({"", 1, 2, 16, 0, Samples({0x1234, -2}, 2, true)}), 1, 16, 2, {0x12340000, -0x20000}},
      {"AIFF 8-bit, signed", AiffFile({"", 1, 2, 8, 0, {0x7F, 0x80}}), 1, 8, 2, {0x7F000000, INT32_MIN}},
      {"AIFF 24-bit behind an SSND offset of 64", AiffFile({"", 1, 1, 24, 64, Samples({0x123456}, 3, true)}), 1, 24, 1,
       {0x12345600}},
      {"AIFF-C NONE", AiffFile({"NONE", 2, 1, 16, 0, Samples({0x0102, -0x0102}, 2, true)}), 2, 16, 1,
       {0x01020000, -0x01020000}},
      {"AIFF-C twos", AiffFile({"twos", 1, 1, 16, 0, Samples({-1}, 2, true)}), 1, 16, 1, {-0x10000}},
      {"AIFF-C sowt (little-endian)", AiffFile({"sowt", 1, 2, 16, 0, Samples({0x1234, -2}, 2, false)}), 1, 16, 2,
       {0x12340000, -0x20000}},
      {"AIFF-C fl32", AiffFile({"fl32", 1, 2, 32, 0, Samples({0x3F000000, 0xBE800000}, 4, true)}), 1, 32, 2,
       {0x40000000, -0x20000000}},
      {"AIFF-C fl64", AiffFile({"fl64", 1, 1, 64, 0, Samples({int64_t(0xBFE8000000000000)}, 8, true)}), 1, 32, 1,
       {-0x60000000}},
      {"AIFF-C raw (unsigned 8-bit)", AiffFile({"raw ", 1, 2, 8, 0, {0x80, 0x00}}), 1, 8, 2, {0, INT32_MIN}},
  };
  TempDir dir;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites one file named "media", with no extension, so the reader can only go
    // by content.
    WriteFileBytes(dir / "media", c.file);
    AudioSampleFile file;
    std::string reason;
    ASSERT_TRUE(file.Open((dir / "media").string(), reason)) << reason;
    EXPECT_EQ(file.channels(), c.channels);
    EXPECT_EQ(file.bits(), c.bits);
    EXPECT_EQ(file.frames(), c.frames);
    // The buffer has four spare slots set to 77, and two frames more than exist are requested, so
    // the result must be clamped to c.frames with nothing written past them.
    std::vector<int32_t> decoded(c.decoded.size() + 4, 77);
    EXPECT_EQ(file.ReadFrames(0, c.frames + 2, decoded.data()), c.frames);
    EXPECT_EQ(std::vector<int32_t>(decoded.begin(), decoded.begin() + c.decoded.size()), c.decoded);
    EXPECT_EQ(decoded[c.decoded.size()], 77);  // nothing written past the frames read
  }
}

// The frames are what the file holds, however many the header claims.
TEST(AudioSampleFile, CountsOnlyTheFramesTheFileHolds) {
  Bytes cut = WaveFile({1, 1, 16, 0, false, {}, Samples({1, 2, 3, 4}, 2, false)});
  // Dropping 3 of the 8 data bytes leaves 5, and so 2 whole 16-bit samples, while the header still
  // states 8 bytes.
  cut.resize(cut.size() - 3);  // the data chunk still states four samples
  struct Case {
    const char* name;
    Bytes file;
    uint64_t frames;
  };
  // A count is limited by whole frames present in the data: 5 bytes make 2 samples, and 6 stereo
  // bytes make one 4-byte frame. For AIFF, the smaller of the COMM frame count and the frames in
  // the data is taken: 10 stated with 3 present gives 3, while 2 stated with 3 present gives 2.
  const Case cases[] = {
      {"data chunk cut short by the end of the file", cut, 2},
      {"an odd byte after the last whole sample", WaveFile({1, 1, 16, 0, false, {}, {1, 0, 2, 0, 3}}), 2},
      {"a stereo frame cut in half", WaveFile({1, 2, 16, 0, false, {}, Samples({1, 2, 3}, 2, false)}), 1},
      {"AIFF stating more frames than its data hold", AiffFile({"", 1, 10, 16, 0, Samples({1, 2, 3}, 2, true)}), 3},
      {"AIFF stating fewer frames than its data hold", AiffFile({"", 1, 2, 16, 0, Samples({1, 2, 3}, 2, true)}), 2},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir / "media", c.file);
    AudioSampleFile file;
    std::string reason;
    ASSERT_TRUE(file.Open((dir / "media").string(), reason)) << reason;
    EXPECT_EQ(file.frames(), c.frames);
    std::vector<int32_t> out(32, 0);
    EXPECT_EQ(file.ReadFrames(0, 16, out.data()), c.frames);
    // Starting a read at the last frame count yields nothing.
    EXPECT_EQ(file.ReadFrames(c.frames, 1, out.data()), 0u);
  }
}

TEST(AudioSampleFile, AFileCutShortAfterOpeningGivesTheFramesStillThere) {
  TempDir dir;
  const std::filesystem::path path = dir / "media.wav";
  WriteFileBytes(path, WaveFile({1, 1, 16, 0, false, {}, Samples({1, 2, 3, 4, 5, 6}, 2, false)}));
  AudioSampleFile file;
  std::string reason;
  ASSERT_TRUE(file.Open(path.string(), reason)) << reason;
  // Truncation after Open leaves 44 header bytes and two 16-bit samples. The third call asks for
  // frames that no longer exist, so the reader has to notice the shorter file at read time rather
  // than trust the count from Open.
  std::filesystem::resize_file(path, 44 + 2 * 2);  // the header and two samples stay
  std::vector<int32_t> out(6, 0);
  EXPECT_EQ(file.ReadFrames(0, 6, out.data()), 2u);
  // The second sample, 2, scaled by 2^16.
  EXPECT_EQ(out[1], 0x20000);
  EXPECT_EQ(file.ReadFrames(3, 3, out.data()), 0u);
}

TEST(AudioSampleFile, RefusesWhatItCannotReadAndSaysWhy) {
  Bytes shortFormat = WaveFile({1, 1, 16, 0, false, {}, {0, 0}});
  // Byte 16 is the low byte of the "fmt " size, right after the 12-byte RIFF header and the "fmt "
  // id. The fmt body starts at 20, so its bits field sits at 34 and 35; erasing it and lowering
  // the RIFF size by 2 keeps the file consistent.
  shortFormat[16] = 14;  // "fmt " shrunk to 14 bytes: the bits field falls out
  shortFormat.erase(shortFormat.begin() + 34, shortFormat.begin() + 36);
  shortFormat[4] -= 2;
  Bytes noData = WaveFile({1, 1, 16, 0, false, {}, {}});
  // With no data, the "data" chunk is just its last 8 header bytes, and the RIFF size at byte 4
  // shrinks to match.
  noData.resize(noData.size() - 8);  // the empty "data" chunk's header
  noData[4] -= 8;
  Bytes badOffset = AiffFile({"", 1, 1, 16, 0, {0, 0}});
  // The SSND body is 4 offset bytes, 4 block-size bytes and 2 data bytes, so the offset field
  // begins 10 bytes from the end. Setting its high big-endian byte gives an offset of 0x7F000000.
  badOffset[badOffset.size() - 10] = 0x7F;  // the SSND offset field, now past its chunk
  struct Case {
    const char* name;
    Bytes file;
    std::string reason;
  };
  const Case cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "is neither a WAVE nor an AIFF file"},
      {"ADPCM", WaveFile({2, 1, 4, 0, false, {}, {0, 0}}), "holds samples of WAVE format 2 with 4 bits, which are not read"},
      {"64-bit integers", WaveFile({1, 1, 64, 0, false, {}, Bytes(8, 0)}), "holds samples of WAVE format 1 with 64 bits"},
      {"16-bit float", WaveFile({3, 1, 16, 0, false, {}, {0, 0}}), "holds samples of WAVE format 3 with 16 bits"},
      {"no channels", WaveFile({1, 0, 16, 0, false, {}, {0, 0}}), "has no channels"},
      {"a short fmt chunk", shortFormat, "has no usable \"fmt \" chunk"},
      {"no data chunk", noData, "has no \"data\" chunk"},
      {"mu-law AIFF-C", AiffFile({"ulaw", 1, 1, 8, 0, {0}}), "is AIFF-C compressed as \"ulaw\", which is not read"},
      {"AIFF of 40-bit samples", AiffFile({"", 1, 1, 40, 0, Bytes(5, 0)}), "holds 40-bit samples, which are not read"},
      {"AIFF of 0-bit samples", AiffFile({"", 1, 1, 0, 0, {}}), "holds 0-bit samples, which are not read"},
      {"an SSND offset past its chunk", badOffset, "has an \"SSND\" offset past its chunk"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir / "media", c.file);
    AudioSampleFile file;
    std::string reason;
    EXPECT_FALSE(file.Open((dir / "media").string(), reason));
    // Only a prefix of the reason is compared, so a case can name its start without the whole
    // sentence.
    EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason);
    std::vector<int32_t> out(4, 0);
    // After a failed Open, reading returns 0 frames and writes nothing.
    EXPECT_EQ(file.ReadFrames(0, 1, out.data()), 0u);
  }
  AudioSampleFile missing;
  std::string reason;
  EXPECT_FALSE(missing.Open((dir / "missing.wav").string(), reason));
  EXPECT_EQ(reason, "cannot be opened");
  // The same object is reused after a failed Open. A directory is reported with the same reason as
  // a missing path.
  EXPECT_FALSE(missing.Open(dir.path().string(), reason));  // a folder
  EXPECT_EQ(reason, "cannot be opened");
}

}  // namespace
}  // namespace tovak::test
