// Inputs the ADL fuzz target found faults with, kept as fixtures.
#include <gtest/gtest.h>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "adl_test_support.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak::test {
namespace {

// Entries whose sources are not in the file are left out, so what is
// written of it holds a SEQUENCE block and no entries: the rate that block
// names must survive the next reading (it fell back to 24 fps).
TEST(AdlFuzzRegression, FileWithoutEntriesKeepsTheFrameRateItsSequenceNames) {
  struct Case {
    const char* rate;
    FrameRateCode code;
  } cases[] = {{"24", kFrameRate24}, {"25", kFrameRate25}, {"29.97", kFrameRate2997}, {"30", kFrameRate30}};
  ScriptedUiScope scope;
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::string path = WriteAdlText(
        dir, std::string("<ADL>\n<SEQUENCE>\n  (SEQ_SAMPLE_RATE) S48000\n  (SEQ_FRAME_RATE) ") + c.rate +
                 "\n</SEQUENCE>\n</ADL>\n");
    Project project;
    InitProject(project);
    SourceList sources;
    ASSERT_EQ(ReadAdl(path, project, sources), 0);
    EXPECT_EQ(GetFrameRateCode(project), c.code);
    ResetProject(project);
  }
}

TEST(AdlFuzzRegression, EntriesWithoutSourcesWrittenAndReadAgainKeepTheirRate) {
  ScriptedUiScope scope;
  TempDir dir;
  const std::string first = (dir / "first.adl").string();
  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(std::string(TOVAK_SOURCE_DIR) + "/tests/adl/data/fault_no_source_index.adl", project, sources), 0);
  const FrameRateCode read = GetFrameRateCode(project);
  EXPECT_EQ(read, kFrameRate25);
  ASSERT_EQ(WriteAdl(first, project, sources), 0);
  ResetProject(project);

  Project again;
  InitProject(again);
  SourceList againSources;
  ASSERT_EQ(ReadAdl(first, again, againSources), 0);
  EXPECT_EQ(GetFrameRateCode(again), read);
  ResetProject(again);
}

// A keyword broken by NUL bytes drops the entry and SEQ_SAMPLE_RATE, so the
// rate comes from the timecode of the (Cut) line alone: 29.97 fps. Written
// without entries, only its nominal rate, 30, can come back.
TEST(AdlFuzzRegression, RateFromTimecodeOfAFileWhoseEntryIsBrokenComesBackNominal) {
  ScriptedUiScope scope;
  TempDir dir;
  const std::string written = (dir / "written.adl").string();
  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(std::string(TOVAK_SOURCE_DIR) + "/tests/adl/data/fuzz_rate_from_timecode_without_entries.adl",
                    project, sources),
            0);
  EXPECT_EQ(GetFrameRateCode(project), kFrameRate2997);
  EXPECT_EQ(GetTrackCount(project), 0u);
  SourceList imported;
  BuildFromEvents(imported, project);
  ASSERT_EQ(WriteAdl(written, project, imported), 0);
  ResetProject(project);

  Project again;
  InitProject(again);
  SourceList againSources;
  ASSERT_EQ(ReadAdl(written, again, againSources), 0);
  EXPECT_EQ(NominalFramesPerSecond(GetFrameRateCode(again)), 30u);
  ResetProject(again);
}

// An entry through midnight at 29.97 fps, then one at 25 fps: the project
// ends at 25 fps, and its clip before zero must start where the writer,
// folding it into a 25 fps day, puts it again (it was 86.4 s off).
TEST(AdlFuzzRegression, AClipThroughMidnightStartsInTheDayOfTheRateTheProjectEndsWith) {
  ScriptedUiScope scope;
  TempDir dir;
  const std::string written = (dir / "written.adl").string();
  const uint64_t day = 24ull * 3600 * 48000;
  const uint64_t in = FramesToSamples(108000, kFrameRate2997, kSampleRate48000);  // 01:00:00:00 at 29.97
  const uint64_t out = FramesToSamples(106200, kFrameRate2997, kSampleRate48000);  // 00:59:00:00
  std::vector<std::pair<uint64_t, uint64_t>> placed;  // start and length, first reading and second
  for (const std::string& path :
       {std::string(TOVAK_SOURCE_DIR) + "/tests/adl/data/fuzz_midnight_entry_then_other_rate.adl", written}) {
    SCOPED_TRACE(path);
    Project project;
    InitProject(project);
    SetSampleRateCode(project, kSampleRate48000);
    SourceList sources;
    ASSERT_EQ(ReadAdl(path, project, sources), 0);
    EXPECT_EQ(GetFrameRateCode(project), kFrameRate25);
    const auto* events = GetTrackEvents(project, 0);
    ASSERT_TRUE(events && events->size() == 1u);
    placed.emplace_back(events->front()->destination, events->front()->length);
    if (path != written) {
      ASSERT_EQ(WriteAdl(written, project, sources), 0);
    }
    ResetProject(project);
  }
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].first, 0 - (day - in));
  EXPECT_EQ(placed[0].second, day - in + out);
  EXPECT_EQ(placed[1], placed[0]);
}

}  // namespace
}  // namespace tovak::test
