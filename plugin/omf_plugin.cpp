#include "plugin/omf_plugin.h"

#include "platform/progress_window.h"
#include "plugin/slot_guard.h"

namespace tovak {

OmfPlugin::OmfPlugin() : steps(DefaultConversionSteps()) {
  settingsBlock.size = 20;
  settingsBlock.external = 1;
  settingsBlock.aiff = 0;
  settingsBlock.bitDepth = 2;
  settingsBlock.videoEditRate = 0;
  RegisterBusyBarClass();
  InitProject(project);
}

OmfPlugin::~OmfPlugin() {
  // A host that unloads us mid-export broke the calling rules; still, stop
  // the worker and wait until it is done with this object. This may run
  // while the module is being unloaded, where the thread cannot be joined.
  if (exportThread.Running()) {
    {
      std::lock_guard<std::mutex> lock(writerMutex);
      if (exportWriter) exportWriter->abortRequested = kAbortForUnload;
    }
    exportThread.LetGoWhileUnloading();
  }
  ClearSources(importSources);
  ClearSources(exportSources);
  ResetProject(project);
  UnregisterBusyBarClass();
}

// The identity slots and the setters of plain values below do nothing that
// can throw; the slots that do real work are guarded where they are defined.
uint32_t OmfPlugin::GetPluginKind() noexcept { return TOVAK_PLUGIN_KIND; }
const char* OmfPlugin::GetShortName() noexcept { return "OMF"; }
const char* OmfPlugin::GetShortName2() noexcept { return GetShortName(); }
const char* OmfPlugin::GetCompanyName() noexcept { return "Ferrowin Ltd"; }
bool OmfPlugin::QueryCapability1() noexcept { return true; }
bool OmfPlugin::QueryCapability2() noexcept { return true; }

bool OmfPlugin::SetAdlPath(const char* path) noexcept {
  return GuardSlot("Setting the ADL path", "OMF Import", false, [&] {
    adlPath = path ? path : "";
    return true;
  });
}

int32_t OmfPlugin::SetHostValue11(int32_t value) noexcept { return hostValue11 = value; }
int32_t OmfPlugin::SetHostValue12(int32_t value) noexcept { return hostValue12 = value; }

TovakCurrentSourceFn OmfPlugin::SetCurrentSourceCallback(TovakCurrentSourceFn fn) noexcept {
  return currentSourceFn = fn;
}
TovakReadAudioFn OmfPlugin::SetReadAudioCallback(TovakReadAudioFn fn) noexcept { return readAudioFn = fn; }
TovakSourceLengthFn OmfPlugin::SetSourceLengthCallback(TovakSourceLengthFn fn) noexcept {
  return sourceLengthFn = fn;
}
TovakSourceFormatFn OmfPlugin::SetSourceFormatCallback(TovakSourceFormatFn fn) noexcept {
  return sourceFormatFn = fn;
}

}  // namespace tovak
