// The host reads embedded OMF media through slots 17 and 18.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "omf/toolkit/omf_toolkit.h"
#include "plugin/omf_plugin.h"
#include "plugin/source_reader.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// mediaId is filled as mob ID prefix, major, minor, then track ID, the same four words a Source's
// mediaId is given. stored holds the samples as the file keeps them.
struct EmbeddedTrack {
  std::array<uint32_t, 4> mediaId{};
  omfMediaFacts_t facts;
  int32_t sampleSize = 0;
  std::vector<uint8_t> stored;  // every sample as the file stores it
};

// The embedded media of one file mob of the file, chosen by its byte order.
bool FindEmbeddedTrack(const std::string& path, bool bigEndian, EmbeddedTrack* out) {
  // Opens a session and the file, walks its file mobs, and skips any whose ID cannot be read or
  // that has no media data. For the rest it opens the first track's media read-only and accepts it
  // only for a matching byte order, 16 bits and a nonzero count. The walk stops at the first
  // accepted mob.
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  if (omfsBeginSession(nullptr, &session) || omfmInit(session) || omfsOpenFile(path.c_str(), session, &file))
    return false;
  bool found = false;
  omfIterHdl_t mobs = nullptr;
  omfiIteratorAlloc(file, &mobs);
  omfSearchCrit_t fileMobs;
  fileMobs.searchTag = kOmfByMobKind;
  fileMobs.mobKind = kOmfFileMob;
  omfMobObj_t mob;
  while (!found && omfiGetNextMob(mobs, &fileMobs, &mob) == OM_ERR_NONE) {
    omfUID_t id;
    if (omfiMobGetMobID(file, mob, &id) || !omfmIsMediaDataPresent(file, id, kOmfiMedia)) continue;
    omfIterHdl_t tracks = nullptr;
    omfiIteratorAlloc(file, &tracks);
    omfMSlotObj_t track;
    // Only the first track of each mob is looked at.
    if (omfiMobGetNextTrack(tracks, mob, nullptr, &track) == OM_ERR_NONE) {
      omfTrackID_t trackID = 0;
      omfRational_t rate;
      omfiTrackGetInfo(file, mob, track, &rate, 0, nullptr, nullptr, &trackID, nullptr);
      omfMediaHdl_t media = nullptr;
      if (omfmMediaOpen(file, mob, trackID, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media) == 0) {
        omfLength_t count = 0;
        int32_t channels = 0;
        omfmGetMediaFacts(media, &out->facts);
        omfmGetSampleCount(media, &count);
        omfmGetAudioInfo(media, &rate, &out->sampleSize, &channels);
        if (out->facts.bigEndian == bigEndian && out->sampleSize == 16 && count > 0) {
          // Two bytes per 16-bit sample: 1000 samples reserve 2000 bytes.
          out->stored.resize(static_cast<size_t>(count) * 2);
          int32_t bytes = 0;
          omfmReadDataSamples(media, static_cast<int32_t>(count), static_cast<int32_t>(out->stored.size()),
                              out->stored.data(), &bytes);
          // The buffer shrinks to the bytes actually read; a negative byte count becomes 0.
          out->stored.resize(static_cast<size_t>(std::max(bytes, 0)));
          out->mediaId = {static_cast<uint32_t>(id.prefix), id.major, id.minor, trackID};
          found = true;
        }
        omfmMediaClose(media);
      }
    }
    omfiIteratorDispose(file, tracks);
  }
  omfiIteratorDispose(file, mobs);
  omfsCloseFile(file);
  omfsEndSession(session);
  return found;
}

TEST(SourceAudio, EmbeddedMediaReachTheHostInLittleEndianOrder) {
  TOVAK_REQUIRE_SAMPLES();
  const std::string path = SamplePath("omf/Media2x.omf").string();
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "AIFC" : "WAVE");
    EmbeddedTrack track;
    ASSERT_TRUE(FindEmbeddedTrack(path, bigEndian, &track));
    // At two bytes per sample, 2000 stored bytes make 1000 samples.
    const uint64_t sampleCount = track.stored.size() / 2;

    OmfPlugin plugin;
    auto embedded = std::make_unique<Source>();
    embedded->index = 0;
    embedded->path = path;
    embedded->embedded = 1;
    embedded->mediaId = track.mediaId;
    plugin.importSources.sources.push_back(std::move(embedded));
    auto external = std::make_unique<Source>();
    external->index = 1;
    external->path = "/media/a.wav";
    plugin.importSources.sources.push_back(std::move(external));

    // zero32 and zero64 start at 9 so the test can see the slot set them to 0.
    uint32_t channels = 0, bits = 0, zero32 = 9;
    double rate = 0;
    uint64_t count = 0, zero64 = 9;
    ASSERT_TRUE(plugin.GetSourceFormat(0, &channels, &bits, &rate, &zero32, &count, &zero64));
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(bits, 16u);
    EXPECT_EQ(rate, 44100.0);
    EXPECT_EQ(count, sampleCount);
    EXPECT_EQ(zero32, 0u);
    EXPECT_EQ(zero64, 0u);

    // Two reads that follow each other, then one at the end of the media.
    std::vector<uint8_t> delivered(track.stored.size());
    // Reads the first third, then the rest from sample `first`. With 30000 samples, first is
    // 10000, and the second call asks for rest + 10 samples with 64 spare bytes but must deliver
    // only the 20000 that remain.
    const uint32_t first = static_cast<uint32_t>(sampleCount / 3);
    uint32_t status = 99;
    EXPECT_EQ(plugin.ReadSourceAudio(delivered.data(), first * 2, 0, 0, 0, 0, first, 0, &status), first);
    EXPECT_EQ(status, 0u);
    const uint32_t rest = static_cast<uint32_t>(sampleCount - first);
    EXPECT_EQ(plugin.ReadSourceAudio(delivered.data() + first * 2, rest * 2 + 64, 0, 0, first, 0, rest + 10, 0,
                                     &status),
              rest);
    std::vector<uint8_t> expected = track.stored;
    // AIFC media are big-endian, so each byte pair is swapped to get the little-endian bytes the
    // host must receive.
    if (bigEndian)
      for (size_t i = 0; i + 1 < expected.size(); i += 2) std::swap(expected[i], expected[i + 1]);
    EXPECT_EQ(delivered, expected);

    // A read starting exactly at the end delivers nothing and sets status 3.
    EXPECT_EQ(plugin.ReadSourceAudio(delivered.data(), 64, 0, 0, static_cast<uint32_t>(sampleCount), 0, 8, 0,
                                     &status),
              0u);
    EXPECT_EQ(status, 3u);
    // An external file is not served; neither is an index no Source has.
    EXPECT_EQ(plugin.ReadSourceAudio(delivered.data(), 64, 1, 0, 0, 0, 8, 0, &status), 0u);
    EXPECT_EQ(status, 4u);
    EXPECT_FALSE(plugin.GetSourceFormat(1, &channels, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(plugin.GetSourceFormat(7, &channels, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
}

// The mob ID matches nothing in the file. A second attempt is refused exactly like the first, and
// asking for the reader directly gives null with OM_ERR_BROKEN_SOURCE.
TEST(SourceAudio, MissingMobOrFileIsRefusedEachTime) {
  TOVAK_REQUIRE_SAMPLES();
  OmfPlugin plugin;
  auto source = std::make_unique<Source>();
  source->embedded = 1;
  source->path = SamplePath("omf/Media2x.omf").string();
  source->mediaId = {1, 2, 3, 1};  // no such mob
  plugin.importSources.sources.push_back(std::move(source));
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint32_t status = 0;
    char buffer[8];
    EXPECT_EQ(plugin.ReadSourceAudio(buffer, sizeof buffer, 0, 0, 0, 0, 4, 0, &status), 0u);
    EXPECT_EQ(status, 3u);
    EXPECT_FALSE(plugin.GetSourceFormat(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  int32_t error = 0;
  EXPECT_EQ(GetSourceReader(plugin.importSources, *plugin.importSources.sources[0], &error), nullptr);
  EXPECT_EQ(error, OM_ERR_BROKEN_SOURCE);
}

// The rate is the numerator divided by the denominator. 2997/100 gives 29.0, so the quotient is
// whole. INT32_MIN/-1 gives 2147483648.0, a value no int32 holds. A zero denominator gives 0.0.
TEST(SourceAudio, RateQuotientOfAHostileFileDoesNotOverflow) {
  struct Case {
    int32_t numerator, denominator;
    double expected;
  };
  const Case cases[] = {{44100, 1, 44100.0}, {2997, 100, 29.0}, {INT32_MIN, -1, 2147483648.0}, {48000, 0, 0.0}};
  for (const Case& c : cases) {
    OmfPlugin plugin;
    auto source = std::make_unique<Source>();
    source->embedded = 1;
    auto container = std::make_unique<MediaContainer>();
    // The reader is built on the container object. Moving the unique_ptr into importSources does
    // not move that object, so the reader still refers to it.
    auto reader = std::make_unique<SourceReader>(*container);
    reader->rateNumerator = c.numerator;
    reader->rateDenominator = c.denominator;
    plugin.importSources.container = std::move(container);
    source->reader = std::move(reader);
    plugin.importSources.sources.push_back(std::move(source));
    double rate = -1;
    ASSERT_TRUE(plugin.GetSourceFormat(0, nullptr, nullptr, &rate, nullptr, nullptr, nullptr));
    EXPECT_EQ(rate, c.expected) << c.numerator << "/" << c.denominator;
  }
}

}  // namespace
}  // namespace tovak::test
