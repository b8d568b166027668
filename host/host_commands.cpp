/*
 * Implements the commands that drive the plug-in through its interface, each returning an exit
 * status. Info, settings, switches and import make one or two calls and print the result. Export
 * loads a HostAudioServer for the ADL, installs its callbacks, starts the export and polls it to
 * the end, with Ctrl-C requesting a stop. It then reports the audio files that could not be read.
 */
#include "host/host_commands.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "host/host_audio_server.h"
#include "host/input_file.h"
#include "host/switch_preview.h"

namespace tovak::host {

namespace {

// The window handle the stand-in passes as the owner of dialogs.
int ownerToken = 0;
// The address of a file-wide int, passed wherever the plug-in expects the owner window of a
// dialog.
void* Owner() { return &ownerToken; }

std::atomic<bool> interrupted{false};
// The handler only stores to an atomic flag, which WaitForExport reads between polls.
extern "C" void OnInterrupt(int) { interrupted = true; }

void PrintSettingsBlock(const TovakExportSettingsBlock& block) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  std::printf("settings block:");
  // Dumps every byte of the block in hex before the decoded fields. A bitDepth of 0 shows 16-bit,
  // 1 shows 24-bit, and anything else shows kept.
  for (size_t i = 0; i < sizeof block; ++i) std::printf(" %02x", bytes[i]);
  std::printf("\n  size %u, %s media, %s, bit depth %s, %s edit resolution\n", block.size,
              block.external ? "external" : "embedded", block.aiff ? "AIFF" : "WAVE",
              block.bitDepth == 0 ? "16-bit" : block.bitDepth == 1 ? "24-bit" : "kept",
              block.videoEditRate ? "video-frame" : "audio-sample");
}

// Polls the running export until it ends; Ctrl-C asks it to stop, as a
// host's Stop button would. True when it finished without error.
bool WaitForExport(TovakPluginInterface& plugin) {
  auto previous = std::signal(SIGINT, OnInterrupt);
  uint32_t polled;
  // Polls with no pause. Once interrupted is set, each poll passes 1 to ask the export to stop.
  // The previous SIGINT handler is restored whatever the outcome.
  while ((polled = plugin.PollExport(interrupted ? 1 : 0)) == TOVAK_POLL_RUNNING) {
  }
  std::signal(SIGINT, previous);
  return polled == TOVAK_POLL_IDLE;
}

}  // namespace

int Fail(const std::string& text) {
  std::fprintf(stderr, "tovakomf: %s\n", text.c_str());
  return 1;
}

int RunInfo(const CommandContext& context) {
  TovakPluginInterface& plugin = *context.plugin;
  std::printf("plug-in kind:   %u\n", plugin.GetPluginKind());
  std::printf("short name:     %s (slot 20: %s)\n", plugin.GetShortName(), plugin.GetShortName2());
  std::printf("version:        %s\n", plugin.GetVersionString());
  std::printf("company:        %s\n", plugin.GetCompanyName());
  std::printf("capabilities:   %s, %s\n", plugin.QueryCapability1() ? "yes" : "no",
              plugin.QueryCapability2() ? "yes" : "no");
  std::printf("library:        %s\n", context.libraryPath.c_str());
  return 0;
}

int RunSettings(const CommandContext& context) {
  // Starts as cancelled, so a plug-in that leaves status unwritten counts as a cancel.
  uint32_t status = TOVAK_SETTINGS_CANCELLED;
  const TovakExportSettingsBlock* block = context.plugin->ShowExportSettings(Owner(), &status);
  if (status != TOVAK_SETTINGS_CONFIRMED) return Fail("the settings dialog was cancelled; nothing was changed");
  if (!block) return Fail("the plug-in returned no settings block");
  PrintSettingsBlock(*block);
  return 0;
}

int RunSwitches(const CommandContext& context) {
  const std::string& text = context.line.arguments[0];
  // The plug-in applies the text itself; PreviewOptionSwitches parses it separately to warn about
  // unknown switches and print what was understood.
  context.plugin->ApplyOptionSwitches(text.c_str());
  const SwitchPreview preview = PreviewOptionSwitches(text);
  WarnUnknownSwitches(preview);
  PrintSwitchPreview(preview, stdout);
  return 0;
}

int RunImport(const CommandContext& context) {
  const std::string& omfPath = context.line.arguments[0];
  const std::string& adlPath = context.line.arguments[1];
  // "-" passes no path, so the plug-in shows its own file dialog, and the input check is skipped.
  const bool pick = omfPath == "-";
  if (!pick)
    if (std::string problem = InputFileProblem(omfPath); !problem.empty()) return Fail(problem);
  context.plugin->SetAdlPath(adlPath.c_str());
  if (context.plugin->Import(pick ? nullptr : omfPath.c_str(), Owner()) != TOVAK_IMPORT_DONE)
    return Fail(pick ? "no OMF file was imported (the file dialog was cancelled, or the import failed); "
                       "no ADL file was written"
                     : "import failed; no ADL file was written");
  std::printf("imported %s -> %s\n", omfPath.c_str(), adlPath.c_str());
  return 0;
}

int RunExport(const CommandContext& context) {
  TovakPluginInterface& plugin = *context.plugin;
  const std::string& adlPath = context.line.arguments[0];
  const std::string& omfPath = context.line.arguments[1];
  if (std::string problem = InputFileProblem(adlPath); !problem.empty()) return Fail(problem);
  if (!context.line.switches.empty()) {
    WarnUnknownSwitches(PreviewOptionSwitches(context.line.switches));
    plugin.ApplyOptionSwitches(context.line.switches.c_str());
  }
  // The host serves the audio of the ADL's sources, as a workstation would.
  HostAudioServer audio;
  // The load result is ignored. An unreadable ADL leaves no sources, and Export then reports the
  // ADL itself.
  audio.Load(adlPath, nullptr);
  // audio must outlive the export: the callbacks reach it through a global until it is destroyed
  // on return.
  audio.Install(plugin);
  plugin.SetAdlPath(adlPath.c_str());
  switch (plugin.Export(omfPath.c_str(), Owner())) {
    case TOVAK_EXPORT_STARTED:
      break;
    case TOVAK_EXPORT_ADL_UNREADABLE:
      // The plug-in has said what is wrong with the ADL file.
      return Fail("export failed; no OMF file was written");
    default:
      return Fail("the export did not start; no OMF file was written");
  }
  // Problems is read only after this returns, once the export calling into the server has ended.
  const bool finished = WaitForExport(plugin);
  // The plug-in reports only that the host's audio failed; which file and why is known here.
  for (const std::string& problem : audio.Problems())
    std::fprintf(stderr, "tovakomf: warning: the audio of %s\n", problem.c_str());
  if (!finished)
    return Fail(interrupted ? "export cancelled; no OMF file was written" : "export failed; no OMF file was written");
  std::printf("exported %s -> %s\n", adlPath.c_str(), omfPath.c_str());
  return 0;
}

int RunHelp(const CommandContext& context) {
  // With an argument, CheckCommandLine has already rejected unknown command names, so FindCommand
  // returns non-null.
  if (context.line.arguments.empty())
    PrintUsage(stdout);
  else
    PrintCommandHelp(*FindCommand(context.line.arguments[0]), stdout);
  return 0;
}

}  // namespace tovak::host
