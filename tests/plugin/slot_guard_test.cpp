// Nothing thrown inside the library reaches the host: each slot turns it
// into its failure answer and tells the user what stopped it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include "omf/objects/omf_write_status.h"
#include "plugin/slot_guard.h"
#include "plugin_test_support.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using Message = ScriptedUserInterface::Message;

// A scripted interface whose dialogs, or whose messages too, throw.
class BrokenUserInterface final : public ScriptedUserInterface {
 public:
  // When set, ShowMessage throws before handing the text on, so nothing is recorded and the slot
  // under test must still give its failure answer with no way to report it.
  bool messagesThrow = false;

  void ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                   MessageIcon icon) override {
    if (messagesThrow) throw std::runtime_error("message box broke");
    ScriptedUserInterface::ShowMessage(owner, text, caption, icon);
  }
  // Every file dialog throws a std::runtime_error, and its text "file dialog broke" is the reason
  // the import's message must quote.
  bool OpenFileDialog(WindowHandle, const OpenFileRequest&, std::string&) override {
    throw std::runtime_error("file dialog broke");
  }
  // The settings dialog throws std::bad_alloc, which the guard reports as "out of memory" rather
  // than as the exception's own text.
  bool RunSettingsDialog(WindowHandle, SettingsSelection&) override { throw std::bad_alloc(); }
};

// Runs the test with a BrokenUserInterface in place.
class BrokenInterfaceTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before ownership moves into SetUserInterface; the interface handed
  // back is kept so TearDown can put it back for later tests.
  void SetUp() override {
    auto broken = std::make_unique<BrokenUserInterface>();
    ui = broken.get();
    previous = SetUserInterface(std::move(broken));
  }
  void TearDown() override { SetUserInterface(std::move(previous)); }

  BrokenUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previous;
};

// Leaves a partly written file at the target and then throws on the worker, so the test can check
// that the plug-in removes what the writer left behind.
class ThrowingWriter final : public ExportWriter {
 public:
  int32_t Run(const std::string& targetPath) override {
    std::ofstream(targetPath) << "half written";
    throw std::runtime_error("writer broke");
  }
};

// Fails through both errorCode and its return value without throwing and without opening the
// target, so a file already there must be left as it was.
class FailingWriter final : public ExportWriter {
 public:
  int32_t Run(const std::string&) override {
    errorCode = OM_ERR_WRITE_FAILED;
    return errorCode;
  }
};

// Each case throws a different kind of thing. A std::exception gives its what() text, bad_alloc
// gives "out of memory", and anything else gives "an unknown error". Each reason goes into "<step>
// stopped on an internal error: <reason>." and is shown once with the caption and the Error icon,
// and the guard answers -1 instead of the body's 5.
TEST_F(BrokenInterfaceTest, GuardTurnsWhateverIsThrownIntoTheFailureAnswerWithItsReason) {
  struct Case {
    const char* name;
    void (*raise)();
    const char* text;
  };
  const Case cases[] = {
      {"std::exception", [] { throw std::runtime_error("disk on fire"); },
       "The test step stopped on an internal error: disk on fire."},
      {"bad_alloc", [] { throw std::bad_alloc(); }, "The test step stopped on an internal error: out of memory."},
      {"not an exception class", [] { throw 42; },
       "The test step stopped on an internal error: an unknown error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the records so each case counts only its own message.
    ui->ClearRecords();
    const int answer = GuardSlot("The test step", "Test Caption", -1, [&] {
      c.raise();
      return 5;
    });
    EXPECT_EQ(answer, -1);
    const auto messages = ui->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].caption, "Test Caption");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
  }
}

TEST_F(BrokenInterfaceTest, GuardPassesAnAnswerThroughAndSurvivesAMessageThatThrows) {
  // Without a throw, the body's answer passes through unchanged and no message is shown.
  EXPECT_EQ(GuardSlot("The test step", "Test Caption", -1, [] { return 5; }), 5);
  EXPECT_TRUE(ui->Messages().empty());

  // From here ShowMessage itself throws, so the guard must also swallow the failure of its own
  // report.
  ui->messagesThrow = true;
  bool ran = false;
  // This overload takes no failure answer, so the body returns nothing; the test only checks that
  // the call comes back.
  GuardSlot("The test step", "Test Caption", [&] {
    ran = true;
    throw std::runtime_error("first failure");
  });
  EXPECT_TRUE(ran);
  // The failure answer 0u is unsigned, matching the lambda's declared return type.
  EXPECT_EQ(GuardSlot("The test step", "Test Caption", 0u, []() -> unsigned { throw 1; }), 0u);
}

// The dialog throws bad_alloc. It counts as cancelled: the slot still returns the plug-in's own
// block, the block's bytes match their state before the call, and embedMedia keeps the value that
// -EmbedAudio gave it.
TEST_F(BrokenInterfaceTest, SettingsDialogThatThrowsCountsAsCancelledAndChangesNothing) {
  OmfPlugin plugin;
  plugin.ApplyOptionSwitches("-EmbedAudio");
  uint32_t status = 99;
  const TovakExportSettingsBlock* block = plugin.ShowExportSettings(nullptr, &status);
  EXPECT_EQ(block, &plugin.settingsBlock);
  EXPECT_EQ(status, uint32_t{TOVAK_SETTINGS_CANCELLED});
  // The raw bytes of the block as they stand before the dialog; comparing bytes shows that no
  // field was touched.
  const uint8_t initial[20] = {20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, initial, 20), 0);
  EXPECT_TRUE(plugin.embedMedia);
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The export settings dialog stopped on an internal error: out of memory.");
  EXPECT_EQ(messages[0].caption, "OMF Export");
}

// With messages throwing, Import must still return TOVAK_IMPORT_FAILED even though its error
// report cannot be shown.
TEST_F(BrokenInterfaceTest, ImportWhoseFileDialogThrowsFailsEvenWhenNoMessageCanBeShown) {
  OmfPlugin plugin;
  EXPECT_EQ(plugin.Import(nullptr, nullptr), uint32_t{TOVAK_IMPORT_FAILED});
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].text, "The import stopped on an internal error: file dialog broke.");
  EXPECT_EQ(ui->Messages()[0].caption, "OMF Import");

  ui->messagesThrow = true;
  EXPECT_EQ(plugin.Import("", nullptr), uint32_t{TOVAK_IMPORT_FAILED});
}

// The import step throws. Import fails, no ADL is written (writeAdlCalls stays 0), and exactly one
// error message quotes the exception.
TEST_F(PluginFlowTest, ImportWhoseReaderThrowsFailsAndSaysWhy) {
  plugin->steps.importOmf = [](Project&, SourceList&, const std::string&) -> int32_t {
    throw std::runtime_error("walk broke");
  };
  EXPECT_EQ(plugin->Import("/x.omf", nullptr), uint32_t{TOVAK_IMPORT_FAILED});
  EXPECT_EQ(writeAdlCalls, 0);
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The import stopped on an internal error: walk broke.");
  EXPECT_EQ(messages[0].caption, "OMF Import");
  EXPECT_EQ(messages[0].icon, MessageIcon::Error);
}

// readAdl throws before any writer is made. Export answers NO_TARGET, no exportWriter is kept,
// polling reports idle, and the writer never starts.
TEST_F(PluginFlowTest, ExportWhoseAdlReaderThrowsStartsNothing) {
  plugin->steps.readAdl = [](const std::string&, Project&, SourceList&) -> int32_t { throw std::bad_alloc(); };
  EXPECT_EQ(plugin->Export("/tmp/never.omf", nullptr), TOVAK_EXPORT_NO_TARGET);
  EXPECT_EQ(plugin->exportWriter, nullptr);
  EXPECT_EQ(plugin->PollExport(0), uint32_t{TOVAK_POLL_IDLE});
  EXPECT_FALSE(writer->started);
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The export stopped on an internal error: out of memory.");
  EXPECT_EQ(messages[0].caption, "OMF Export Error...");
}

// The throw happens on the worker thread. Polling spins until the state leaves RUNNING, then must
// see FAILED, find the half-written target removed, and find the guard's text wrapped in the
// export error message.
TEST_F(PluginFlowTest, WriterThatThrowsOnTheWorkerEndsTheExportAsFailedAndRemovesItsFile) {
  TempDir dir;
  const std::string target = (dir / "out.omf").string();
  plugin->steps.createWriter = [](Project&, SourceList&, WindowHandle) -> std::unique_ptr<ExportWriter> {
    return std::make_unique<ThrowingWriter>();
  };
  ASSERT_EQ(plugin->Export(target.c_str(), nullptr), TOVAK_EXPORT_STARTED);
  uint32_t polled;
  while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
  }
  EXPECT_EQ(polled, uint32_t{TOVAK_POLL_FAILED});
  EXPECT_FALSE(std::filesystem::exists(target));
  const auto messages = ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error writing OMF file: \n[The export stopped on an internal error: writer broke.]");
  EXPECT_EQ(messages[0].caption, "OMF Export Error...");
  // The failure is reported by one poll only; the poll after it is idle again.
  EXPECT_EQ(plugin->PollExport(0), uint32_t{TOVAK_POLL_IDLE});
}

// The target already holds the user's file. FailingWriter never writes to it, so after the failed
// export its contents must be unchanged.
TEST_F(PluginFlowTest, FailedExportKeepsTheFileTheUserHadAtTheTarget) {
  TempDir dir;
  const auto target = dir / "song.omf";
  WriteFileText(target, "the user's own file");
  plugin->steps.createWriter = [](Project&, SourceList&, WindowHandle) -> std::unique_ptr<ExportWriter> {
    return std::make_unique<FailingWriter>();
  };
  ASSERT_EQ(plugin->Export(Utf8(target).c_str(), nullptr), TOVAK_EXPORT_STARTED);
  uint32_t polled;
  while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
  }
  EXPECT_EQ(polled, uint32_t{TOVAK_POLL_FAILED});
  const auto bytes = ReadFileBytes(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the user's own file");
}

// An embedded Source whose path is a folder: the OMF layer refuses to open
// it; the host only sees a failed read.
TEST_F(PluginFlowTest, AudioSlotsAnswerFailureForMediaThatIsNoFile) {
  // The Source's path is the temporary folder itself, not a file.
  TempDir dir;
  auto source = std::make_unique<Source>();
  source->index = 0;
  source->embedded = 1;
  source->path = dir.path().string();
  plugin->importSources.sources.push_back(std::move(source));

  char buffer[64];
  uint32_t status = 99;
  // The read returns 0 samples with status TOVAK_READ_FAILED. GetSourceFormat returns false and
  // leaves channels at its starting 99.
  EXPECT_EQ(plugin->ReadSourceAudio(buffer, sizeof buffer, 0, 0, 0, 0, 16, 0, &status), 0u);
  EXPECT_EQ(status, uint32_t{TOVAK_READ_FAILED});
  uint32_t channels = 99;
  EXPECT_FALSE(plugin->GetSourceFormat(0, &channels, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(channels, 99u);
}

}  // namespace
}  // namespace tovak::test
