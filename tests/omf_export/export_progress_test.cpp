// The export's progress window: its status lines, Cancel at every point it
// is looked at, and clips snapped to video frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "export_test_support.h"
#include "platform/scripted_user_interface.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

class ExportProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ui = scripted.get();
    previous = SetUserInterface(std::move(scripted));
  }
  void TearDown() override { SetUserInterface(std::move(previous)); }
  ScriptedUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previous;
};

// Two tracks of one clip each, media embedded (one progress window only).
int32_t RunTwoTracks(const std::string& out, ExportSetup& setup, ScriptedHost& host, HostAccessTable& table) {
  host.length = 100;
  host.currentAnswers = {0};
  table = host.Table(kDepthOption16, 0x42574156u);
  setup.sources.hostAccess = &table;
  setup.AddSource(1, "/media/a.wav", 1, 0);
  setup.AddClip(0, "/media/a.wav", 0, 50);
  setup.AddClip(1, "/media/a.wav", 0, 50);
  auto writer = setup.Writer();
  writer->embedMedia = 1;
  return writer->Run(out);
}

TEST_F(ExportProgress, CancelAtEveryLookEndsTheExportWithoutAFile) {
  // The window is looked at after each clip and after each track: four
  // times here; a Cancel at any of them stops the export.
  for (int pumps = 1; pumps <= 5; ++pumps) {
    SCOPED_TRACE(pumps);
    TempDir dir;
    const std::string out = (dir / "out.omf").string();
    ExportSetup setup;
    ScriptedHost host;
    HostAccessTable table;
    ui->CancelProgressAfterPumps(pumps);
    const int32_t result = RunTwoTracks(out, setup, host, table);
    EXPECT_EQ(result, pumps <= 4 ? 211 : 0);
    EXPECT_EQ(std::filesystem::exists(out), pumps > 4);
    ui->CancelProgressAfterPumps(0);
  }
}

TEST_F(ExportProgress, StatusLinesNameTheCompositionAndEachTrack) {
  TempDir dir;
  ExportSetup setup;
  ScriptedHost host;
  HostAccessTable table;
  ASSERT_EQ(RunTwoTracks((dir / "out.omf").string(), setup, host, table), 0);
  std::vector<std::string> texts;
  for (const auto& e : ui->ProgressEvents()) {
    if (e.kind == ScriptedUserInterface::ProgressEvent::Drawn && (texts.empty() || texts.back() != e.view.text))
      texts.push_back(e.view.text);
    if (e.kind == ScriptedUserInterface::ProgressEvent::Opened) {
      EXPECT_EQ(e.view.title, "Exporting OMF..");
    }
  }
  const std::vector<std::string> expected = {"Exporting Composition : Session", "Writing Audio Track 1...",
                                             "Writing Audio Track 2..."};
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
  }
}

TEST_F(ExportProgress, AStatusLineIsCutAt199Characters) {
  TempDir dir;
  ExportSetup setup;
  const std::string title(255, 'x');
  SetTitle(setup.project, title.c_str(), title.size());
  ScriptedHost host;
  HostAccessTable table;
  ASSERT_EQ(RunTwoTracks((dir / "out.omf").string(), setup, host, table), 0);
  const std::string expected = ("Exporting Composition : " + title).substr(0, 199);
  bool seen = false;
  for (const auto& e : ui->ProgressEvents()) seen = seen || e.view.text == expected;
  EXPECT_TRUE(seen);
}

TEST_F(ExportProgress, ClipsSnapToVideoFramesAtTheVideoEditRate) {
  // 48 kHz at 25 fps: 1920 samples a frame. A clip at 1000 samples moves to
  // the nearer boundary 1920 and its source offset by the same 920 samples,
  // which snaps back to 0; its end, 6920, snaps to 7680: three frames.
  TempDir dir;
  const std::string media = (dir / "a.wav").string();
  WriteAudioFile(media, false, 1, 16, 10);
  ExportSetup setup;
  setup.AddSource(1, media, 1, 480000);
  setup.AddClip(0, media, 1000, 5000);
  auto writer = setup.Writer();
  writer->videoEditRate = 1;
  const std::string out = (dir / "out.omf").string();
  ASSERT_EQ(writer->Run(out), 0) << writer->errorDetail;
  const ReadFile file = ReadBack(out);
  const ReadTrack& track = file.compositions.at(0).tracks.at(0);
  EXPECT_EQ(track.editRate.numerator, 25);
  EXPECT_EQ(track.editRate.denominator, 1);
  ASSERT_EQ(track.segments.size(), 3u);
  EXPECT_EQ(track.segments[0].kind, "FILL");
  EXPECT_EQ(track.segments[0].length, 1);
  EXPECT_EQ(track.segments[1].kind, "SCLP");
  EXPECT_EQ(track.segments[1].length, 3);
  EXPECT_EQ(track.segments[1].reference.startTime, 0);
  const Event& e = *setup.project.tracks[0]->events[0];
  EXPECT_EQ(e.destination, 1920u);
  EXPECT_EQ(e.length, 5760u);
}

}  // namespace
}  // namespace tovak::test
