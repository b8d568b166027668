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
#include <thread>

#include "model/project.h"
#include "platform/user_interface.h"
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

  uint32_t GetPluginKind() override;
  const char* GetShortName() override;
  const char* GetVersionString() override;
  const char* GetCompanyName() override;
  bool QueryCapability1() override;
  bool QueryCapability2() override;
  TovakExportSettingsBlock* ShowExportSettings(void* owner, uint32_t* status) override;
  bool SetAdlPath(const char* path) override;
  uint32_t Import(const char* omfPath, void* owner) override;
  int32_t Export(const char* omfPath, void* owner) override;
  uint32_t PollExport(uint32_t abort) override;
  int32_t SetHostValue11(int32_t value) override;
  int32_t SetHostValue12(int32_t value) override;
  TovakCurrentSourceFn SetCurrentSourceCallback(TovakCurrentSourceFn fn) override;
  TovakReadAudioFn SetReadAudioCallback(TovakReadAudioFn fn) override;
  TovakSourceLengthFn SetSourceLengthCallback(TovakSourceLengthFn fn) override;
  TovakSourceFormatFn SetSourceFormatCallback(TovakSourceFormatFn fn) override;
  uint64_t ReadSourceAudio(void* buffer, uint32_t bufferSize, uint32_t sourceIndex, uint32_t unused1,
                           uint32_t startSample, uint32_t unused2, uint32_t maxSamples, uint32_t unused3,
                           uint32_t* status) override;
  bool GetSourceFormat(uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits, double* sampleRate,
                       uint32_t* zero32, uint64_t* sampleCount, uint64_t* zero64) override;
  void ApplyOptionSwitches(const char* switches) override;
  const char* GetShortName2() override;

  // Fields, in the order the object keeps them.
  TovakExportSettingsBlock settingsBlock{};
  bool embedMedia = false;
  uint32_t editRateVideo = 0;
  uint32_t omfVersion2 = 1;
  bool silent = false;
  SourceList importSources;
  SourceList exportSources;
  std::thread exportThread;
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

 private:
  void RunExportWorker();
  void ApplySwitch(const std::string& name);

  // Guards exportWriter between PollExport's abort request and the worker
  // releasing the writer at its end.
  std::mutex writerMutex;
  // Set by the worker as its last act; PollExport joins once it is true.
  std::atomic<bool> workerEnded{false};
  uint32_t workerExitCode = 0;
};

}  // namespace tovak
