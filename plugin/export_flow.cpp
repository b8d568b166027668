// Export (slot 9), its worker thread, and PollExport (slot 10).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "plugin/omf_plugin.h"
#include "platform/files.h"
#include "platform/open_file.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "platform/report_message.h"
#include "plugin/slot_guard.h"

namespace tovak {

int32_t OmfPlugin::Export(const char* omfPathText, void* owner) noexcept {
  return GuardSlot("The export", "OMF Export Error...", int32_t{TOVAK_EXPORT_NO_TARGET}, [&] {
    try {
      return StartExport(omfPathText, owner);
    } catch (...) {
      // Nothing started: release what this export had prepared.
      if (!exportThread.Running()) {
        exportWriter.reset();
        ClearSources(exportSources);
      }
      throw;
    }
  });
}

int32_t OmfPlugin::StartExport(const char* omfPathText, void* owner) {
  if (exportThread.Running()) {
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
  // a folder, a device, or the ADL file being read, is never a target.
  const char* refusal = IsFolder(targetPath)                         ? "a folder has that name"
                        : KindOfPath(targetPath) == PathKind::Other ? "something that is no file has that name"
                        : SameFile(targetPath, adlPath)               ? "it is the ADL file being exported"
                                                                      : nullptr;
  if (refusal) {
    exportWriter.reset();
    ClearSources(exportSources);
    ReportMessage(owner, "The OMF file cannot be written at " + targetPath + ": " + refusal + ".", "OMF Export",
                  MessageIcon::Error);
    return TOVAK_EXPORT_NO_TARGET;
  }
  std::error_code ec;
  targetExisted =
      std::filesystem::symlink_status(FileSystemPath(targetPath), ec).type() != std::filesystem::file_type::not_found;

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
  workerFailure.clear();
  exportDetail.clear();
  if (!exportThread.Start([this] { RunExportWorker(); })) {
    exportWriter.reset();
    ClearSources(exportSources);
    ReportMessage(owner, "The export could not start: no thread is available.", "OMF Export Error...",
                  MessageIcon::Error);
    return TOVAK_EXPORT_NO_TARGET;
  }
  return TOVAK_EXPORT_STARTED;
}

void OmfPlugin::RunExportWorker() noexcept {
  // Nothing may leave this thread: an exception would end the host's
  // process, and PollExport waits for workerEnded whatever happens.
  int32_t result = 0;
  try {
    result = exportWriter->Run(targetPath);
    exportResult = exportWriter->errorCode;
    exportDetail = exportWriter->errorDetail;
    // A writer that failed without saying why must not be reported as done.
    if (result != 0 && exportResult == 0) exportResult = result;
  } catch (...) {
    result = kStatusInternalError;
    exportResult = kStatusInternalError;
    try {
      workerFailure = SlotFailureText("The export", std::current_exception());
    } catch (...) {
      // No memory for the text: PollExport shows the status's own.
    }
  }
  if (result != 0 && !targetExisted) {
    // A failed export leaves no file of its own behind; a file the user had
    // at the target was never ours to remove.
    RemoveFile(targetPath);
  }
  {
    std::lock_guard<std::mutex> lock(writerMutex);
    exportWriter.reset();
  }
  ClearSources(exportSources);
  ResetProject(project);
  workerExitCode = result != 0 ? 1 : 0;
  workerEnded.store(true, std::memory_order_release);
}

uint32_t OmfPlugin::PollExport(uint32_t abort) noexcept {
  if (!exportThread.Running()) return TOVAK_POLL_IDLE;
  if (!workerEnded.load(std::memory_order_acquire)) {
    if (abort != 0) {
      std::lock_guard<std::mutex> lock(writerMutex);
      if (exportWriter) exportWriter->abortRequested = kAbortByHost;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return TOVAK_POLL_RUNNING;
  }
  // The worker has ended, so this join does not wait.
  exportThread.Join();
  GuardSlot("Reporting the export's outcome", "OMF Export Error...", [&] { CollectExport(); });
  return workerExitCode != 0 ? TOVAK_POLL_FAILED : TOVAK_POLL_IDLE;
}

void OmfPlugin::CollectExport() {
  if (exportResult == kStatusCancelled) {
    ReportMessage(ownerWindow, "OMF Export Aborted", "OMF Export", MessageIcon::Warning);
  } else if (exportResult != 0) {
    const std::string reason = workerFailure.empty() ? OmfStatusText(exportResult) : workerFailure;
    ReportMessage(ownerWindow,
                  "Error writing OMF file: \n[" + reason + "]" + (exportDetail.empty() ? "" : "\n" + exportDetail),
                  "OMF Export Error...", MessageIcon::Error);
  } else if (!silent) {
    ReportMessage(ownerWindow, "OMF Export Complete!", "OMF Export...", MessageIcon::Information);
  }
}

}  // namespace tovak
