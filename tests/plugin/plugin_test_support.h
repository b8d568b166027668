// A plug-in object wired to stand-in converters and a scripted user
// interface, for tests of the flows.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/scripted_user_interface.h"
#include "plugin/omf_plugin.h"

namespace tovak::test {

// A writer the test controls: it runs until released or aborted, and
// creates the target file so that its removal after a failure shows.
class ControlledWriter final : public ExportWriter {
 public:
  struct Control {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int32_t result = 0;  // what Run answers once released
    bool started = false;
    std::string target;
    uint32_t embedMedia = 0, videoEditRate = 0, omfVersion2 = 0, audioFormat = 0;
  };
  explicit ControlledWriter(std::shared_ptr<Control> control) : control_(std::move(control)) {}

  int32_t Run(const std::string& targetPath) override;

 private:
  std::shared_ptr<Control> control_;
};

class PluginFlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lets the writer finish with `result` and polls until the export is
  // collected; returns PollExport's final answer.
  uint32_t FinishExport(int32_t result);

  ScriptedUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previousUi;
  std::unique_ptr<OmfPlugin> plugin;
  std::shared_ptr<ControlledWriter::Control> writer;
  int readAdlCalls = 0;
  int writeAdlCalls = 0;
  int32_t readAdlResult = 0;
};

}  // namespace tovak::test
