// Folder plugin/: the exported object, its flows and the host header. Top of
// the library: includes any folder below it.
//
// The object the host drives: 21 operations in slot order, the settings of
// an export, the import and export flows and the export worker.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/project.h"
#include "platform/user_interface.h"
#include "platform/worker_thread.h"
#include "plugin/conversion_steps.h"
#include "plugin/export_writer.h"
#include "model/host_access.h"
#include "model/source_list.h"
#include "plugin/tovakomf_host.h"

namespace tovak {

class OmfPlugin final : public TovakPluginInterface {
 public:
  OmfPlugin();
  // Not virtual: the host's table has no destructor slot.
  ~OmfPlugin();
  OmfPlugin(const OmfPlugin&) = delete;
  OmfPlugin& operator=(const OmfPlugin&) = delete;

  uint32_t GetPluginKind() noexcept override;
  const char* GetShortName() noexcept override;
  const char* GetVersionString() noexcept override;
  const char* GetCompanyName() noexcept override;
  bool QueryCapability1() noexcept override;
  bool QueryCapability2() noexcept override;
  TovakExportSettingsBlock* ShowExportSettings(void* owner, uint32_t* status) noexcept override;
  bool SetAdlPath(const char* path) noexcept override;
  uint32_t Import(const char* omfPath, void* owner) noexcept override;
  int32_t Export(const char* omfPath, void* owner) noexcept override;
  uint32_t PollExport(uint32_t abort) noexcept override;
  int32_t SetHostValue11(int32_t value) noexcept override;
  int32_t SetHostValue12(int32_t value) noexcept override;
  TovakCurrentSourceFn SetCurrentSourceCallback(TovakCurrentSourceFn fn) noexcept override;
  TovakReadAudioFn SetReadAudioCallback(TovakReadAudioFn fn) noexcept override;
  TovakSourceLengthFn SetSourceLengthCallback(TovakSourceLengthFn fn) noexcept override;
  TovakSourceFormatFn SetSourceFormatCallback(TovakSourceFormatFn fn) noexcept override;
  uint64_t ReadSourceAudio(void* buffer, uint32_t bufferSize, uint32_t sourceIndex, uint32_t unused1,
                           uint32_t startSample, uint32_t unused2, uint32_t maxSamples, uint32_t unused3,
                           uint32_t* status) noexcept override;
  bool GetSourceFormat(uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits, double* sampleRate,
                       uint32_t* zero32, uint64_t* sampleCount, uint64_t* zero64) noexcept override;
  void ApplyOptionSwitches(const char* switches) noexcept override;
  const char* GetShortName2() noexcept override;

  // Fields, in the order the object keeps them.
  TovakExportSettingsBlock settingsBlock{};
  bool embedMedia = false;
  uint32_t editRateVideo = 0;
  uint32_t omfVersion2 = 1;
  bool silent = false;
  SourceList importSources;
  SourceList exportSources;
  WorkerThread exportThread;
  std::unique_ptr<ExportWriter> exportWriter;
  Project project;
  int32_t exportResult = 0;
  std::string exportDetail;  // the failed export's own words beside its status
  WindowHandle ownerWindow = nullptr;
  uint32_t audioFormat = kAudioFileTypeAiff;
  uint32_t bitDepthOption = kBitDepthKeep;
  std::string targetPath;
  HostAccessTable hostAccess;
  TovakReadAudioFn readAudioFn = nullptr;
  int32_t hostValue12 = 0;
  int32_t hostValue11 = 0;
  TovakSourceLengthFn sourceLengthFn = nullptr;
  TovakSourceFormatFn sourceFormatFn = nullptr;
  TovakCurrentSourceFn currentSourceFn = nullptr;
  std::string adlPath;

  // The converters the flows call; tests put stand-ins here.
  ConversionSteps steps;

  // Applies the option switches in `text` as slot 19 does and returns the
  // ones it did not know, in the order of the text.
  std::vector<std::string> ApplyOptionSwitchText(const std::string& text);

 private:
  int32_t StartExport(const char* omfPath, void* owner);
  void RunExportWorker() noexcept;
  void CollectExport();
  // One switch without trailing blanks; false when it is not known.
  bool ApplySwitch(const std::string& switchText);

  // Guards exportWriter between PollExport's abort request and the worker
  // releasing the writer at its end.
  std::mutex writerMutex;
  // Set by the worker as its last act; PollExport joins once it is true.
  std::atomic<bool> workerEnded{false};
  uint32_t workerExitCode = 0;
  // What stopped the worker when the writer threw instead of answering.
  std::string workerFailure;
  // Whether a file was at the target when the export started: a failed
  // export removes only a file it made, never one the user had.
  bool targetExisted = false;
};

}  // namespace tovak
