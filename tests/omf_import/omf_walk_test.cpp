// The segment walk on small compositions made with our creation calls, in
// both revisions: positions, fades, track indexes, sub-compositions, start
// timecode and the references of older files. Expected values are worked
// out by hand from the sequence layout.
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "support/test_support.h"
#include "time/frame_rate.h"

namespace tovak::test {
namespace {

class OmfWalk : public ::testing::TestWithParam<omfFileRev_t> {
 protected:
  std::string Path() const { return (dir_ / "walk.omf").string(); }
  TempDir dir_;
};

std::string RevisionName(const ::testing::TestParamInfo<omfFileRev_t>& info) {
  return info.param == kOmfRev2x ? "Rev2" : "Rev0";
}

// Filler 1000, clip A (600, source start 10), dissolve 100, clip B (400):
// B starts 1600 in the sequence and plays from 1500 under the dissolve.
TEST_P(OmfWalk, TransitionBecomesFadeOutAndEarlierFadeIn) {
  {
    OmfBuilder b(Path(), GetParam());
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfSegObj_t seq = b.SoundTrack(b.Composition("Comp"), 1);
    b.Filler(seq, 1000);
    b.Clip(seq, media, 1, 10, 600);
    b.Dissolve(seq, 100, 50);
    b.Clip(seq, media, 1, 0, 400);
    b.Filler(seq, 0);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(Path()), 0);
  auto clips = run.Clips(0);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->destination, 1000u);
  EXPECT_EQ(clips[0]->length, 600u);
  EXPECT_EQ(clips[0]->sourceOffset, 10u);
  EXPECT_EQ(clips[0]->fadeInLength, 0u);
  EXPECT_EQ(clips[0]->fadeOutLength, 100u);
  EXPECT_EQ(clips[0]->fadeOutShape, 2);
  EXPECT_EQ(clips[1]->destination, 1500u);
  EXPECT_EQ(clips[1]->length, 400u);
  EXPECT_EQ(clips[1]->fadeInLength, 100u);
  EXPECT_EQ(clips[1]->fadeInShape, 2);
  EXPECT_EQ(clips[1]->fadeOutLength, 0u);
  EXPECT_EQ(clips[1]->name, "take.wav");
  EXPECT_EQ(clips[1]->embedded, 1);
  EXPECT_EQ(clips[1]->sourcePath, Path());
  EXPECT_EQ(clips[1]->fileInfo.frameCount, 4294967295u);
  EXPECT_EQ(GetTitle(run.project), "Comp");
}

// A filler between a transition and the next clip: no fade-in, no shift.
// The filler overlaps the transition, so B starts at 600 + 50 - 100.
TEST_P(OmfWalk, FillerAfterTransitionCancelsTheFadeIn) {
  {
    OmfBuilder b(Path(), GetParam());
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfSegObj_t seq = b.SoundTrack(b.Composition("Comp"), 1);
    b.Clip(seq, media, 1, 0, 600);
    b.Dissolve(seq, 100, 50);
    b.Filler(seq, 50);
    b.Clip(seq, media, 1, 0, 400);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(Path()), 0);
  auto clips = run.Clips(0);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->fadeOutLength, 100u);
  EXPECT_EQ(clips[1]->destination, 550u);
  EXPECT_EQ(clips[1]->fadeInLength, 0u);
}

// Tracks 3, 5 and 1 with 3 the first sound track met: indexes 0, 2 and 0.
TEST_P(OmfWalk, TrackIndexCountsFromTheFirstSoundTrack) {
  {
    OmfBuilder b(Path(), GetParam());
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfMobObj_t comp = b.Composition("Comp");
    for (omfTrackID_t id : {3u, 5u, 1u}) b.Clip(b.SoundTrack(comp, id), media, 1, 0, 100 * id);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(Path()), 0);
  ASSERT_EQ(run.Clips(0).size(), 2u);
  EXPECT_EQ(run.Clips(0)[0]->length, 300u);
  EXPECT_EQ(run.Clips(0)[1]->length, 100u);
  ASSERT_EQ(run.Clips(2).size(), 1u);
  EXPECT_EQ(run.Clips(2)[0]->length, 500u);
  EXPECT_TRUE(run.Clips(1).empty());
}

// A clip that plays a track of another composition takes that composition's
// name and the media of its first clip.
TEST_P(OmfWalk, SubCompositionGivesItsFirstClipsMedia) {
  omfUID_t media;
  {
    OmfBuilder b(Path(), GetParam());
    media = b.EmbeddedMaster("take.wav", 4000);
    omfUID_t innerID;
    omfMobObj_t inner;
    ASSERT_EQ(omfiCompMobNew(b.file(), "Inner", false, &inner), OM_ERR_NONE);
    ASSERT_EQ(omfiMobGetMobID(b.file(), inner, &innerID), OM_ERR_NONE);
    omfSegObj_t innerSeq = b.SoundTrack(inner, 1);
    b.Filler(innerSeq, 40);
    b.Clip(innerSeq, media, 1, 20, 500);
    b.Clip(b.SoundTrack(b.Composition("Outer"), 1), innerID, 1, 5, 300);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(Path()), 0);
  // Older files have no primary mobs: the inner composition is loaded too.
  auto clips = run.Clips(0);
  ASSERT_EQ(clips.size(), GetParam() == kOmfRev2x ? 1u : 2u);
  if (clips.size() == 2) {
    EXPECT_EQ(clips[0]->destination, 40u);
    clips.erase(clips.begin());
  }
  EXPECT_EQ(clips[0]->name, "Inner");
  EXPECT_EQ(clips[0]->length, 300u);
  EXPECT_EQ(clips[0]->sourceOffset, 20u);
  EXPECT_EQ(clips[0]->embedded, 1);
  EXPECT_EQ(clips[0]->mediaId[1], media.major);
  EXPECT_EQ(clips[0]->mediaId[2], media.minor);
}

// A composition whose clip plays the composition itself: a clear failure,
// not an endless descent.
TEST_P(OmfWalk, CompositionThatPlaysItselfFailsClearly) {
  {
    OmfBuilder b(Path(), GetParam());
    b.EmbeddedMaster("take.wav", 4000);
    omfUID_t self;
    omfMobObj_t comp = b.Composition("Loop", &self);
    b.Clip(b.SoundTrack(comp, 1), self, 1, 0, 100);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  EXPECT_EQ(run.Run(Path()), OM_ERR_REF_CYCLE);
  auto messages = run.ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "OMF Import");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(messages[0].text.rfind("Failed to import OMF file: \n[", 0), 0u) << messages[0].text;
  EXPECT_NE(messages[0].text.find("composition \"Loop\""), std::string::npos) << messages[0].text;
}

// A start timecode of 01:00:00:00 at 25 fps moves every clip by 90000
// frames of 1920 samples, and empty tracks fill the gaps below the highest.
TEST_P(OmfWalk, StartTimecodeMovesEveryClip) {
  {
    OmfBuilder b(Path(), GetParam());
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfMobObj_t comp = b.Composition("Comp");
    omfSegObj_t seq = b.SoundTrack(comp, 1);
    b.Filler(seq, 1000);
    b.Clip(seq, media, 1, 0, 100);
    b.Clip(b.SoundTrack(comp, 3), media, 1, 0, 100);
    b.Timecode(comp, 4, "01:00:00:00", 25);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(Path()), 0);
  EXPECT_EQ(GetFrameRateCode(run.project), kFrameRate25);
  ASSERT_EQ(run.Clips(0).size(), 1u);
  EXPECT_EQ(run.Clips(0)[0]->destination, 172801000u);
  EXPECT_EQ(run.Clips(2)[0]->destination, 172800000u);
  EXPECT_NE(FindTrack(run.project, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Revisions, OmfWalk, ::testing::Values(kOmfRev2x, kOmfRev1x), RevisionName);

// Four and a half hours at 192 kHz lie beyond 2^31 samples: the position
// keeps its value instead of wrapping.
TEST(OmfWalkLong, PositionsBeyond32BitsKeepTheirValue) {
  TempDir dir;
  const std::string path = (dir / "long.omf").string();
  {
    OmfBuilder b(path, kOmfRev2x, {192000, 1});
    omfUID_t media = b.EmbeddedMaster("take.wav", 1000);
    omfSegObj_t seq = b.SoundTrack(b.Composition("Long"), 1);
    b.Filler(seq, 3000000000LL);
    b.Clip(seq, media, 1, 0, 500);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(path), 0);
  ASSERT_EQ(run.Clips(0).size(), 1u);
  EXPECT_EQ(run.Clips(0)[0]->destination, 3000000000u);
  EXPECT_EQ(GetSampleRateCode(run.project), 5u);  // 192 kHz
}

// In an older file a clip names its source track by label, and a picture
// track and a sound track of the master mob both carry label 1: the clip
// must reach the sound track's media.
TEST(OmfWalkOlderForm, LabelSharedByPictureAndSoundTracks) {
  TempDir dir;
  const std::string path = (dir / "labels.omf").string();
  {
    OmfBuilder b(path, kOmfRev1x);
    omfDDefObj_t picture;
    omfErr_t status = OM_ERR_NONE;
    ASSERT_TRUE(omfiDatakindLookup(b.file(), "omfi:data:Picture", &picture, &status));
    omfMobObj_t fileMob, master;
    ASSERT_EQ(omfmFileMobNew(b.file(), "take.wav", {48000, 1}, "WAVE", &fileMob), OM_ERR_NONE);
    omfMediaHdl_t media = nullptr;
    ASSERT_EQ(omfmAudioMediaCreate(b.file(), {}, 1, fileMob, {48000, 1}, kOmfCompressionEnable, 16, 1, &media),
              OM_ERR_NONE);
    std::vector<uint8_t> silence(2000, 0);
    ASSERT_EQ(omfmWriteRawData(media, 1000, silence.data(), 2000), OM_ERR_NONE);
    ASSERT_EQ(omfmMediaClose(media), OM_ERR_NONE);
    ASSERT_EQ(omfmMasterMobNew(b.file(), "take.wav", true, &master), OM_ERR_NONE);
    omfSegObj_t pictureFill;
    ASSERT_EQ(omfiFillerNew(b.file(), picture, 1000, &pictureFill), OM_ERR_NONE);
    ASSERT_EQ(omfiMobAppendNewTrack(b.file(), master, {25, 1}, pictureFill, 0, 1, nullptr, nullptr), OM_ERR_NONE);
    ASSERT_EQ(omfmMobAddMasterTrack(b.file(), master, b.sound, 1, 1, nullptr, fileMob), OM_ERR_NONE);
    omfUID_t masterID;
    ASSERT_EQ(omfsReadUID(b.file(), master, OMFI_MOBJ_MobID, &masterID), OM_ERR_NONE);
    b.Clip(b.SoundTrack(b.Composition("Comp"), 1), masterID, 1, 0, 500);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(path), 0) << (run.ui->Messages().empty() ? "" : run.ui->Messages()[0].text);
  auto clips = run.Clips(0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->embedded, 1);
  EXPECT_EQ(clips[0]->mediaId[3], 1u);  // the label, as the clip names it

  // The host reads that media by the same reference.
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  ASSERT_EQ(omfsBeginSession(nullptr, &session), OM_ERR_NONE);
  ASSERT_EQ(omfsOpenFile(path.c_str(), session, &file), OM_ERR_NONE);
  omfMobObj_t master;
  omfUID_t id{static_cast<int32_t>(clips[0]->mediaId[0]), clips[0]->mediaId[1], clips[0]->mediaId[2]};
  ASSERT_TRUE(omfiIsMobInFile(file, id, &master, nullptr));
  omfMediaHdl_t media = nullptr;
  ASSERT_EQ(omfmMediaOpen(file, master, clips[0]->mediaId[3], nullptr, kOmfMediaOpenReadOnly,
                          kOmfCompressionEnable, &media),
            OM_ERR_NONE);
  omfLength_t count = 0;
  EXPECT_EQ(omfmGetSampleCount(media, &count), OM_ERR_NONE);
  EXPECT_EQ(count, 1000);
  omfmMediaClose(media);
  omfsCloseFile(file);
  omfsEndSession(session);
}

}  // namespace
}  // namespace tovak::test

namespace tovak::test {
namespace {

// The progress window shows each phase; a start timecode adds its own.
TEST(OmfWalkProgress, StatusTextOfEachPhase) {
  TempDir dir;
  const std::string path = (dir / "phases.omf").string();
  {
    OmfBuilder b(path, kOmfRev2x);
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfMobObj_t comp = b.Composition("Comp");
    b.Clip(b.SoundTrack(comp, 1), media, 1, 0, 100);
    b.Timecode(comp, 2, "00:00:01:00", 25);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(path), 0);
  std::vector<std::string> shown;
  std::string title;
  for (const auto& event : run.ui->ProgressEvents()) {
    if (event.kind == ScriptedUserInterface::ProgressEvent::Opened) title = event.view.title;
    if (event.kind == ScriptedUserInterface::ProgressEvent::Drawn &&
        (shown.empty() || shown.back() != event.view.text) && !event.view.text.empty())
      shown.push_back(event.view.text);
  }
  EXPECT_EQ(title, "Importing OMF..");
  const std::vector<std::string> expected = {"Opening File...",    "Searching for Composition...",
                                             "Loading Track...",   "Loading Sequence...",
                                             "Loading Track...",   "Applying start timecode...",
                                             "Closing File..."};
  EXPECT_EQ(shown, expected);
}

// Cancel pressed at the first, second, ... pump of the progress window.
TEST(OmfWalkCancel, CancelAnywhereShowsAborted) {
  TempDir dir;
  const std::string path = (dir / "cancel.omf").string();
  {
    OmfBuilder b(path, kOmfRev2x);
    omfUID_t media = b.EmbeddedMaster("take.wav", 4000);
    omfMobObj_t comp = b.Composition("Comp");
    for (omfTrackID_t id = 1; id <= 3; ++id) {
      omfSegObj_t seq = b.SoundTrack(comp, id);
      for (int i = 0; i < 3; ++i) b.Clip(seq, media, 1, 0, 100);
    }
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  for (int pumps : {1, 2, 5, 9, 14}) {
    SCOPED_TRACE(pumps);
    ImportRun run;
    run.ui->CancelProgressAfterPumps(pumps);
    EXPECT_EQ(run.Run(path), 211);
    auto messages = run.ui->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "OMF Import Aborted");
    EXPECT_EQ(messages[0].caption, "OMF Import");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
  }
}

}  // namespace
}  // namespace tovak::test
