#include "plugin_test_support.h"

#include <fstream>
#include <thread>

namespace tovak::test {

int32_t ControlledWriter::Run(const std::string& targetPath) {
  std::unique_lock<std::mutex> lock(control_->mutex);
  control_->started = true;
  control_->target = targetPath;
  control_->embedMedia = embedMedia;
  control_->videoEditRate = videoEditRate;
  control_->omfVersion2 = omfVersion2;
  control_->audioFormat = audioFormat;
  // The target file is created before the notify, so a test that sees started also finds the file
  // that a failure must remove.
  std::ofstream(targetPath) << "partial";
  control_->changed.notify_all();
  while (!control_->released) {
    if (abortRequested.load()) {
      errorCode = kStatusCancelled;
      return errorCode;
    }
    // The wait is cut into 5 ms slices because abortRequested is not signalled through this
    // condition variable and must still be checked regularly.
    control_->changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  errorCode = control_->result;
  return control_->result;
}

void PluginFlowTest::SetUp() {
  auto scripted = std::make_unique<ScriptedUserInterface>();
  ui = scripted.get();
  previousUi = SetUserInterface(std::move(scripted));
  plugin = std::make_unique<OmfPlugin>();
  writer = std::make_shared<ControlledWriter::Control>();
  plugin->steps.readAdl = [this](const std::string&, Project& project, SourceList&) {
    ++readAdlCalls;
    SetSampleRateCode(project, 1);
    return readAdlResult;
  };
  plugin->steps.writeAdl = [this](const std::string&, Project&, SourceList&) {
    ++writeAdlCalls;
    return 0;
  };
  plugin->steps.createWriter = [this](Project&, SourceList&, WindowHandle) -> std::unique_ptr<ExportWriter> {
    return std::make_unique<ControlledWriter>(writer);
  };
}

// The writer is released and polled to an end before the plug-in is destroyed, so no worker is
// left running when the plug-in goes. The previous interface is restored last.
void PluginFlowTest::TearDown() {
  {
    std::lock_guard<std::mutex> lock(writer->mutex);
    writer->released = true;
  }
  writer->changed.notify_all();
  while (plugin->PollExport(0) == TOVAK_POLL_RUNNING) {
  }
  plugin.reset();
  SetUserInterface(std::move(previousUi));
}

uint32_t PluginFlowTest::FinishExport(int32_t result) {
  {
    std::lock_guard<std::mutex> lock(writer->mutex);
    writer->result = result;
    writer->released = true;
  }
  writer->changed.notify_all();
  uint32_t polled;
  while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
  }
  return polled;
}

}  // namespace tovak::test
