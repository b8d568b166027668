// Embedded media through a scripted host: the blocks asked for, the host's
// statuses, an abort, and the samples read back byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <thread>

#include "audio/audio_file_type.h"
#include "export_test_support.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// A one-Source, one-clip embedded export over a scripted host. setup keeps a pointer to this
// object's own table, so an Embedded must not be copied or moved after it is built.
struct Embedded {
  TempDir dir;
  ExportSetup setup;
  ScriptedHost host;
  HostAccessTable table;
  std::string out = (dir / "out.omf").string();

  // The clip plays at most 1000 frames and never more than the host delivers, so only the host's
  // behaviour decides each outcome.
  Embedded(uint64_t length, uint32_t channels, uint32_t depthOption, uint32_t format) {
    host.length = length;
    host.channels = channels;
    host.currentAnswers = {0};
    table = host.Table(depthOption, format);
    setup.sources.hostAccess = &table;
    setup.AddSource(1, "/media/take.wav", 1, 0);
    setup.AddClip(0, "/media/take.wav", 0, std::min<uint64_t>(length, 1000));
  }
  // Each call builds a fresh writer with embedding on; the format defaults to WAVE.
  int32_t Run(uint32_t format = kAudioFileTypeWave) {
    auto writer = setup.Writer();
    writer->embedMedia = 1;
    writer->audioFormat = format;
    return writer->Run(out);
  }
};

// 262144 bytes of 16-bit mono is 131072 frames, so 300000 frames is read as 131072 + 131072 +
// 37856. At 3 bytes a frame, 262144 / 3 rounds down to 87381, and 200000 − 2 × 87381 leaves 25238.
TEST(EmbeddedMedia, MonoSourceIsCopiedInBlocksOf262144Bytes) {
  Embedded e(300000, 1, kDepthOption16, kAudioFileTypeWave);
  ASSERT_EQ(e.Run(), 0);
  EXPECT_EQ(e.host.readCounts, (std::vector<uint32_t>{131072, 131072, 37856}));
  // 24-bit samples: 87381 frames a block.
  Embedded e24(200000, 1, kDepthOption24, kAudioFileTypeWave);
  ASSERT_EQ(e24.Run(), 0);
  EXPECT_EQ(e24.host.readCounts, (std::vector<uint32_t>{87381, 87381, 25238}));
}

TEST(EmbeddedMedia, SamplesReadBackByteForByteInTheMediaOrder) {
  struct Case {
    uint32_t format, depth, channels;
  } cases[] = {
      {kAudioFileTypeWave, kDepthOption16, 1}, {kAudioFileTypeWave, kDepthOption24, 2},
      {kAudioFileTypeAiff, kDepthOption16, 1}, {kAudioFileTypeAiff, kDepthOption24, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.depth) + " " + std::to_string(c.channels));
    const uint64_t frames = 1000;
    Embedded e(frames, c.channels, c.depth, c.format);
    ASSERT_EQ(e.Run(c.format), 0);
    const ReadFile file = ReadBack(e.out);
    ASSERT_EQ(file.fileMobs.size(), 1u);
    EXPECT_EQ(file.fileMobs[0].descriptorClass, c.format == kAudioFileTypeWave ? "WAVD" : "AIFD");
    const bool bigEndian = c.format == kAudioFileTypeAiff;
    // Only 16-bit samples take 2 bytes here; the 24-bit option takes 3.
    const uint32_t width = c.depth == kDepthOption16 ? 2 : 3;
    for (uint32_t channel = 0; channel < c.channels; ++channel) {
      const std::vector<uint8_t> stored = ReadEmbeddedSamples(e.out, file.fileMobs[0].id, channel + 1);
      ASSERT_EQ(stored.size(), frames * width);
      for (uint64_t i = 0; i < frames; ++i) {
        // For 16-bit output the expected value is the host's sample shifted right by 8, dropping
        // its lowest byte.
        const int32_t v = ScriptedHost::SampleAt(i, channel) >> (width == 2 ? 8 : 0);
        for (uint32_t k = 0; k < width; ++k) {
          // AIFF stores the most significant byte first and WAVE the least. For a 3-byte
          // big-endian sample, byte 0 takes shift 16.
          const uint32_t shift = 8 * (bigEndian ? width - 1 - k : k);
          ASSERT_EQ(stored[i * width + k], uint8_t(v >> shift)) << "frame " << i << " byte " << k;
        }
      }
    }
    // Clips of an embedded export point at the Source's master mob.
    const Segment& clip = file.compositions.at(0).tracks.at(0).segments.at(1);
    const ReadMob* master = file.Mob(clip.reference.sourceID);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->tracks.size(), c.channels);
  }
}

TEST(EmbeddedMedia, KeepBitDepthFollowsTheHostSource) {
  for (uint32_t bits : {16u, 24u, 32u}) {
    // The depth option 6 leaves the stored width to the host's bits: 16 bits are stored as 2
    // bytes, 24 and 32 bits as 3.
    Embedded e(100, 1, 6, kAudioFileTypeWave);
    e.host.bits = bits;
    ASSERT_EQ(e.Run(), 0);
    const ReadFile file = ReadBack(e.out);
    const std::vector<uint8_t> stored = ReadEmbeddedSamples(e.out, file.fileMobs.at(0).id, 1);
    EXPECT_EQ(stored.size(), 100u * (bits == 16 ? 2 : 3)) << bits;
  }
}

// Scripted read statuses are used in turn. Any ending status, a delivery of no frames or a Source
// of no channels gives 53, and the output file exists only when the export succeeds.
TEST(EmbeddedMedia, HostStatusesEndOrDelayTheCopy) {
  struct Case {
    std::deque<uint32_t> statuses;
    bool nothing;
    uint32_t channels;
    int32_t result;
  } cases[] = {
      {{5, 5}, false, 1, 0},   // not ready twice, then the samples
      {{2}, false, 1, 53},     // the host failed
      {{1}, false, 2, 53},
      {{3}, false, 1, 53},
      {{}, true, 1, 53},       // no frames while frames remain
      {{}, false, 0, 53},      // no channels
  };
  for (const Case& c : cases) {
    Embedded e(1000, c.channels, kDepthOption16, kAudioFileTypeWave);
    e.host.statuses = c.statuses;
    e.host.deliverNothing = c.nothing;
    EXPECT_EQ(e.Run(), c.result) << c.channels;
    EXPECT_EQ(std::filesystem::exists(e.out), c.result == 0);
  }
}

TEST(EmbeddedMedia, HostOrderOfSourcesAndTheEnd) {
  Embedded e(100, 1, kDepthOption16, kAudioFileTypeWave);
  e.setup.AddSource(2, "/media/second.wav", 1, 0);
  e.setup.AddClip(1, "/media/second.wav", 0, 100);
  // The host's scripted answers for the current source are used one per query, and the masters are
  // still expected in the order of the Sources.
  e.host.currentAnswers = {0, 0, 0, 1, -1};
  ASSERT_EQ(e.Run(), 0);
  const ReadFile file = ReadBack(e.out);
  ASSERT_EQ(file.masters.size(), 2u);
  EXPECT_EQ(file.masters[0].name, "take.wav");
  EXPECT_EQ(file.masters[1].name, "second.wav");
}

TEST(EmbeddedMedia, AbortEndsTheCopyAndLeavesNoFile) {
  Embedded e(1000000, 1, kDepthOption16, kAudioFileTypeWave);
  // A file already at the output path must survive an aborted export unchanged.
  WriteFileText(e.out, "the user's earlier file");
  e.host.abortAfterReads = &e.setup.abort;
  EXPECT_EQ(e.Run(), 211);
  // A million frames needs several blocks, but the abort raised during the first read stops the
  // copy after that read.
  EXPECT_EQ(e.host.readCalls, 1u);  // the flag is looked at after every block
  EXPECT_EQ(ReadFileBytes(e.out).size(), std::string("the user's earlier file").size());
}

// A second thread raises abort after 300 ms while the writer is still waiting, which proves the
// wait checks the flag rather than blocking for ever.
TEST(EmbeddedMedia, AbortReachesAWriterWaitingForTheHost) {
  // A host that never names a source, or is never ready to deliver.
  for (bool neverReady : {false, true}) {
    Embedded e(1000, 1, kDepthOption16, kAudioFileTypeWave);
    if (neverReady) {
      e.host.statuses = std::deque<uint32_t>(100000, 5);
    } else {
      e.host.currentAnswers.clear();
      e.host.stall = true;
    }
    std::thread raise([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      e.setup.abort.store(1);
    });
    EXPECT_EQ(e.Run(), 211);
    raise.join();
    EXPECT_FALSE(std::filesystem::exists(e.out));
  }
}

}  // namespace
}  // namespace tovak::test
