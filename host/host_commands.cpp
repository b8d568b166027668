#include "host/host_commands.h"

#include "host/host_audio_server.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace tovak::host {

namespace {

// The window handle the stand-in passes as the owner of dialogs.
int ownerToken = 0;
void* Owner() { return &ownerToken; }

std::atomic<bool> interrupted{false};
extern "C" void OnInterrupt(int) { interrupted = true; }

void PrintSettingsBlock(const TovakExportSettingsBlock& block) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  std::printf("settings block:");
  for (size_t i = 0; i < sizeof block; ++i) std::printf(" %02x", bytes[i]);
  std::printf("\n  size %u, %s media, %s, bit depth %s, %s edit resolution\n", block.size,
              block.external ? "external" : "embedded", block.aiff ? "AIFF" : "WAVE",
              block.bitDepth == 0 ? "16-bit" : block.bitDepth == 1 ? "24-bit" : "kept",
              block.videoEditRate ? "video-frame" : "audio-sample");
}

}  // namespace

int RunInfo(TovakPluginInterface& plugin) {
  std::printf("plug-in kind:   %u\n", plugin.GetPluginKind());
  std::printf("short name:     %s (slot 20: %s)\n", plugin.GetShortName(), plugin.GetShortName2());
  std::printf("version:        %s\n", plugin.GetVersionString());
  std::printf("company:        %s\n", plugin.GetCompanyName());
  std::printf("capabilities:   %s, %s\n", plugin.QueryCapability1() ? "yes" : "no",
              plugin.QueryCapability2() ? "yes" : "no");
  return 0;
}

int RunSettings(TovakPluginInterface& plugin) {
  uint32_t status = 0;
  const TovakExportSettingsBlock* block = plugin.ShowExportSettings(Owner(), &status);
  std::printf("settings dialog: %s (status %u)\n", status == 0 ? "confirmed" : "cancelled", status);
  if (!block) {
    std::fprintf(stderr, "tovakomf: the plug-in returned no settings block\n");
    return 1;
  }
  PrintSettingsBlock(*block);
  return 0;
}

int RunSwitches(TovakPluginInterface& plugin, const std::string& switches) {
  plugin.ApplyOptionSwitches(switches.c_str());
  std::printf("option switches applied: %s\n", switches.c_str());
  return 0;
}

int RunImport(TovakPluginInterface& plugin, const std::string& omfPath, const std::string& adlPath) {
  plugin.SetAdlPath(adlPath.c_str());
  const uint32_t result = plugin.Import(omfPath.empty() ? nullptr : omfPath.c_str(), Owner());
  if (result != TOVAK_IMPORT_DONE) {
    std::fprintf(stderr, "tovakomf: import failed (result %u); nothing was written\n", result);
    return 1;
  }
  std::printf("imported %s -> %s\n", omfPath.c_str(), adlPath.c_str());
  return 0;
}

int RunExport(TovakPluginInterface& plugin, const std::string& adlPath, const std::string& omfPath,
              const ExportOptions& options) {
  if (!options.switches.empty()) plugin.ApplyOptionSwitches(options.switches.c_str());
  // The host serves the audio of the ADL's sources, as a workstation would.
  HostAudioServer audio;
  audio.Load(adlPath, nullptr);
  audio.Install(plugin);
  plugin.SetAdlPath(adlPath.c_str());
  const int32_t started = plugin.Export(omfPath.c_str(), Owner());
  if (started == TOVAK_EXPORT_ADL_UNREADABLE) {
    std::fprintf(stderr, "tovakomf: export failed: the ADL file %s could not be read\n", adlPath.c_str());
    return 1;
  }
  if (started != TOVAK_EXPORT_STARTED) {
    std::fprintf(stderr, "tovakomf: export did not start (result %d)\n", started);
    return 1;
  }
  // Ctrl-C asks the running export to stop, as a host's Stop button would.
  auto previous = std::signal(SIGINT, OnInterrupt);
  uint32_t polled;
  while ((polled = plugin.PollExport(interrupted ? 1 : 0)) == TOVAK_POLL_RUNNING) {
  }
  std::signal(SIGINT, previous);
  if (polled != TOVAK_POLL_IDLE) {
    std::fprintf(stderr, "tovakomf: export failed; no OMF file was left behind\n");
    return 1;
  }
  std::printf("exported %s -> %s\n", adlPath.c_str(), omfPath.c_str());
  return 0;
}

}  // namespace tovak::host
