// Damaged OMF files end the import with a clear message, never a crash or a
// hang: a small composition cut short at many points and with bytes changed
// at many places (the sanitizer build catches what a plain run would not).
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

std::vector<uint8_t> SmallComposition(const TempDir& dir) {
  const std::string path = (dir / "good.omf").string();
  {
    OmfBuilder b(path, kOmfRev2x);
    omfUID_t media = b.EmbeddedMaster("take.wav", 200);
    omfUID_t external = b.ExternalMaster("b.wav", "b.wav");
    omfSegObj_t seq = b.SoundTrack(b.Composition("Comp"), 1);
    b.Clip(seq, media, 1, 0, 100);
    b.Dissolve(seq, 20, 10);
    b.Clip(seq, external, 1, 0, 100);
    b.Close();
    EXPECT_TRUE(b.ok());
  }
  return ReadFileBytes(path);
}

void ExpectCleanOutcome(ImportRun& run, const std::string& path) {
  const int32_t status = run.Run(path);
  if (status == 0) return;
  bool reported = false;
  for (const auto& message : run.ui->Messages())
    reported |= message.text.rfind("Failed to import OMF file: \n[", 0) == 0;
  EXPECT_TRUE(reported) << "status " << status;
}

TEST(HostileInput, TruncatedAndAlteredFilesFailCleanly) {
  TempDir dir;
  WriteWav(dir / "b.wav", 48000, 1, 100);
  const std::vector<uint8_t> good = SmallComposition(dir);
  ASSERT_GT(good.size(), 1000u);
  const std::string path = (dir / "bad.omf").string();
  for (size_t cut = 0; cut < good.size(); cut += good.size() / 40 + 1) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteFileBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
    ImportRun run;
    ExpectCleanOutcome(run, path);
  }
  for (size_t at = 0; at < good.size(); at += 7) {
    SCOPED_TRACE("byte changed at " + std::to_string(at));
    std::vector<uint8_t> bad = good;
    bad[at] ^= static_cast<uint8_t>(0x5A + at);
    WriteFileBytes(path, bad);
    ImportRun run;
    ExpectCleanOutcome(run, path);
  }
}

// A folder given as the OMF file is refused before anything reads it.
TEST(HostileInput, OnlyRegularFilesAreOpened) {
  TempDir dir;
  ImportRun run;
  EXPECT_EQ(run.Run(dir.path().string()), OM_ERR_OPEN_FAILED);
  ASSERT_EQ(run.ui->Messages().size(), 1u);
  EXPECT_NE(run.ui->Messages()[0].text.find("is not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace tovak::test
