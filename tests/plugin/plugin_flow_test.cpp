#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "omf/objects/omf_write_status.h"
#include "plugin_test_support.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using Message = ScriptedUserInterface::Message;

// The cases show that the first switch given wins over a later one, that matching ignores letter
// case, that a switch may follow other text, as in "x-Silent", but not run into more letters, as
// in "-Silentx", and that unknown switches and a lone dash are ignored.
TEST_F(PluginFlowTest, OptionSwitchesApplyFromLastToFirstAndLeaveTheBlock) {
  struct Case {
    const char* text;
    bool embed, silent;
    uint32_t format, depth, videoRate, omf2;
  };
  const Case cases[] = {
      {"-EmbedAudio -Silent -AudioWAV", true, true, kAudioFileTypeWave, kBitDepthKeep, 0, 1},
      {"-embedaudio   ", true, false, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
      {"-EMBEDAUDIO-ExternalAudio", true, false, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
      {"-ExternalAudio -EmbedAudio", false, false, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
      {"no switches at all", false, false, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
      {"x-Silent", false, true, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
      {"-BitDepthTo16bit -BitDepthTo24bit", false, false, kAudioFileTypeAiff, kBitDepthTo16, 0, 1},
      {"-BitDepthTo24bit -VideoEditResolution -OMFVersion1", false, false, kAudioFileTypeAiff, kBitDepthTo24, 1, 0},
      {"-Unknown -BitDepthNoChange -AudioEditResolution -OMFVersion2 -", false, false, kAudioFileTypeAiff,
       kBitDepthKeep, 0, 1},
      {"-Silentx -Embed Audio", false, false, kAudioFileTypeAiff, kBitDepthKeep, 0, 1},
  };
  for (const Case& c : cases) {
    // A fresh plug-in for each case, so no case sees the switches of an earlier one.
    OmfPlugin fresh;
    // The block is copied before parsing and compared byte for byte afterwards, proving that
    // switches change only the plain fields and never the settings block.
    const TovakExportSettingsBlock before = fresh.settingsBlock;
    fresh.ApplyOptionSwitches(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fresh.embedMedia, c.embed);
    EXPECT_EQ(fresh.silent, c.silent);
    EXPECT_EQ(fresh.audioFormat, c.format);
    EXPECT_EQ(fresh.bitDepthOption, c.depth);
    EXPECT_EQ(fresh.editRateVideo, c.videoRate);
    EXPECT_EQ(fresh.omfVersion2, c.omf2);
    EXPECT_EQ(std::memcmp(&before, &fresh.settingsBlock, sizeof before), 0);
  }
}

TEST_F(PluginFlowTest, SettingsDialogCancelKeepsTheBlock) {
  uint32_t status = 99;
  // The scripted interface has no answer queued, so the dialog ends as cancelled and answers
  // status 3. The pointer it returns must be the plug-in's own block.
  const TovakExportSettingsBlock* block = plugin->ShowExportSettings(nullptr, &status);
  EXPECT_EQ(block, &plugin->settingsBlock);
  EXPECT_EQ(status, 3u);
  const uint8_t expected[20] = {20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  // The size is asserted first so that the memcmp below never reads past a smaller block. The
  // memcmp compares all 20 bytes, padding included.
  ASSERT_EQ(sizeof *block, 20u);
  EXPECT_EQ(std::memcmp(block, expected, 20), 0);
  EXPECT_EQ(plugin->audioFormat, kAudioFileTypeAiff);  // untouched by Cancel
}

TEST_F(PluginFlowTest, SettingsDialogOpensAtItsDefaultsAndOkTransfersTheSelection) {
  // These switches choose AIFF and embedding, yet the dialog opens at its own defaults. Pressing
  // OK on them replaces both, so the dialog does not start from the switch state.
  plugin->ApplyOptionSwitches("-AudioAIFF -EmbedAudio");
  ui->QueueSettingsOk();
  uint32_t status = 99;
  const TovakExportSettingsBlock* block = plugin->ShowExportSettings(nullptr, &status);
  EXPECT_EQ(status, 0u);
  ASSERT_EQ(ui->SettingsShown().size(), 1u);
  const SettingsSelection shown = ui->SettingsShown()[0];
  EXPECT_EQ(shown.fileOption, 1);
  EXPECT_EQ(shown.audioFormat, 0);
  EXPECT_EQ(shown.bitDepth, 2);
  EXPECT_EQ(plugin->audioFormat, kAudioFileTypeWave);  // the dialog showed WAVE
  EXPECT_FALSE(plugin->embedMedia);
  EXPECT_EQ(block->aiff, 0u);
  EXPECT_EQ(block->external, 1);
  EXPECT_EQ(block->bitDepth, 2u);

  // A second OK, this time with changed choices, must reach both the plug-in's fields and the raw
  // bytes of the block.
  SettingsSelection clicked{0, 1, 1, 1, 0};
  ui->QueueSettingsOk(clicked);
  block = plugin->ShowExportSettings(nullptr, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_TRUE(plugin->embedMedia);
  EXPECT_EQ(plugin->editRateVideo, 1u);
  EXPECT_EQ(plugin->audioFormat, kAudioFileTypeAiff);
  EXPECT_EQ(plugin->bitDepthOption, kBitDepthTo24);
  EXPECT_EQ(plugin->omfVersion2, 0u);
  const uint8_t expected[20] = {20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, expected, 20), 0);
}

TEST_F(PluginFlowTest, ImportWithoutPathAsksForAFileAndCancelEndsIt) {
  // A null path and an empty path both ask for a file. Cancel then answers 3 before the converter
  // runs and leaves no Sources, and two dialog requests are recorded.
  for (const char* path : {static_cast<const char*>(nullptr), ""}) {
    ui->QueueOpenFileCancel();
    int imports = 0;
    plugin->steps.importOmf = [&](Project&, SourceList&, const std::string&) {
      ++imports;
      return 0;
    };
    EXPECT_EQ(plugin->Import(path, nullptr), 3u);
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(CountSources(plugin->importSources), 0u);
  }
  const auto requests = ui->OpenFileRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].title, "Import OMF File");
  EXPECT_EQ(requests[0].filter, "OMF Files (*.omf)|*.omf|All Files (*.*)|*.*||");
  EXPECT_EQ(requests[0].defaultExtension, "omf");
}

TEST_F(PluginFlowTest, ImportBuildsTheSourcesAndWritesTheAdl) {
  ui->QueueOpenFile("/media/picked.omf");
  std::string seenPath;
  // This check runs inside the converter, so the import must already have set sample-rate code 2
  // on the project before the converter is called.
  plugin->steps.importOmf = [&](Project& project, SourceList&, const std::string& path) {
    seenPath = path;
    EXPECT_EQ(GetSampleRateCode(project), 2u);
    // Three events name two distinct media paths, so the expected count of two Sources shows that
    // a repeated path does not add a second Source.
    for (const char* media : {"/a.wav", "/b.wav", "/a.wav"}) {
      Event e;
      e.sourcePath = media;
      e.length = 10;
      AddEvent(project, e);
    }
    return 0;
  };
  plugin->SetAdlPath("/tmp/out.adl");
  EXPECT_EQ(plugin->Import("", nullptr), 0u);
  EXPECT_EQ(seenPath, "/media/picked.omf");
  EXPECT_EQ(writeAdlCalls, 1);
  EXPECT_EQ(CountSources(plugin->importSources), 2u);  // the import list outlives the call
}

TEST_F(PluginFlowTest, ImportWithoutMediaFailsWithoutWritingAndSaysWhy) {
  // A converter that adds no events leaves nothing to import. The import answers 3, never calls
  // writeAdl, and shows exactly one warning.
  plugin->steps.importOmf = [](Project&, SourceList&, const std::string&) { return 0; };
  EXPECT_EQ(plugin->Import("/x.omf", nullptr), 3u);
  EXPECT_EQ(writeAdlCalls, 0);
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "OMF Import");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
}

TEST_F(PluginFlowTest, ExportRefusesAnUnreadableAdlOrAMissingTarget) {
  // The ADL reader failing makes Export answer 4 without creating a writer. The result is reset to
  // 0 before the target checks, so their 3 comes from the empty or null target and not from the
  // ADL.
  readAdlResult = 2;
  EXPECT_EQ(plugin->Export("/tmp/out.omf", nullptr), 4);
  EXPECT_EQ(plugin->exportWriter, nullptr);
  readAdlResult = 0;
  EXPECT_EQ(plugin->Export("", nullptr), 3);
  EXPECT_EQ(plugin->Export(nullptr, nullptr), 3);
  EXPECT_EQ(plugin->exportWriter, nullptr);
  // No export was started, so polling answers 0, the writer never ran, and no message was shown.
  EXPECT_EQ(plugin->PollExport(0), 0u);
  EXPECT_FALSE(writer->started);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(PluginFlowTest, ExportRunsOnTheWorkerAndReportsCompletionOnce) {
  TempDir dir;
  const std::string target = (dir / "out.omf").string();
  plugin->ApplyOptionSwitches("-EmbedAudio -VideoEditResolution -OMFVersion1 -AudioWAV -BitDepthTo24bit");
  // This address is never called, because ControlledWriter reads no audio. It is only compared
  // with what the setter and hostAccess hand back.
  auto readAudio = reinterpret_cast<TovakReadAudioFn>(0x1234);
  EXPECT_EQ(plugin->SetReadAudioCallback(readAudio), readAudio);
  ASSERT_EQ(plugin->Export(target.c_str(), nullptr), 0);
  EXPECT_EQ(plugin->PollExport(0), 2u);
  {
    // Waiting under the writer's mutex until started is set means the fields read below were all
    // written by the worker before the check.
    std::unique_lock<std::mutex> lock(writer->mutex);
    writer->changed.wait(lock, [&] { return writer->started; });
  }
  EXPECT_EQ(writer->target, target);
  EXPECT_EQ(writer->embedMedia, 1u);
  EXPECT_EQ(writer->videoEditRate, 1u);
  EXPECT_EQ(writer->omfVersion2, 0u);
  EXPECT_EQ(writer->audioFormat, kAudioFileTypeWave);
  EXPECT_EQ(plugin->hostAccess.audioFormat, kAudioFileTypeWave);
  EXPECT_EQ(plugin->hostAccess.bitDepthOption, kBitDepthTo24);
  EXPECT_EQ(plugin->hostAccess.sampleRateCode, 1u);  // what the ADL reader set
  EXPECT_EQ(plugin->hostAccess.readAudioFn, readAudio);
  EXPECT_EQ(plugin->exportSources.hostAccess, &plugin->hostAccess);
  EXPECT_EQ(plugin->settingsBlock.videoEditRate, 1);

  // Completion is reported once: the file written by the writer stays, one Information message
  // appears, and a further poll answers 0 without adding a second message.
  EXPECT_EQ(FinishExport(0), 0u);
  EXPECT_TRUE(std::filesystem::exists(target));
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "OMF Export Complete!");
  EXPECT_EQ(messages[0].caption, "OMF Export...");
  EXPECT_EQ(messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(plugin->PollExport(0), 0u);
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(GetSampleRateCode(plugin->project), 6u);  // the worker reset the project
}

// How an export ends, and what the host and the user see of it.
struct ExportEnd {
  const char* name;
  const char* switches;
  // When set, the test polls with 1 until the export stops running, and ControlledWriter answers
  // kStatusCancelled once it sees abortRequested.
  bool abort;          // the host asks to stop while the worker runs
  int32_t result;      // otherwise, what the worker answers
  uint32_t lastPoll;   // PollExport's answer once the worker has ended
  bool fileRemains;
  const char* text;    // the one message shown, or none
  const char* caption;
  MessageIcon icon;
};

// Lets gtest print a case by its name in test names and failures, instead of dumping the struct's
// bytes.
void PrintTo(const ExportEnd& end, std::ostream* os) { *os << end.name; }

class ExportEndTest : public PluginFlowTest, public ::testing::WithParamInterface<ExportEnd> {};

TEST_P(ExportEndTest, AnswersShowsAndKeepsOrRemovesTheFile) {
  const ExportEnd& c = GetParam();
  TempDir dir;
  const std::string target = (dir / "out.omf").string();
  plugin->ApplyOptionSwitches(c.switches);
  ASSERT_EQ(plugin->Export(target.c_str(), nullptr), 0);
  uint32_t polled = 0;
  if (c.abort) {
    while ((polled = plugin->PollExport(1)) == TOVAK_POLL_RUNNING) {
    }
  } else {
    polled = FinishExport(c.result);
  }
  EXPECT_EQ(polled, c.lastPoll);
  EXPECT_EQ(std::filesystem::exists(target), c.fileRemains);
  const auto messages = ui->Messages();
  if (!c.text) {
    EXPECT_TRUE(messages.empty());
    return;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, c.text);
  EXPECT_EQ(messages[0].caption, c.caption);
  EXPECT_EQ(messages[0].icon, c.icon);
}

// A write that did not reach the disk: its reason is shown inside the fixed
// frame of the error message.
constexpr const char* kWriteFailedMessage =
    "Error writing OMF file: \n[Writing the OMF file failed (the disk may be full)]";

// A successful silent export keeps its file without a message. An abort or a write failure removes
// the file and shows its message even when -Silent is given.
INSTANTIATE_TEST_SUITE_P(
    SilentAbortedFailed, ExportEndTest,
    ::testing::Values(
        ExportEnd{"a silent export that succeeds shows nothing", "-Silent", false, 0, TOVAK_POLL_IDLE, true,
                  nullptr, nullptr, MessageIcon::Information},
        // Abort and error messages show even when silent.
        ExportEnd{"an aborted export warns and leaves no file", "-Silent", true, 0, TOVAK_POLL_FAILED, false,
                  "OMF Export Aborted", "OMF Export", MessageIcon::Warning},
        ExportEnd{"a failed export gives the reason and leaves no file", "", false, OM_ERR_WRITE_FAILED,
                  TOVAK_POLL_FAILED, false, kWriteFailedMessage, "OMF Export Error...", MessageIcon::Error},
        ExportEnd{"a failed silent export gives the reason too", "-Silent", false, OM_ERR_WRITE_FAILED,
                  TOVAK_POLL_FAILED, false, kWriteFailedMessage, "OMF Export Error...", MessageIcon::Error}));

TEST_F(PluginFlowTest, SecondExportWhileOneRunsIsRefused) {
  TempDir dir;
  ASSERT_EQ(plugin->Export(Utf8(dir / "a.omf").c_str(), nullptr), 0);
  // The second Export answers 3 while the first is still running, and the ADL is not read a second
  // time. FinishExport then lets the first export end normally.
  EXPECT_EQ(plugin->Export(Utf8(dir / "b.omf").c_str(), nullptr), 3);
  EXPECT_EQ(readAdlCalls, 1);
  EXPECT_EQ(FinishExport(0), 0u);
}

}  // namespace
}  // namespace tovak::test
