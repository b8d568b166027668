// Every OMF sample imports or fails clearly. The "Make Complex" files hold
// two sound clips of 60 units at 2997/100 into embedded 44.1 kHz media,
// starting 8 and 13 units in: 60 x 4410000 / 2997 = 88288.29, 8 x ... =
// 11771.77, 13 x ... = 19129.13 samples, cut toward zero.
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "omf_import/media_locator.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

struct SampleCase {
  const char* name;
  int32_t status;
  size_t clips;
};

TEST(OmfSamplesImport, EveryFileImportsOrFailsClearly) {
  TOVAK_REQUIRE_SAMPLES();
  const SampleCase cases[] = {
      {"CDCI.omf", 0, 0},     {"CmplxIMA.omf", 0, 2}, {"Complx1x.omf", 0, 2},  {"Complx2x.omf", 0, 2},
      {"Complx2x_truncated.omf", OM_ERR_NOT_CONTAINER, 0},                    {"DupMob2x.omf", 0, 0},
      {"M2xF1x.omf", 0, 0},   {"ManyO2x.omf", 0, 0},  {"Media2x.omf", 0, 0},   {"MkOMFLoc.omf", 0, 0},
      {"MkSmpIMA.omf", 0, 0}, {"PatchIMA.omf", 0, 0}, {"PrivR2x.omf", 0, 0},   {"RGBA.omf", 0, 0},
      {"SimpFX1x.omf", 0, 0}, {"SimpFX2x.omf", 0, 0}, {"Simple1x.omf", 0, 0},  {"Simple2x.omf", 0, 0},
      {"TstAttr2x.omf", 0, 0}, {"WriteIll.omf", 0, 0}, {"rawRef.omf", 0, 0},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImportRun run;
    EXPECT_EQ(run.Run(SamplePath(std::string("omf/") + c.name).string()), c.status);
    size_t clips = 0;
    for (const auto& track : run.project.tracks) clips += track->events.size();
    EXPECT_EQ(clips, c.clips);
    if (c.status != 0) {
      auto messages = run.ui->Messages();
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text.rfind("Failed to import OMF file: \n[Not an OMF file", 0), 0u) << messages[0].text;
    }
  }
}

TEST(OmfSamplesImport, MakeComplexClipsInEveryRevision) {
  TOVAK_REQUIRE_SAMPLES();
  for (const char* name : {"Complx2x.omf", "Complx1x.omf", "CmplxIMA.omf"}) {
    SCOPED_TRACE(name);
    ImportRun run;
    const std::string path = SamplePath(std::string("omf/") + name).string();
    ASSERT_EQ(run.Run(path), 0);
    EXPECT_EQ(GetTitle(run.project), "Lisa Mob");
    EXPECT_EQ(GetSampleRateCode(run.project), 1u);  // 44.1 kHz
    const uint64_t offsets[] = {11771, 19129};
    for (uint16_t track = 0; track < 2; ++track) {
      auto clips = run.Clips(track);
      ASSERT_EQ(clips.size(), 1u);
      EXPECT_EQ(clips[0]->destination, 0u);
      EXPECT_EQ(clips[0]->length, 88288u);
      EXPECT_EQ(clips[0]->sourceOffset, offsets[track]);
      EXPECT_EQ(clips[0]->embedded, 1);
      EXPECT_EQ(clips[0]->sourcePath, path);
    }
  }
}

// Without an audio descriptor, positions are taken at 48 kHz when the sound
// track's edit rate is a frame rate, and the user is told.
TEST(OmfSamplesImport, NoAudioDescriptorTakesADefinedRate) {
  TOVAK_REQUIRE_SAMPLES();
  ImportRun run;
  ASSERT_EQ(run.Run(SamplePath("omf/ManyO2x.omf").string()), 0);
  auto messages = run.ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("no audio media descriptor: positions taken at 48000/1 samples per second"),
            std::string::npos)
      << messages[0].text;
}

// rawRef.omf names its media by bare file names; they lie beside it and are
// AIFF-C and WAVE files despite their ".raw" names.
TEST(OmfSamplesImport, RawRefMediaFoundBesideTheFile) {
  TOVAK_REQUIRE_SAMPLES();
  ImportRun run;  // a scripted interface: a dialog would be recorded
  MediaLocator locator(nullptr, SamplePath("omf/rawRef.omf").string());
  for (const char* name : {"aifc.raw", "wave.raw"}) {
    SCOPED_TRACE(name);
    std::string path = name;
    ASSERT_EQ(locator.FindFile(path), kSearchFound);
    EXPECT_EQ(path, (SamplePath("omf") / name).string());
    AudioFileInfo info;
    ASSERT_EQ(locator.AudioFacts(path, info), 0);
    EXPECT_EQ(info.channelCount, 1u);
    EXPECT_EQ(info.frameCount, 20000u);
  }
  EXPECT_TRUE(run.ui->LocateRequests().empty());
}

}  // namespace
}  // namespace tovak::test
