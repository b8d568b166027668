// Every sample file opens and walks completely through the toolkit calls,
// embedded audio included (compared with the sample bytes stored in the
// file); the truncated one fails cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_toolkit.h"
#include "support/test_support.h"

namespace {

// Walks every mob, track and segment of an open file through the toolkit calls. It counts
// segments, and compares each embedded audio track it reads against the stored image.
struct Walk {
  omfHdl_t file;
  int segments = 0;
  int audioMedia = 0;
  // The sum of the sample counts of all audio tracks read.
  int64_t audioFrames = 0;

  // Recurses into sequences, nested scopes and effect slots. An ASSERT here returns only from the
  // current level, so the walk goes on with siblings. The depth limit of 40 stops recursion
  // through a cyclic structure.
  void Segment(omfObject_t s, int depth) {
    ASSERT_LT(depth, 40);
    ++segments;
    omfLength_t length;
    omfDDefObj_t kind;
    ASSERT_EQ(omfiComponentGetInfo(file, s, &kind, &length), OM_ERR_NONE);
    // Each level uses its own iterator, because the parent's loop is still running while a child
    // is walked.
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file, &it);
    omfObject_t child;
    if (omfiIsASequence(file, s, nullptr)) {
      omfPosition_t at;
      while (omfiSequenceGetNextCpnt(it, s, nullptr, &at, &child) == OM_ERR_NONE) Segment(child, depth + 1);
    } else if (omfiIsANestedScope(file, s, nullptr)) {
      while (omfiNestedScopeGetNextSlot(it, s, nullptr, &child) == OM_ERR_NONE) Segment(child, depth + 1);
    } else if (omfiIsAnEffect(file, s, nullptr)) {
      // Each effect slot is walked through the segment it holds, not the slot object itself.
      while (omfiEffectGetNextSlot(it, s, nullptr, &child) == OM_ERR_NONE) {
        omfArgIDType_t arg;
        omfSegObj_t value;
        ASSERT_EQ(omfiEffectSlotGetInfo(file, child, &arg, &value), OM_ERR_NONE);
        Segment(value, depth + 1);
      }
    } else if (omfiIsASourceClip(file, s, nullptr)) {
      omfSourceRef_t ref;
      // The clip's reference is read only to check that the call succeeds; the clip is not
      // followed to its source.
      ASSERT_EQ(omfiSourceClipGetInfo(file, s, nullptr, nullptr, &ref), OM_ERR_NONE);
    }
    omfiIteratorDispose(file, it);
  }

  // The file mob's channels read through the media calls equal the
  // de-interleaved sample bytes of the image stored in the file.
  void Media(omfMobObj_t mob) {
    omfUID_t id;
    ASSERT_EQ(omfiMobGetMobID(file, mob, &id), OM_ERR_NONE);
    // Mobs without embedded OMF media in the file are skipped.
    if (!omfmIsMediaDataPresent(file, id, kOmfiMedia)) return;
    // The object-file reader behind the toolkit handle, used to reach the raw image independently
    // of the media calls.
    auto* r = tovak::omf::Reader(file);
    const tovak::omf::BentoValue* v = r->MediaDataValue(r->FindMediaData(id));
    if (!v) return;  // image data
    std::vector<uint8_t> image;
    // Reads up to 1 << 26 bytes (64 MiB) of the image.
    ASSERT_EQ(r->container().ReadValueBytes(*v, 1 << 26, &image), tovak::omf::BentoStatus::kOk);
    // An image that begins with "FORM" is treated as AIFC, and anything else as WAVE.
    bool aifc = std::memcmp(image.data(), "FORM", 4) == 0;
    // Find the sample chunk by scanning for its tag (independent of the parser).
    const char* tag = aifc ? "SSND" : "data";
    // The scan starts after the 12-byte outer header and moves one byte at a time until the chunk
    // tag matches.
    size_t at = 12;
    while (at + 8 <= image.size() && std::memcmp(image.data() + at, tag, 4) != 0) ++at;
    // The tag must be found with room for its 8-byte chunk header.
    ASSERT_LT(at + 8, image.size());
    // Samples follow the 8-byte chunk header. In SSND, 8 more bytes of fields come first.
    size_t first = at + 8 + (aifc ? 8 : 0);
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file, &it);
    omfMSlotObj_t track;
    while (omfiMobGetNextTrack(it, mob, nullptr, &track) == OM_ERR_NONE) {
      omfTrackID_t trackID;
      ASSERT_EQ(omfiTrackGetInfo(file, mob, track, nullptr, 0, nullptr, nullptr, &trackID, nullptr), OM_ERR_NONE);
      omfMediaHdl_t media = nullptr;
      // Each track of the file mob is opened on its own and yields one channel.
      ASSERT_EQ(omfmMediaOpen(file, mob, trackID, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media), OM_ERR_NONE);
      omfLength_t count;
      int32_t bits, channels;
      omfRational_t rate;
      omfMediaFacts_t facts;
      ASSERT_EQ(omfmGetSampleCount(media, &count), OM_ERR_NONE);
      ASSERT_EQ(omfmGetAudioInfo(media, &rate, &bits, &channels), OM_ERR_NONE);
      ASSERT_EQ(omfmGetMediaFacts(media, &facts), OM_ERR_NONE);
      // Bytes per sample round bits up, so 16 gives 2 and 24 gives 3. A frame holds one sample per
      // channel in the media, so stereo 16-bit frames are 4 bytes.
      size_t bps = static_cast<size_t>((bits + 7) / 8), frame = bps * static_cast<size_t>(facts.channelsInMedia);
      std::vector<uint8_t> got, buffer(4000);
      int32_t bytes = 0;
      // Odd-sized reads, to cross block edges.
      while (omfmReadDataSamples(media, 999, static_cast<int32_t>(buffer.size()), buffer.data(), &bytes) == OM_ERR_NONE && bytes > 0)
        got.insert(got.end(), buffer.begin(), buffer.begin() + bytes);
      // One channel is returned: count samples of bps bytes each.
      ASSERT_EQ(got.size(), static_cast<size_t>(count) * bps);
      // Sample i of channel c lies at first + i × frame + (c − 1) × bps in the interleaved image.
      // For example, sample 3 of channel 2 in stereo 16-bit lies at first + 12 + 2.
      for (int64_t i = 0; i < count; ++i)
        ASSERT_EQ(std::memcmp(got.data() + i * bps, image.data() + first + i * frame + (facts.channel - 1) * bps, bps), 0)
            << "sample " << i;
      // Repositioning reads the same bytes again.
      ASSERT_EQ(omfmGotoShortFrameNumber(media, count / 2), OM_ERR_NONE);
      ASSERT_EQ(omfmReadDataSamples(media, 1, static_cast<int32_t>(buffer.size()), buffer.data(), &bytes), OM_ERR_NONE);
      // With no samples there is nothing to compare.
      if (count > 0) {
        EXPECT_EQ(std::memcmp(buffer.data(), got.data() + (count / 2) * bps, bps), 0);
      }
      // A position past the end, count + 1, is refused.
      EXPECT_EQ(omfmGotoShortFrameNumber(media, count + 1), OM_ERR_BAD_POSITION);
      omfmMediaClose(media);
      // A stereo mob is counted once per channel, matching the table's counts.
      ++audioMedia;
      audioFrames += count;
    }
    omfiIteratorDispose(file, it);
  }

  // Walks every mob: each track's segment tree, then media and locators for file mobs.
  void Run() {
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file, &it);
    omfMobObj_t mob;
    while (omfiGetNextMob(it, nullptr, &mob) == OM_ERR_NONE) {
      char name[64];
      omfUID_t id;
      ASSERT_EQ(omfiMobGetInfo(file, mob, &id, sizeof name, name, nullptr, nullptr), OM_ERR_NONE);
      omfIterHdl_t tit = nullptr;
      omfiIteratorAlloc(file, &tit);
      omfMSlotObj_t track;
      while (omfiMobGetNextTrack(tit, mob, nullptr, &track) == OM_ERR_NONE) {
        omfSegObj_t seg;
        omfRational_t rate;
        ASSERT_EQ(omfiTrackGetInfo(file, mob, track, &rate, 0, nullptr, nullptr, nullptr, &seg), OM_ERR_NONE);
        // Tracks without a segment are skipped.
        if (seg) Segment(seg, 0);
      }
      omfiIteratorDispose(file, tit);
      if (omfiIsAFileMob(file, mob, nullptr)) {
        omfNumSlots_t n;
        // Only checks that the locator count can be read.
        ASSERT_EQ(omfmMobGetNumLocators(file, mob, &n), OM_ERR_NONE);
        Media(mob);
      }
    }
    omfiIteratorDispose(file, it);
  }
};

// Every OMF sample the folder must hold, with what a walk of it must find.
// The embedded audio counts come from the samples' descriptions: 6 WAVE and 7
// AIFC media objects, stereo ones read once per channel; two embedded AIFC
// media in each of the "complex" compositions.
struct SampleFile {
  const char* name;
  omfErr_t openStatus;
  // A lower bound: the walk may find more.
  int minAudioMedia;  // embedded audio tracks read back sample by sample
};

// Every .omf file in the sample folder must have a row here; the second loop of the test enforces
// that.
const SampleFile kOmfSamples[] = {
    {"CDCI.omf", OM_ERR_NONE, 0},      {"CmplxIMA.omf", OM_ERR_NONE, 2},
    {"Complx1x.omf", OM_ERR_NONE, 2},  {"Complx2x.omf", OM_ERR_NONE, 2},
    {"Complx2x_truncated.omf", OM_ERR_NOT_CONTAINER, 0},
    {"DupMob2x.omf", OM_ERR_NONE, 0},  {"M2xF1x.omf", OM_ERR_NONE, 13},
    {"ManyO2x.omf", OM_ERR_NONE, 0},   {"Media2x.omf", OM_ERR_NONE, 13},
    {"MkOMFLoc.omf", OM_ERR_NONE, 0},  {"MkSmpIMA.omf", OM_ERR_NONE, 0},
    {"PatchIMA.omf", OM_ERR_NONE, 0},  {"PrivR2x.omf", OM_ERR_NONE, 0},
    {"RGBA.omf", OM_ERR_NONE, 0},      {"SimpFX1x.omf", OM_ERR_NONE, 0},
    {"SimpFX2x.omf", OM_ERR_NONE, 0},  {"Simple1x.omf", OM_ERR_NONE, 0},
    {"Simple2x.omf", OM_ERR_NONE, 0},  {"TstAttr2x.omf", OM_ERR_NONE, 0},
    {"WriteIll.omf", OM_ERR_NONE, 0},  {"rawRef.omf", OM_ERR_NONE, 0},
};

// Opens each listed sample and walks it, then checks that every .omf file in the folder is listed.
TEST(OmfSamples, EverySampleOpensAndWalksOrFailsCleanly) {
  // Skips the test when no samples are available.
  TOVAK_REQUIRE_SAMPLES();
  for (const SampleFile& sample : kOmfSamples) {
    SCOPED_TRACE(sample.name);
    const std::filesystem::path path = tovak::test::SamplePath(std::string("omf/") + sample.name);
    // A missing sample is a failure, not a walk that checks nothing.
    if (!std::filesystem::is_regular_file(path)) {
      ADD_FAILURE() << "sample missing: " << path;
      continue;
    }
    omfSessionHdl_t session = nullptr;
    // Each sample gets its own session, which is ended after the walk.
    ASSERT_EQ(omfsBeginSession(nullptr, &session), OM_ERR_NONE);
    omfHdl_t file = nullptr;
    const omfErr_t opened = omfsOpenFile(tovak::test::Utf8(path).c_str(), session, &file);
    // The truncated sample must fail to open with OM_ERR_NOT_CONTAINER, and is not walked.
    EXPECT_EQ(opened, sample.openStatus);
    if (opened == OM_ERR_NONE) {
      Walk w{file};
      w.Run();
      EXPECT_GT(w.segments, 0);
      EXPECT_GE(w.audioMedia, sample.minAudioMedia);
      // Frames are required only where embedded audio is expected.
      if (sample.minAudioMedia > 0) {
        EXPECT_GT(w.audioFrames, 0);
      }
      omfsCloseFile(file);
    }
    omfsEndSession(session);
  }
  // A sample added to the folder gets a row above.
  for (const auto& entry : std::filesystem::directory_iterator(tovak::test::SamplePath("omf"))) {
    if (entry.path().extension() != ".omf") continue;
    const std::string name = entry.path().filename().string();
    bool listed = false;
    for (const SampleFile& sample : kOmfSamples) listed = listed || name == sample.name;
    EXPECT_TRUE(listed) << name << " is not in the table of samples";
  }
}

// Checks the revision each sample reports (PatchIMA reports 1.x, CmplxIMA reports IMA), then the
// positions reported for a sequence holding a transition.
TEST(OmfSamples, RevisionsAndSequenceOffsets) {
  TOVAK_REQUIRE_SAMPLES();
  struct Case { const char* file; omfFileRev_t rev; } cases[] = {
      {"omf/Complx1x.omf", kOmfRev1x}, {"omf/CmplxIMA.omf", kOmfRevIMA},
      {"omf/PatchIMA.omf", kOmfRev1x}, {"omf/SimpFX2x.omf", kOmfRev2x}};
  for (const Case& c : cases) {
    omfSessionHdl_t session = nullptr;
    omfsBeginSession(nullptr, &session);
    omfHdl_t file = nullptr;
    ASSERT_EQ(omfsOpenFile(tovak::test::Utf8(tovak::test::SamplePath(c.file)).c_str(), session, &file), OM_ERR_NONE);
    omfFileRev_t rev;
    omfsFileGetRev(file, &rev);
    EXPECT_EQ(rev, c.rev) << c.file;
    omfsEndSession(session);  // closes the file too
  }
  // SimpFX2x: audio SEQU clip 100, dissolve 25, clip: the dissolve starts at
  // 75 and the clip after it is reported at 100 (its start less 25 is 75).
  omfSessionHdl_t session = nullptr;
  omfsBeginSession(nullptr, &session);
  omfHdl_t file = nullptr;
  ASSERT_EQ(omfsOpenFile(tovak::test::Utf8(tovak::test::SamplePath("omf/SimpFX2x.omf")).c_str(), session, &file), OM_ERR_NONE);
  omfIterHdl_t it = nullptr;
  omfiIteratorAlloc(file, &it);
  omfSearchCrit_t crit;
  // Finds the first composition mob.
  crit.searchTag = kOmfByMobKind;
  crit.mobKind = kOmfCompMob;
  omfMobObj_t comp;
  ASSERT_EQ(omfiGetNextMob(it, &crit, &comp), OM_ERR_NONE);
  omfiIteratorDispose(file, it);
  omfiIteratorAlloc(file, &it);
  omfMSlotObj_t track;
  omfSegObj_t seg;
  std::vector<std::pair<omfPosition_t, bool>> offsets;
  // Only the first sound track is examined; the loop breaks after it.
  while (omfiMobGetNextTrack(it, comp, nullptr, &track) == OM_ERR_NONE) {
    omfDDefObj_t kind;
    omfiTrackGetInfo(file, comp, track, nullptr, 0, nullptr, nullptr, nullptr, &seg);
    omfiComponentGetInfo(file, seg, &kind, nullptr);
    if (!omfiIsSoundKind(file, kind, kOmfExactMatch, nullptr)) continue;
    omfLength_t length;
    omfiComponentGetInfo(file, seg, nullptr, &length);
    // 1285 is this sample's sound sequence length, which already accounts for the transition's
    // overlap.
    EXPECT_EQ(length, 1285);
    omfIterHdl_t cit = nullptr;
    omfiIteratorAlloc(file, &cit);
    omfPosition_t at;
    omfCpntObj_t c;
    while (omfiSequenceGetNextCpnt(cit, seg, nullptr, &at, &c) == OM_ERR_NONE)
      offsets.push_back({at, omfiIsATransition(file, c, nullptr)});
    omfiIteratorDispose(file, cit);
    break;
  }
  omfiIteratorDispose(file, it);
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], std::make_pair(omfPosition_t{0}, false));
  EXPECT_EQ(offsets[1], std::make_pair(omfPosition_t{75}, true));
  EXPECT_EQ(offsets[2], std::make_pair(omfPosition_t{100}, false));
  omfsCloseFile(file);
  omfsEndSession(session);
}

}  // namespace
