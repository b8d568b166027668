// Export (slot 9), its worker thread, and PollExport (slot 10).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "plugin/omf_plugin.h"
#include "platform/replace_file.h"
#include "platform/report_message.h"

namespace tovak {

int32_t OmfPlugin::Export(const char* omfPathText, void* owner) {
  if (exportThread.joinable()) {
    // The worker still owns the project and the source list; starting over
    // now would pull them from under it.
    ReportMessage(owner, "An OMF export is still running; wait until it has finished.", "OMF Export",
                  MessageIcon::Warning);
    return TOVAK_EXPORT_NO_TARGET;
  }
  ownerWindow = owner;
  InitProject(project);
  SetSampleRateCode(project, 2);  // 48 kHz until the ADL says otherwise
  ClearSources(exportSources);
  exportWriter = steps.createWriter(project, exportSources, owner);

  if (!exportWriter || steps.readAdl(adlPath, project, exportSources) != 0) {
    exportWriter.reset();
    return TOVAK_EXPORT_ADL_UNREADABLE;
  }

  targetPath = omfPathText ? omfPathText : "";
  if (targetPath.empty()) {
    exportWriter.reset();
    ClearSources(exportSources);
    return TOVAK_EXPORT_NO_TARGET;
  }
  // The export replaces what is at the target only with a finished file;
  // a folder, or the ADL file being read, is never a target.
  const char* refusal = IsFolder(targetPath)           ? "a folder has that name"
                        : SameFile(targetPath, adlPath) ? "it is the ADL file being exported"
                                                        : nullptr;
  if (refusal) {
    exportWriter.reset();
    ClearSources(exportSources);
    ReportMessage(owner, "The OMF file cannot be written at " + targetPath + ": " + refusal + ".", "OMF Export",
                  MessageIcon::Error);
    return TOVAK_EXPORT_NO_TARGET;
  }

  hostAccess = HostAccessTable{};
  hostAccess.audioFormat = audioFormat;
  hostAccess.bitDepthOption = bitDepthOption;
  hostAccess.sampleRateCode = GetSampleRateCode(project);
  hostAccess.currentSourceFn = currentSourceFn;
  hostAccess.sourceLengthFn = sourceLengthFn;
  hostAccess.sourceFormatFn = sourceFormatFn;
  hostAccess.readAudioFn = readAudioFn;
  exportSources.hostAccess = &hostAccess;
  settingsBlock.videoEditRate = editRateVideo == 1 ? 1 : 0;

  exportWriter->audioFormat = audioFormat;
  exportWriter->embedMedia = embedMedia ? 1 : 0;
  exportWriter->videoEditRate = editRateVideo == 1 ? 1 : 0;
  exportWriter->omfVersion2 = omfVersion2;
  exportWriter->useNetworkLocators = 1;

  workerEnded = false;
  workerExitCode = 0;
  try {
    exportThread = std::thread([this] { RunExportWorker(); });
  } catch (const std::system_error&) {
    exportWriter.reset();
    ClearSources(exportSources);
    ReportMessage(owner, "The export could not start: no thread is available.", "OMF Export Error...",
                  MessageIcon::Error);
    return TOVAK_EXPORT_NO_TARGET;
  }
  return TOVAK_EXPORT_STARTED;
}

void OmfPlugin::RunExportWorker() {
  // A file the user had at the target is never removed; only what this run
  // left there of its own is.
  std::error_code ec;
  const bool targetExisted = std::filesystem::exists(std::filesystem::symlink_status(targetPath, ec));
  const int32_t result = exportWriter->Run(targetPath);
  if (result != 0 && !targetExisted) std::filesystem::remove(targetPath, ec);
  exportResult = exportWriter->errorCode;
  exportDetail = exportWriter->errorDetail;
  // A writer that failed without saying why must not be reported as done.
  if (result != 0 && exportResult == 0) exportResult = result;
  {
    std::lock_guard<std::mutex> lock(writerMutex);
    exportWriter.reset();
  }
  ClearSources(exportSources);
  ResetProject(project);
  workerExitCode = result != 0 ? 1 : 0;
  workerEnded.store(true, std::memory_order_release);
}

uint32_t OmfPlugin::PollExport(uint32_t abort) {
  if (!exportThread.joinable()) return TOVAK_POLL_IDLE;
  if (!workerEnded.load(std::memory_order_acquire)) {
    if (abort != 0) {
      std::lock_guard<std::mutex> lock(writerMutex);
      if (exportWriter) exportWriter->abortRequested = 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return TOVAK_POLL_RUNNING;
  }
  exportThread.join();
  if (exportResult == kStatusCancelled) {
    ReportMessage(ownerWindow, "OMF Export Aborted", "OMF Export", MessageIcon::Warning);
  } else if (exportResult != 0) {
    ReportMessage(ownerWindow,
                  "Error writing OMF file: \n[" + OmfStatusText(exportResult) + "]" +
                      (exportDetail.empty() ? "" : "\n" + exportDetail),
                  "OMF Export Error...", MessageIcon::Error);
  } else if (!silent) {
    ReportMessage(ownerWindow, "OMF Export Complete!", "OMF Export...", MessageIcon::Information);
  }
  return workerExitCode != 0 ? TOVAK_POLL_FAILED : TOVAK_POLL_IDLE;
}

}  // namespace tovak
