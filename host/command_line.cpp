/*
 * Splits the argument list into a CommandLine in a single pass. The first word that is not an
 * option becomes the command and later words its arguments. Export options are recorded as typed
 * and also translated into option-switch text appended to switches. Nothing in line is cleared
 * first, so it should start empty.
 */
#include "host/command_line.h"

#include <map>

namespace tovak::host {

namespace {

// Each export option sets the option switch of the same meaning.
const std::map<std::string, std::string>& ExportFlags() {
  // A function-local static, built once on first use.
  static const std::map<std::string, std::string> flags = {
      {"--embed", "-EmbedAudio"},
      {"--external", "-ExternalAudio"},
      {"--wav", "-AudioWAV"},
      {"--aiff", "-AudioAIFF"},
      {"--16bit", "-BitDepthTo16bit"},
      {"--24bit", "-BitDepthTo24bit"},
      {"--keep-bit-depth", "-BitDepthNoChange"},
      {"--sample-edit-rate", "-AudioEditResolution"},
      {"--video-edit-rate", "-VideoEditResolution"},
      {"--omf1", "-OMFVersion1"},
      {"--omf2", "-OMFVersion2"},
      {"--silent", "-Silent"},
  };
  return flags;
}

// For example, "import a.omf b.adl" gives command import and two arguments.
void AddArgument(CommandLine& line, const std::string& word) {
  if (line.command.empty())
    line.command = word;
  else
    line.arguments.push_back(word);
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      for (++i; i < args.size(); ++i) AddArgument(line, args[i]);
      break;
    }
    if (a == "-h" || a == "--help") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--json") {
      line.json = true;
    } else if (a == "--library" || a == "--switches") {
      // A value-taking option given last fails rather than reading past the end.
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      if (a == "--library") {
        line.libraryGiven = true;
        line.library = args[++i];
      } else {
        line.exportOptions.push_back(a);
        // Each --switches value is appended after a space, so several values add up in order.
        line.switches += " " + args[++i];
      }
    } else if (auto flag = ExportFlags().find(a); flag != ExportFlags().end()) {
      line.exportOptions.push_back(a);
      line.switches += " " + flag->second;
    } else if (line.command == "switches" && line.arguments.empty()) {
      line.arguments.push_back(a);  // the switch text itself starts with '-'
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else {
      AddArgument(line, a);
    }
  }
  return true;
}

}  // namespace tovak::host
