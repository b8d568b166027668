// An import written as ADL reads back through our ADL reader with the same
// clips, and every Source it names resolves: located media is a file that
// exists, embedded media opens in the OMF file by the reference it keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "import_fixture.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

void ExpectReadsBack(ImportRun& run, const std::string& adlPath, size_t clips) {
  ASSERT_EQ(BuildFromEvents(run.sources, run.project), 0);
  ASSERT_EQ(WriteAdl(adlPath, run.project, run.sources), 0);
  Project back;
  InitProject(back);
  SourceList backSources;
  ASSERT_EQ(ReadAdl(adlPath, back, backSources), 0);
  size_t read = 0;
  for (const auto& track : back.tracks) read += track->events.size();
  EXPECT_EQ(read, clips);
  ASSERT_GT(CountSources(backSources), 0u);
  for (const auto& source : backSources.sources) {
    // The ADL numbers the import list's Sources from 1.
    ASSERT_GT(source->index, 0u);
    const Source* imported = FindSource(run.sources, source->index - 1);
    ASSERT_NE(imported, nullptr) << source->path;
    if (!imported->embedded) {
      EXPECT_TRUE(std::filesystem::is_regular_file(source->path)) << source->path;
      continue;
    }
    // Embedded media the host reads through the plug-in by its reference.
    omfSessionHdl_t session = nullptr;
    omfHdl_t file = nullptr;
    ASSERT_EQ(omfsBeginSession(nullptr, &session), OM_ERR_NONE);
    ASSERT_EQ(omfsOpenFile(imported->path.c_str(), session, &file), OM_ERR_NONE);
    omfUID_t id{static_cast<int32_t>(imported->mediaId[0]), imported->mediaId[1], imported->mediaId[2]};
    omfMobObj_t mob;
    EXPECT_TRUE(omfiIsMobInFile(file, id, &mob, nullptr));
    omfMediaHdl_t media = nullptr;
    EXPECT_EQ(omfmMediaOpen(file, mob, imported->mediaId[3], nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable,
                            &media),
              OM_ERR_NONE);
    if (media) omfmMediaClose(media);
    omfsCloseFile(file);
    omfsEndSession(session);
  }
}

TEST(ImportToAdl, LocatedMediaReadsBack) {
  TempDir dir;
  WriteWav(dir / "a.wav", 48000, 1, 1000);
  const std::string omf = (dir / "mix.omf").string();
  {
    OmfBuilder b(omf, kOmfRev2x);
    omfSegObj_t seq = b.SoundTrack(b.Composition("Comp"), 1);
    omfUID_t media = b.ExternalMaster("a.wav", "D:\\Audio\\a.wav");
    b.Clip(seq, media, 1, 0, 500);
    b.Dissolve(seq, 100, 50);
    b.Clip(seq, media, 1, 200, 500);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  ImportRun run;
  ASSERT_EQ(run.Run(omf), 0);
  ExpectReadsBack(run, (dir / "mix.adl").string(), 2);
}

TEST(ImportToAdl, EmbeddedMediaSamplesReadBack) {
  TOVAK_REQUIRE_SAMPLES();
  for (const char* name : {"Complx2x.omf", "Complx1x.omf"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ImportRun run;
    ASSERT_EQ(run.Run(SamplePath(std::string("omf/") + name).string()), 0);
    ExpectReadsBack(run, (dir / "complex.adl").string(), 2);
  }
}

}  // namespace
}  // namespace tovak::test
