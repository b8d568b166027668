// How clips, gaps and fades become the segments of a sound track, read back
// from the written file through the toolkit's read calls, in both
// revisions; and the timecode track.
#include <gtest/gtest.h>

#include "export_test_support.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// One clip to place on a track: its start on the timeline, its length and its fade-in and fade-out
// lengths, all in samples.
struct Clip {
  uint64_t destination, length, fadeIn, fadeOut;
};
// One segment expected on the read-back track: its class tag, its length and its cut point.
struct Expected {
  const char* kind;
  int64_t length, cutPoint;
};
struct LayoutCase {
  const char* name;
  std::vector<Clip> clips;
  std::vector<Expected> segments;
};

// Each case reads as a timeline. In the fade-in case the clip starts at 500 with a 50 fade, so the
// filler is 500 + 50 = 550 and the transition overlaps it. In the gap case the filler is 500 + 100
// + 200 = 800. Even a clip at 0 is bracketed by zero-length fillers. Fade-outs expect a cut point
// equal to their length, fade-ins 0, and the 200 crossfade expects 100.
const LayoutCase kLayouts[] = {
    {"clip at 0 without fades", {{0, 1000, 0, 0}}, {{"FILL", 0, 0}, {"SCLP", 1000, 0}, {"FILL", 0, 0}}},
    {"first clip after a gap with a fade-in",
     {{500, 1000, 50, 0}},
     {{"FILL", 550, 0}, {"TRAN", 50, 0}, {"SCLP", 1000, 0}, {"FILL", 0, 0}}},
    // A fades out before a gap; the filler absorbs both transitions' overlaps.
    {"fade-out before a gap, fade-in after it",
     {{0, 1000, 0, 100}, {1500, 1000, 200, 0}},
     {{"FILL", 0, 0},
      {"SCLP", 1000, 0},
      {"TRAN", 100, 100},
      {"FILL", 800, 0},
      {"TRAN", 200, 0},
      {"SCLP", 1000, 0},
      {"FILL", 0, 0}}},
    {"clips that butt drop their fades",
     {{0, 1000, 0, 100}, {1000, 500, 50, 0}},
     {{"FILL", 0, 0}, {"SCLP", 1000, 0}, {"SCLP", 500, 0}, {"FILL", 0, 0}}},
    // B overlaps A by 300 but fades in over 200: the crossfade is 200 long.
    {"crossfade bounded by the fade-in",
     {{0, 1000, 0, 0}, {700, 500, 200, 0}},
     {{"FILL", 0, 0}, {"SCLP", 1000, 0}, {"TRAN", 200, 100}, {"SCLP", 500, 0}, {"FILL", 0, 0}}},
    {"fade-out at the end",
     {{0, 1000, 0, 100}},
     {{"FILL", 0, 0}, {"SCLP", 1000, 0}, {"TRAN", 100, 100}, {"FILL", 100, 0}}},
};

// Each test runs once per file revision, as instantiated below.
class CompositionLayout : public ::testing::TestWithParam<omfFileRev_t> {};

TEST_P(CompositionLayout, ClipsGapsAndFades) {
  for (const LayoutCase& c : kLayouts) {
    // All cases share one test body, so the trace names the failing case.
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string media = (dir / "a.wav").string();
    WriteAudioFile(media, false, 1, 16, 10);
    ExportSetup setup;
    // The Source is 100000 samples long, longer than any clip here, so no clip is cut short by its
    // media.
    setup.AddSource(1, media, 1, 100000);
    for (const Clip& clip : c.clips)
      setup.AddClip(0, media, clip.destination, clip.length, clip.fadeIn, clip.fadeOut);
    auto writer = setup.Writer();
    // Only the 2.x revision sets omfVersion2; 1.x leaves it false.
    writer->omfVersion2 = GetParam() == kOmfRev2x;
    const std::string out = (dir / "out.omf").string();
    ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;

    const ReadFile file = ReadBack(out);
    ASSERT_EQ(file.status, OM_ERR_NONE);
    ASSERT_EQ(file.compositions.size(), 1u);
    const ReadTrack& track = file.compositions[0].tracks.at(0);
    // The count is checked first so the indexed loop below never reads past the track's segments.
    ASSERT_EQ(track.segments.size(), c.segments.size());
    for (size_t i = 0; i < c.segments.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(track.segments[i].kind, c.segments[i].kind);
      EXPECT_EQ(track.segments[i].length, c.segments[i].length);
      EXPECT_EQ(track.segments[i].cutPoint, c.segments[i].cutPoint);
    }
  }
}

// Two clips of one stereo Source, one on channel 0 starting at 250 and one on channel 1 starting
// at 500, each expected to reach the single file mob through a master mob of its own.
TEST_P(CompositionLayout, ClipsPointThroughTheirOwnMasterMobAtTheirChannel) {
  TempDir dir;
  const std::string media = (dir / "Take 1.wav").string();
  WriteAudioFile(media, false, 2, 16, 10);
  ExportSetup setup;
  setup.AddSource(1, media, 2, 96000);
  setup.AddClip(0, media, 0, 1000, 0, 0, 250, 0);
  setup.AddClip(0, media, 2000, 1000, 0, 0, 500, 1);
  auto writer = setup.Writer();
  writer->omfVersion2 = GetParam() == kOmfRev2x;
  const std::string out = (dir / "out.omf").string();
  ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;

  const ReadFile file = ReadBack(out);
  ASSERT_EQ(file.fileMobs.size(), 1u);
  const ReadMob& fileMob = file.fileMobs[0];
  EXPECT_EQ(fileMob.name, "Take 1.wav");
  // The file mob's track count and descriptor length follow the channel count and the length given
  // to AddSource.
  ASSERT_EQ(fileMob.tracks.size(), 2u);  // one per channel
  EXPECT_EQ(fileMob.descriptorLength, 96000);
  EXPECT_EQ(file.masters.size(), 2u);  // one per clip
  const ReadTrack& track = file.compositions.at(0).tracks.at(0);
  int clips = 0;
  for (const Segment& s : track.segments) {
    if (s.kind != "SCLP") continue;
    const ReadMob* master = file.Mob(s.reference.sourceID);
    ASSERT_NE(master, nullptr);
    // Masters are named after the clip's destination, so the clip at 2000 gives "clip 2000".
    EXPECT_EQ(master->name, clips == 0 ? "clip 0" : "clip 2000");
    // A clip always points at track 1 of its own master; the channel is chosen one step further
    // down, in the master's link to the file mob.
    EXPECT_EQ(s.reference.sourceTrackID, 1u);
    EXPECT_EQ(s.reference.startTime, clips == 0 ? 250 : 500);
    ASSERT_EQ(master->tracks.size(), 1u);
    const Segment& link = master->tracks[0].segments.at(0);
    EXPECT_EQ(link.reference.sourceID, fileMob.id);
    EXPECT_EQ(link.reference.sourceTrackID, clips == 0 ? 1u : 2u);  // the clip's channel + 1
    ++clips;
  }
  EXPECT_EQ(clips, 2);
}

// A clip whose media no Source knows and a clip asking for a channel its Source lacks are both
// dropped. Nothing is reported, and the filler stretches from 1000 to 3000, 2000 samples.
TEST_P(CompositionLayout, AClipWithoutASourceIsLeftOutAndTheGapCoversIt) {
  TempDir dir;
  const std::string media = (dir / "a.wav").string();
  WriteAudioFile(media, false, 1, 16, 10);
  ExportSetup setup;
  setup.AddSource(1, media, 1, 100000);
  setup.AddClip(0, media, 0, 1000);
  setup.AddClip(0, (dir / "unknown.wav").string(), 1000, 1000);  // no Source plays it
  setup.AddClip(0, media, 2000, 1000, 0, 0, 0, 1);                // channel 1 of a mono Source
  setup.AddClip(0, media, 3000, 1000);
  auto writer = setup.Writer();
  writer->omfVersion2 = GetParam() == kOmfRev2x;
  const std::string out = (dir / "out.omf").string();
  ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;
  const ReadFile file = ReadBack(out);
  const ReadTrack& track = file.compositions.at(0).tracks.at(0);
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"FILL", 0}, {"SCLP", 1000}, {"FILL", 2000}, {"SCLP", 1000}, {"FILL", 0}};
  ASSERT_EQ(track.segments.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(track.segments[i].kind, expected[i].first) << i;
    EXPECT_EQ(track.segments[i].length, expected[i].second) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Revisions, CompositionLayout, ::testing::Values(kOmfRev2x, kOmfRev1x),
                         [](const auto& info) { return info.param == kOmfRev2x ? "Omf2" : "Omf1"; });

// Frames are counted from the longest track and rounded up. At 25 fps, 480000 samples at 48 kHz is
// 10 s, or 250 frames, and one more sample needs frame 251. At 29.97, 10 s is 299.7 frames,
// counted as 300. At 24 fps, 96000 samples is 2 s, or 48 frames.
TEST(TimecodeTrack, CountsFramesThatCoverTheLongestTrack) {
  struct Case {
    FrameRateCode frameRate;
    uint64_t end;  // samples at 48 kHz
    int64_t frames;
    bool drop;
  } cases[] = {
      {kFrameRate25, 480000, 250, false},       // 10 s
      {kFrameRate25, 480001, 251, false},       // a sample more needs a frame more
      {kFrameRate2997Drop, 480000, 300, true},  // 299.7 frames
      {kFrameRate24, 96000, 48, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    TempDir dir;
    const std::string media = (dir / "a.wav").string();
    WriteAudioFile(media, false, 1, 16, 10);
    ExportSetup setup;
    SetFrameRateCode(setup.project, c.frameRate);
    setup.AddSource(1, media, 1, 1000000);
    setup.AddClip(0, media, 0, c.end / 2);
    // Track 1 gets no clip but still counts, so the timecode becomes the fourth track with ID 4.
    setup.AddClip(2, media, 0, c.end);  // the longest of three tracks
    auto writer = setup.Writer();
    const std::string out = (dir / "out.omf").string();
    ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;
    const ReadFile file = ReadBack(out);
    const ReadMob& comp = file.compositions.at(0);
    ASSERT_EQ(comp.tracks.size(), 4u);  // three sound tracks and the timecode
    // Track IDs are expected to run 1 to 4 in the order the tracks are stored.
    for (omfTrackID_t id = 1; id <= 4; ++id) EXPECT_EQ(comp.tracks[id - 1].trackID, id);
    const ReadTrack& tc = comp.tracks[3];
    ASSERT_EQ(tc.segments.size(), 1u);
    EXPECT_EQ(tc.segments[0].kind, "TCCP");
    EXPECT_EQ(tc.segments[0].length, c.frames);
    EXPECT_EQ(tc.segments[0].timecode.startFrame, 0);
    EXPECT_EQ(tc.segments[0].timecode.drop, c.drop ? kOmfTcDrop : kOmfTcNonDrop);
  }
}

}  // namespace
}  // namespace tovak::test
