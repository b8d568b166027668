/*
 * Checks the text listing that InspectAdlFile writes for an ADL file. A golden file must yield its
 * title, rates, tracks, sources, events with timecodes and gain points, and internal fields must
 * stay out of the listing. A path that cannot be read must return 1, write nothing and raise
 * exactly one message, which the ScriptedUiScope records.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "adl/adl_listing.h"
#include "adl_test_support.h"

namespace tovak {
namespace {

TEST(AdlInspectTest, PrintsWhatTheReaderUnderstood) {
  test::ScriptedUiScope ui;
  std::ostringstream out;
  // TOVAK_SOURCE_DIR is joined to the literal by adjacent string concatenation, so the golden file
  // is read from the source tree; 0 is the success result.
  ASSERT_EQ(InspectAdlFile(TOVAK_SOURCE_DIR "/tests/adl/data/golden.adl", out), 0);
  const std::string text = out.str();
  // Paths read from URLs take the system's separators; on Windows the volume
  // label "media", which no drive carries, is dropped.
  const std::string generated = test::NativePath("c:/TovakOMF/0002.wav");
  const std::string dialogue = test::WindowsPaths() ? "\\audio\\dialogue one.wav" : "/media/audio/dialogue one.wav";
  // Each entry is looked up as a substring anywhere in the output, so the order between entries is
  // not checked. Event 1's five lines form one string and must appear together and in order. The
  // Bed event starts at -48000, one second before zero at 48 kHz, and is shown as 23.59.59.00.
  const std::string expected[] = {
      "Title: \"Golden Test\"\n",
      "Sample rate: S48000 (code 0x02)\n",
      "Frame rate: 25 fps timecode (code 1)\n",
      "Tracks: 3 (track count 3)\n",
      "  Track 2 \"TRACK\": 0 events, 0 gain points\n",
      "  Source 2: \"" + generated + "\" (file does not exist)\n",
      "Events: 3\n",
      "  Event 3 (clip) on track 3: \"Bed\"\n",
      "      timeline in -48000 (23.59.59.00/0000), out 48000 (00.00.01.00/0000)\n",
      "      source 2 \"" + generated + "\", in 0 (00.00.00.00/0000)\n",
      "  Event 1 (clip) on track 1: \"Line 1\"\n"
      "      timeline in 172800000 (01.00.00.00/0000), out 172896000 (01.00.02.00/0000)\n"
      "      source 1 \"" + dialogue + "\", in 4800 (00.00.00.02/0960)\n"
      "      fade in 1920 (00.00.00.01/0000), fade out 960 (00.00.00.00/0960)\n"
      "      gain -3.50 dB\n",
      "Gain points: 3\n",
      "  Track 3: 0 (00.00.00.00/0000) 2.50 dB\n",
  };
  // On failure the message prints the missing line and the whole listing.
  for (const std::string& line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  // Internal fields a user has no use for stay out.
  for (const char* field : {"M flag", "media id", "file facts"}) EXPECT_EQ(text.find(field), std::string::npos) << field;
}

TEST(AdlInspectTest, AFileThatCannotBeReadGivesOne) {
  test::ScriptedUiScope ui;
  test::TempDir dir;
  std::ostringstream out;
  // A file that does not exist in a fresh folder gives 1 and leaves the stream empty.
  EXPECT_EQ(InspectAdlFile((dir / "missing.adl").string(), out), 1);
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(ui.ui().Messages().size(), 1u);
}

}  // namespace
}  // namespace tovak
