#include "plugin/omf_plugin.h"

#include "platform/progress_window.h"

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
  // A host that unloads us mid-export broke the calling rules; still, never
  // leave a joinable thread behind (std::thread would terminate the host).
  if (exportThread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(writerMutex);
      if (exportWriter) exportWriter->abortRequested = 1;
    }
    exportThread.join();
  }
  ClearSources(importSources);
  ClearSources(exportSources);
  ResetProject(project);
  UnregisterBusyBarClass();
}

uint32_t OmfPlugin::GetPluginKind() { return 7; }
const char* OmfPlugin::GetShortName() { return "OMF"; }
const char* OmfPlugin::GetShortName2() { return GetShortName(); }
const char* OmfPlugin::GetCompanyName() { return "Ferrowin Ltd"; }
bool OmfPlugin::QueryCapability1() { return true; }
bool OmfPlugin::QueryCapability2() { return true; }

bool OmfPlugin::SetAdlPath(const char* path) {
  adlPath = path ? path : "";
  return true;
}

int32_t OmfPlugin::SetHostValue11(int32_t value) { return hostValue11 = value; }
int32_t OmfPlugin::SetHostValue12(int32_t value) { return hostValue12 = value; }

TovakCurrentSourceFn OmfPlugin::SetCurrentSourceCallback(TovakCurrentSourceFn fn) { return currentSourceFn = fn; }
TovakReadAudioFn OmfPlugin::SetReadAudioCallback(TovakReadAudioFn fn) { return readAudioFn = fn; }
TovakSourceLengthFn OmfPlugin::SetSourceLengthCallback(TovakSourceLengthFn fn) { return sourceLengthFn = fn; }
TovakSourceFormatFn OmfPlugin::SetSourceFormatCallback(TovakSourceFormatFn fn) { return sourceFormatFn = fn; }

}  // namespace tovak
