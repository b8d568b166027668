// The user's files around an export: a folder or the ADL itself is never a
// target, an older file at the target survives a failed run, and a full
// disk fails cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "export_test_support.h"
#include "platform/scripted_user_interface.h"
#include "plugin/omf_plugin.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// Fixture for plug-in exports to a chosen target. Each test gets a scripted interface, a plug-in
// whose ADL path points at a real file in a fresh folder, and an ADL-reading step that builds one
// track "A" holding one clip "Line" whose media file does not exist, so any export that gets past
// the target checks fails.
class ExportTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ui = scripted.get();
    previous = SetUserInterface(std::move(scripted));
    plugin = std::make_unique<OmfPlugin>();
    adl = (dir / "session.adl").string();
    // The ADL gets known contents so a test can confirm by size that no export overwrote it.
    WriteFileText(adl, "the host's ADL");
    plugin->SetAdlPath(adl.c_str());
    // One clip whose media file is missing, so that a run fails.
    plugin->steps.readAdl = [this](const std::string&, Project& project, SourceList& sources) {
      SetSampleRateCode(project, 2);
      auto s = std::make_unique<Source>();
      s->index = 1;
      s->path = (dir / "missing.wav").string();
      s->channelCount = 1;
      s->length = 1000;
      sources.sources.push_back(std::move(s));
      AddTrack(project, 0, "A");
      Event e;
      e.sourcePath = (dir / "missing.wav").string();
      e.length = 100;
      e.name = "Line";
      AddEvent(project, e);
      return 0;
    };
  }
  // The plug-in is destroyed while the scripted interface is still installed; the previous
  // interface is put back only afterwards.
  void TearDown() override {
    plugin.reset();
    SetUserInterface(std::move(previous));
  }
  // Polls until the export leaves the running state and returns the final poll result, e.g.
  // TOVAK_POLL_FAILED. The loop has no limit, so it spins for as long as the export keeps running.
  uint32_t Finish() {
    uint32_t polled;
    while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
    }
    return polled;
  }

  TempDir dir;
  std::string adl;
  ScriptedUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previous;
  std::unique_ptr<OmfPlugin> plugin;
};

TEST_F(ExportTarget, AFolderOrTheAdlItselfIsRefused) {
  std::filesystem::create_directory(dir / "folder.omf");
  // The third target names the ADL again through a "." segment, so the refusal has to hold for
  // another spelling of the same path, not only for an identical string.
  const std::string targets[] = {(dir / "folder.omf").string(), adl, (dir / "." / "session.adl").string()};
  for (const std::string& target : targets) {
    EXPECT_EQ(plugin->Export(target.c_str(), nullptr), TOVAK_EXPORT_NO_TARGET) << target;
    // An idle poll shows that the refused call started no export.
    EXPECT_EQ(plugin->PollExport(0), TOVAK_POLL_IDLE);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.omf"));
  EXPECT_EQ(ReadFileBytes(adl).size(), std::string("the host's ADL").size());
  const auto messages = ui->Messages();
  // One message per refused target, three in all; only the first two texts and the first caption
  // are checked.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "The OMF file cannot be written at " + targets[0] + ": a folder has that name.");
  EXPECT_EQ(messages[1].text, "The OMF file cannot be written at " + adl + ": it is the ADL file being exported.");
  EXPECT_EQ(messages[0].caption, "OMF Export");
}

// A device or a FIFO at the target would be replaced by the finished file
// (a rename replaces any file that is no folder), or written into.
TEST_F(ExportTarget, SomethingThatIsNoFileIsRefused) {
  const std::vector<std::string> targets = PathsOfNoRegularFile(dir);
  ASSERT_FALSE(targets.empty());
  for (const std::string& target : targets) {
    EXPECT_EQ(plugin->Export(target.c_str(), nullptr), TOVAK_EXPORT_NO_TARGET) << target;
    EXPECT_EQ(plugin->PollExport(0), TOVAK_POLL_IDLE);
  }
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), targets.size());
  EXPECT_EQ(messages[0].text,
            "The OMF file cannot be written at " + targets[0] + ": something that is no file has that name.");
  EXPECT_EQ(messages[0].caption, "OMF Export");
}

TEST_F(ExportTarget, AnOlderFileSurvivesAFailedExportWhoseMessageNamesTheMissingMedia) {
  const std::string target = (dir / "song.omf").string();
  WriteFileText(target, "last week's export");
  ASSERT_EQ(plugin->Export(target.c_str(), nullptr), TOVAK_EXPORT_STARTED);
  // The run fails because the clip's media file is missing.
  EXPECT_EQ(Finish(), TOVAK_POLL_FAILED);
  EXPECT_EQ(ReadFileBytes(target).size(), std::string("last week's export").size());
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "OMF Export Error...");
  EXPECT_EQ(messages[0].text, "Error writing OMF file: \n[A media file of the project is missing]\nThe media file " +
                                  (dir / "missing.wav").string() + " of the clip \"Line\" does not exist.");
  // Nothing else was left in the folder.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                     std::filesystem::directory_iterator());
  // Two entries, the ADL and the older target, so the failed run left no partial or temporary file
  // in the folder.
  EXPECT_EQ(entries, 2);
}

TEST(ExportDisk, AFullDiskFailsAndKeepsTheOlderFile) {
  // The test is skipped where the file size limit cannot be set on this system.
  if (const char* reason = TestFileSizeLimitUnavailable()) GTEST_SKIP() << reason;
  TempDir dir;
  const std::string media = (dir / "a.wav").string();
  WriteAudioFile(media, false, 1, 16, 10);
  const std::string target = (dir / "out.omf").string();
  WriteFileText(target, "older");
  ExportSetup setup;
  setup.AddSource(1, media, 1, 1000);
  // 2000 clips spaced 1000 samples apart, each 500 samples long.
  for (uint64_t i = 0; i < 2000; ++i) setup.AddClip(0, media, i * 1000, 500);  // well over 64 KiB of file
  auto writer = setup.Writer();

  // The 64 KiB limit covers only the writer's run and is lifted before any expectation is checked,
  // so it cannot affect later writes.
  ASSERT_EQ(TestLimitFileSize(64 * 1024), 0);
  const int32_t status = writer->Run(target);
  TestLiftFileSizeLimit();

  EXPECT_EQ(status, OM_ERR_WRITE_FAILED);
  // Five bytes is the length of "older", so the target still holds the earlier file.
  EXPECT_EQ(ReadFileBytes(target).size(), 5u);
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 2);  // the media and the older file: no partial file
}

}  // namespace
}  // namespace tovak::test
