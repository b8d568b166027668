// Embedded media hold what the host delivered: a clip that plays beyond it
// fails the export, naming the file, instead of pointing past its audio.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_file_type.h"
#include "export_test_support.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

TEST(DeliveredAudio, AClipBeyondWhatTheHostDeliveredFailsTheExport) {
  struct Case {
    uint64_t hostLength, offset, length;
    bool fits;
  } cases[] = {
      {0, 0, 1000, false},     // a host that has no audio for the file
      {999, 0, 1000, false},   // one frame short
      {1000, 1, 1000, false},  // the offset takes it past the end
      {1000, 0, 1000, true},   // exactly what was delivered
      {1000, ~uint64_t{0}, 1000, false},  // an offset that would wrap round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hostLength) + " " + std::to_string(c.offset) + " " + std::to_string(c.length));
    TempDir dir;
    const std::string out = (dir / "out.omf").string();
    ExportSetup setup;
    ScriptedHost host;
    host.length = c.hostLength;
    host.currentAnswers = {0};
    HostAccessTable table = host.Table(kDepthOption16, kAudioFileTypeWave);
    setup.sources.hostAccess = &table;
    setup.AddSource(1, "/media/take.wav", 1, 0);
    setup.AddClip(0, "/media/take.wav", 0, c.length, 0, 0, c.offset).name = "Line";
    auto writer = setup.Writer();
    writer->embedMedia = 1;
    const int32_t status = writer->Run(out);
    if (c.fits) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(std::filesystem::exists(out));
      continue;
    }
    EXPECT_EQ(status, kStatusHostAudioFailed);
    EXPECT_EQ(writer->errorDetail, "The host delivered " + std::to_string(c.hostLength) +
                                       " frames of /media/take.wav, fewer than the clip \"Line\" plays.");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace tovak::test
