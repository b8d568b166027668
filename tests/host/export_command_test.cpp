// `tovakomf export` with embedded media: the stand-in serves the audio of
// the ADL's sources from their files, whatever their names, and says which
// source it could not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio_file_images.h"
#include "host_runner.h"
#include "platform/urls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// u8string gives the path in UTF-8 whatever the platform's narrow encoding is; the bytes are
// copied into a plain string for arguments and ADL text.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Two sources played on one track each, whole, from the start of a session
// at 48 kHz and 25 frames a second (1920 samples a frame).
std::string TwoSourceAdl(const std::string& first, const std::string& second) {
  // Fixed head of the ADL: the session's sample rate of 48000 and frame rate of 25, and the two
  // tracks the entries place their sources on.
  std::string adl =
      "<ADL>\n<VERSION>\n  (ADL_ID)             \"06,64,43,52,01,01,01,04,01,02,03,04,\"\n"
      "  (VER_ADL_VERSION)    01.00\n</VERSION>\n<PROJECT>\n  (PROJ_TITLE)         \"Host export\"\n"
      "</PROJECT>\n<SEQUENCE>\n  (SEQ_SAMPLE_RATE)    S48000\n  (SEQ_FRAME_RATE)     25\n</SEQUENCE>\n"
      "<TRACKLIST>\n  (Track)               1     \"One\"\n  (Track)               2     \"Two\"\n</TRACKLIST>\n"
      "<SOURCE_INDEX>\n";
  // Source numbers 0001 and 0002 are what the event entries refer to; each file path goes in as
  // the URL PathToAdlUrl makes of it.
  adl += "  (Index)  0001 (F) \"" + PathToAdlUrl(first) + "\" _ _ _ _ N\n";
  adl += "  (Index)  0002 (F) \"" + PathToAdlUrl(second) + "\" _ _ _ _ N\n";
  adl += "</SOURCE_INDEX>\n<EVENT_LIST>\n";
  adl += "  (Entry) 0001 (Cut) I 0001   1     1   00.00.00.00/0000 00.00.00.00/0000 00.00.00.01/0000 _\n";
  adl += "  (Entry) 0002 (Cut) I 0002   1     2   00.00.00.00/0000 00.00.00.00/0000 00.00.00.01/0000 _\n";
  return adl + "</EVENT_LIST>\n</ADL>\n";
}

// One frame of 16-bit samples in which every byte differs from its neighbours.
std::vector<int64_t> Ramp(int64_t seed) {
  std::vector<int64_t> values;
  // For i below 1920, i * 2654435761 stays positive, so every value lies in 0..29999 and fits a
  // signed 16-bit sample.
  for (int64_t i = 0; i < 1920; ++i) values.push_back(((i * 2654435761 + seed) >> 7) % 30000);
  return values;
}

TEST(ExportCommand, EmbedsTheAudioOfSourcesWithNamesInAnyScript) {
  TempDir dir;
  // Spaces and non-ASCII letters in the folder, file and ADL names prove paths pass through the
  // ADL URL and the callbacks unchanged.
  const fs::path folder = dir.path() / fs::u8path(u8"Projekt Übung");
  fs::create_directories(folder);
  const fs::path wav = folder / fs::u8path(u8"Szene 1 – Ton ä.wav");
  const fs::path aiff = folder / fs::u8path(u8"Musik ♪.aif");
  // Kept so the same bytes can be searched for in the OMF file afterwards.
  const Bytes wavData = Samples(Ramp(1), 2, false);
  WriteFileBytes(wav, WaveFile({1, 1, 16, 0, false, {}, wavData}));
  // "sowt" is the AIFF-C type for little-endian PCM, so its samples are written little-endian like
  // the WAVE source's.
  WriteFileBytes(aiff, AiffFile({"sowt", 1, 1920, 16, 0, Samples(Ramp(2), 2, false)}));
  const fs::path adl = folder / fs::u8path(u8"Sitzung ä.adl");
  const fs::path omf = folder / fs::u8path(u8"Sitzung ä.omf");
  WriteFileText(adl, TwoSourceAdl(Utf8(wav), Utf8(aiff)));

  // --wav asks for WAVE media, so both sources should end up as little-endian 16-bit, the form the
  // search below expects.
  const HostRun run = RunHost({"export", Utf8(adl), Utf8(omf), "--embed", "--wav", "--16bit", "--silent"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "exported " + Utf8(adl) + " -> " + Utf8(omf) + "\n");
  ASSERT_TRUE(fs::is_regular_file(omf));

  // The mono 16-bit source goes in as it is: its bytes stand in the OMF file.
  const Bytes written = ReadFileBytes(omf);
  // The exact sample bytes of each source must appear somewhere in the OMF file, which holds only
  // if they were copied unchanged.
  EXPECT_NE(std::search(written.begin(), written.end(), wavData.begin(), wavData.end()), written.end());
  const Bytes aiffLittleEndian = Samples(Ramp(2), 2, false);
  EXPECT_NE(std::search(written.begin(), written.end(), aiffLittleEndian.begin(), aiffLittleEndian.end()),
            written.end());
  // The written file is read back through inspect's JSON output to check the embedded media's
  // description as well as its bytes.
  const HostRun listing = RunHost({"inspect", "--json", Utf8(omf)});
  ASSERT_EQ(listing.exitCode, 0) << listing.err;
  const Json file = Json::parse(listing.out);
  int embedded = 0;
  for (const Json& mob : file["mobs"]) {
    // Only mobs carrying embedded media are counted; other mobs in the file are skipped.
    if (!mob.contains("embedded_media")) continue;
    ++embedded;
    EXPECT_EQ(mob["embedded_media"]["channels"], 1);
    EXPECT_EQ(mob["embedded_media"]["bits_per_sample"], 16);
    EXPECT_EQ(mob["embedded_media"]["frames"], 1920);
  }
  // One embedded media per source, so neither source may be missing or doubled.
  EXPECT_EQ(embedded, 2);
}

// One readable and one unreadable source: the export must fail as a whole with exit code 1 and
// warn about the unreadable one by its path.
TEST(ExportCommand, ASourceWhoseSamplesCannotBeReadIsNamedWithTheReason) {
  TempDir dir;
  const fs::path wav = dir / "take.wav";
  const fs::path ulaw = dir / "phone.aif";
  WriteFileBytes(wav, WaveFile({1, 1, 16, 0, false, {}, Samples(Ramp(3), 2, false)}));
  // μ-law compressed AIFF-C, a compression the reader does not decode.
  WriteFileBytes(ulaw, AiffFile({"ulaw", 1, 1920, 8, 0, Bytes(1920, 0x55)}));
  const fs::path adl = dir / "session.adl";
  const fs::path omf = dir / "session.omf";
  WriteFileText(adl, TwoSourceAdl(Utf8(wav), Utf8(ulaw)));
  const HostRun run = RunHost({"export", Utf8(adl), Utf8(omf), "--embed", "--wav", "--16bit", "--silent"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  const std::string warning = "tovakomf: warning: the audio of " + Utf8(ulaw) +
                              " is AIFF-C compressed as \"ulaw\", which is not read\n";
  EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
  // A failed export leaves no OMF file behind.
  EXPECT_FALSE(fs::exists(omf));
}

}  // namespace
}  // namespace tovak::test
