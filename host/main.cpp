// tovakomf: a command-line host for the TovakOMF plug-in. It loads the
// library, finds its `plugin` object and drives it through the slot table,
// as a digital audio workstation would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/host_commands.h"
#include "host/plugin_loader.h"

namespace {

// Printed whole for -h or --help; the export flags it lists are the keys of exportFlags in main,
// each mapped to the switch shown beside it.
const char kUsage[] =
    "Usage: tovakomf [--library PATH] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  info                      show the plug-in's identity and version\n"
    "  settings                  run the export settings dialog and print the 20-byte settings block\n"
    "  switches TEXT             apply option switches (e.g. \"-EmbedAudio -Silent\")\n"
    "  import IN.omf OUT.adl     convert an OMF composition into an AES31 ADL file\n"
    "                            (IN.omf may be \"-\" to pick the file in the open-file dialog)\n"
    "  inspect FILE              print what the plug-in understands of an ADL or OMF file:\n"
    "                            tracks, sources, events and gain (ADL); revision, byte order,\n"
    "                            mobs, tracks, segments, descriptors, locators, media (OMF)\n"
    "  export IN.adl OUT.omf [OPTIONS]\n"
    "                            convert an AES31 ADL file into an OMF file\n"
    "\n"
    "Export options (each sets the matching option switch; the first of two\n"
    "contradicting options wins):\n"
    "  --embed                   one OMF file with the audio embedded      (-EmbedAudio)\n"
    "  --external                OMF composition with external media files (-ExternalAudio)\n"
    "  --wav | --aiff            audio file format of the media            (-AudioWAV, -AudioAIFF)\n"
    "  --16bit | --24bit | --keep-bit-depth\n"
    "                            bit depth of embedded audio               (-BitDepthTo16bit, -BitDepthTo24bit,\n"
    "                                                                       -BitDepthNoChange)\n"
    "  --sample-edit-rate | --video-edit-rate\n"
    "                            edit resolution                           (-AudioEditResolution,\n"
    "                                                                       -VideoEditResolution)\n"
    "  --omf1 | --omf2           OMF version of the file                   (-OMFVersion1, -OMFVersion2)\n"
    "  --silent                  no \"export complete\" message              (-Silent)\n"
    "  --switches TEXT           further option switches, as the host would pass them\n"
    "\n"
    "Options:\n"
    "  --library PATH            the plug-in library to load (its file must be named libTovakOMF.so\n"
    "                            for the version to be found)\n"
    "  -h, --help                this text\n"
    "\n"
    "Environment:\n"
    "  TOVAKOMF_LIBRARY          the plug-in library to load when --library is not given\n"
    "  TOVAK_UI                  \"noninteractive\": never ask on the terminal (dialogs are cancelled,\n"
    "                            missing media skipped); by default the plug-in asks on the terminal\n"
    "                            when there is one\n"
    "\n"
    "Press Ctrl-C during an export to stop it; Esc or c in the progress line cancels too.\n"
    "Exit status: 0 on success, 1 on failure (with a one-line reason), 2 on a usage error.\n";

// Gives exit status 2, the usage-error status the help text promises, after a one-line message on
// standard error.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tovakomf: %s (see tovakomf --help)\n", message.c_str());
  return 2;
}

std::string DefaultLibraryPath(const char* argv0) {
  if (const char* env = std::getenv("TOVAKOMF_LIBRARY"); env && *env) return env;
  // With ec, exists reports a path it cannot check as absent instead of throwing.
  std::error_code ec;
  auto beside = std::filesystem::path(argv0).parent_path() / "libTovakOMF.so";
  if (std::filesystem::exists(beside, ec)) return beside.string();
#ifdef TOVAK_DEFAULT_LIBRARY
  return TOVAK_DEFAULT_LIBRARY;
#else
  return "libTovakOMF.so";
#endif
}

}  // namespace

// Options may appear anywhere among the arguments; after parsing, the command's argument count is
// checked, inspect runs without the library, and every other command runs through the loaded
// plug-in.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string libraryPath = DefaultLibraryPath(argv[0]);
  std::vector<std::string> positional;
  tovak::host::ExportOptions exportOptions;
  // Each export flag appends its switch to exportOptions.switches in argument order; the flags are
  // accepted with any command, but only export is handed the options.
  const std::map<std::string, std::string> exportFlags = {
      {"--embed", "-EmbedAudio"},          {"--external", "-ExternalAudio"},
      {"--wav", "-AudioWAV"},              {"--aiff", "-AudioAIFF"},
      {"--16bit", "-BitDepthTo16bit"},     {"--24bit", "-BitDepthTo24bit"},
      {"--keep-bit-depth", "-BitDepthNoChange"}, {"--sample-edit-rate", "-AudioEditResolution"},
      {"--video-edit-rate", "-VideoEditResolution"}, {"--omf1", "-OMFVersion1"},
      {"--omf2", "-OMFVersion2"},          {"--silent", "-Silent"},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--library" || a == "--switches") {
      // Both options take the next argument whatever it starts with; a second --library replaces
      // the path, while --switches texts accumulate.
      if (i + 1 >= args.size()) return UsageError(a + " needs a value");
      if (a == "--library")
        libraryPath = args[++i];
      else
        exportOptions.switches += " " + args[++i];
    } else if (auto flag = exportFlags.find(a); flag != exportFlags.end()) {
      exportOptions.switches += " " + flag->second;
    } else if (positional.size() == 1 && positional[0] == "switches") {
      positional.push_back(a);  // the switch text itself starts with '-'
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return UsageError("unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.empty()) return UsageError("no command given");

  const std::string command = positional[0];
  const size_t argCount = positional.size() - 1;
  // Each command needs an exact count of arguments after its name, e.g. import with only IN.omf
  // has argCount 1 and fails.
  auto need = [&](size_t n) { return argCount == n; };
  if (command == "info" || command == "settings") {
    if (!need(0)) return UsageError(command + " takes no arguments");
  } else if (command == "switches" || command == "inspect") {
    if (!need(1)) return UsageError(command + " takes one argument");
  } else if (command == "import" || command == "export") {
    if (!need(2)) return UsageError(command + " takes an input and an output path");
  } else {
    return UsageError("unknown command " + command);
  }

  // inspect reads the file itself, so it works even when the plug-in library cannot be loaded.
  if (command == "inspect") return tovak::host::RunInspect(positional[1]);

  tovak::host::PluginLibrary library;
  // A failed load exits with status 1 and the loader's one-line reason.
  if (!library.Load(libraryPath)) {
    std::fprintf(stderr, "tovakomf: %s\n", library.error().c_str());
    return 1;
  }
  // Load returns true only after setting the plugin pointer, so this dereference follows a
  // successful lookup.
  TovakPluginInterface& plugin = *library.plugin();
  if (command == "info") return tovak::host::RunInfo(plugin);
  if (command == "settings") return tovak::host::RunSettings(plugin);
  if (command == "switches") return tovak::host::RunSwitches(plugin, positional[1]);
  if (command == "import")
    return tovak::host::RunImport(plugin, positional[1] == "-" ? "" : positional[1], positional[2]);
  // Every other command was ruled out above, so what is left is export.
  return tovak::host::RunExport(plugin, positional[1], positional[2], exportOptions);
}
