// The plug-in's flows with the real ADL reader and writer: Export reads the
// host's ADL before it starts its worker, Import ends by writing one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "adl/adl_reader.h"
#include "adl_test_support.h"
#include "plugin/omf_plugin.h"

namespace tovak {
namespace {

// Notes what the export worker was handed.
class RecordingWriter final : public ExportWriter {
 public:
  // Held through a shared_ptr so the fixture and every writer the factory creates fill in the same
  // record.
  struct Seen {
    bool ran = false;
    size_t events = 0;
    uint32_t sources = 0;
    std::string title;
  };
  RecordingWriter(Project& project, SourceList& sources, std::shared_ptr<Seen> seen)
      : project_(project), sources_(sources), seen_(std::move(seen)) {}

  // Writes no file: it counts the events on all tracks and the sources it was handed, notes the
  // title and reports success; the target path is ignored.
  int32_t Run(const std::string&) override {
    seen_->ran = true;
    for (const auto& track : project_.tracks) seen_->events += track->events.size();
    seen_->sources = CountSources(sources_);
    seen_->title = project_.title;
    return 0;
  }

 private:
  Project& project_;
  SourceList& sources_;
  std::shared_ptr<Seen> seen_;
};

class AdlPluginFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = std::make_unique<OmfPlugin>();
    plugin_->silent = true;
    // Replaces the plug-in's writer factory, so the export worker runs a RecordingWriter that sees
    // the Project and SourceList the plug-in built from the host's ADL.
    plugin_->steps.createWriter = [this](Project& project, SourceList& sources, WindowHandle) {
      return std::make_unique<RecordingWriter>(project, sources, seen_);
    };
  }

  // Polls until the export has ended, or fails the test once a fixed number
  // of polls is used up.
  uint32_t PollUntilDone() {
    // The loop ends at the first answer other than TOVAK_POLL_RUNNING, so PollExport is called at
    // most 200 times.
    constexpr int kPolls = 200;
    uint32_t answer = TOVAK_POLL_RUNNING;
    for (int i = 0; i < kPolls && answer == TOVAK_POLL_RUNNING; ++i) answer = plugin_->PollExport(0);
    if (answer == TOVAK_POLL_RUNNING) ADD_FAILURE() << "timed out: the export still ran after " << kPolls << " polls";
    return answer;
  }

  test::TempDir dir_;
  test::ScriptedUiScope ui_;
  std::unique_ptr<OmfPlugin> plugin_;
  std::shared_ptr<RecordingWriter::Seen> seen_ = std::make_shared<RecordingWriter::Seen>();
};

TEST_F(AdlPluginFlowTest, ExportReadsTheHostsAdlAndHandsItToTheWorker) {
  // One source and one Cut on channels and tracks 1~2. The reader makes one Event per track, so
  // one entry yields two events over one source.
  const std::string adl = test::WriteAdlText(
      dir_,
      "<ADL>\r\n<PROJECT>\r\n (PROJ_TITLE) \"Host project\"\r\n</PROJECT>\r\n<SOURCE_INDEX>\r\n"
      " (Index) 0001 (F) \"URL:file://localhost/C:/Audio/a.wav\" _ _\r\n</SOURCE_INDEX>\r\n<EVENT_LIST>\r\n"
      " (Entry) 0001 (Cut) I 0001 1~2 1~2 00.00.00.00/0000 00.00.01.00/0000 00.00.02.00/0000 _\r\n"
      "</EVENT_LIST>\r\n</ADL>");
  ASSERT_TRUE(plugin_->SetAdlPath(adl.c_str()));
  const std::string target = (dir_ / "out.omf").string();
  // Export only starts the worker; the outcome is learned through PollExport.
  ASSERT_EQ(plugin_->Export(target.c_str(), nullptr), TOVAK_EXPORT_STARTED);
  EXPECT_EQ(PollUntilDone(), TOVAK_POLL_IDLE);
  EXPECT_TRUE(seen_->ran);
  EXPECT_EQ(seen_->title, "Host project");
  EXPECT_EQ(seen_->events, 2u);
  EXPECT_EQ(seen_->sources, 1u);
}

TEST_F(AdlPluginFlowTest, AnUnreadableAdlLeavesTheExportUnstarted) {
  // The VERSION block is never closed, so the reader fails at the file's end and Export must
  // refuse before a worker runs or a target file exists.
  const std::string adl = test::WriteAdlText(dir_, "<ADL>\n<VERSION>\n (ADL_ID) x\n");
  ASSERT_TRUE(plugin_->SetAdlPath(adl.c_str()));
  const std::string target = (dir_ / "out.omf").string();
  EXPECT_EQ(plugin_->Export(target.c_str(), nullptr), TOVAK_EXPORT_ADL_UNREADABLE);
  // With no export started, the first poll already reports idle.
  EXPECT_EQ(plugin_->PollExport(0), TOVAK_POLL_IDLE);
  EXPECT_FALSE(seen_->ran);
  EXPECT_FALSE(std::filesystem::exists(target));
  const auto messages = ui_.ui().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error reading AES31 ADL\n\nLine 3");
}

TEST_F(AdlPluginFlowTest, ImportEndsByWritingTheAdl) {
  // Replaces the OMF reading with a step that fills the project directly, so only the ADL writing
  // at the end of Import is exercised. 8 is the length of "From OMF".
  plugin_->steps.importOmf = [](Project& project, SourceList&, const std::string&) {
    SetTitle(project, "From OMF", 8);
    SetFrameRateCode(project, 1);
    Event clip;
    clip.sourcePath = "/media/a.wav";
    clip.length = 48000;
    clip.name = "Clip";
    AddEvent(project, clip);
    return 0;
  };
  const std::string adl = (dir_ / "import.adl").string();
  ASSERT_TRUE(plugin_->SetAdlPath(adl.c_str()));
  EXPECT_EQ(plugin_->Import("/media/show.omf", nullptr), TOVAK_IMPORT_DONE);

  // The written file is read back with the real reader, so this checks a round trip through the
  // writer and reader.
  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(adl, project, sources), 0);
  EXPECT_EQ(project.title, "From OMF");
  ASSERT_EQ(CountSources(sources), 1u);
  // On Windows "media" is a volume label no drive carries.
  EXPECT_EQ(sources.sources[0]->path, test::WindowsPaths() ? "\\a.wav" : "/media/a.wav");
  ASSERT_EQ(project.tracks.size(), 1u);
  ASSERT_EQ(project.tracks[0]->events.size(), 1u);
  EXPECT_EQ(project.tracks[0]->events[0]->name, "Clip");
  EXPECT_EQ(project.tracks[0]->events[0]->length, 48000u);
}

}  // namespace
}  // namespace tovak
