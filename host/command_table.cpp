/*
 * Holds the table of commands and prints the general usage and each command's help from it. Each
 * Command entry carries a name, a synopsis, help texts, argument limits, flags and the function
 * that runs it. FindCommand finds a command by its name. PrintUsage and PrintCommandHelp build
 * their synopses from the same fields, so a new entry appears in every listing. The longer help
 * blocks defined first fill the more field of the export, switches and inspect entries.
 */
#include "host/command_table.h"

#include "host/host_commands.h"
#include "host/system_help.h"

namespace tovak::host {

namespace {

// The more text of export. Its switch names are the ones ParseCommandLine's flag map appends for
// each option.
const char kExportOptions[] =
    "Export options (each sets the option switch shown; of two that contradict\n"
    "each other, the first wins):\n"
    "  --embed                   one OMF file with the audio embedded      (-EmbedAudio)\n"
    "  --external                OMF composition with external media files (-ExternalAudio)\n"
    "  --wav | --aiff            audio file format of the media            (-AudioWAV, -AudioAIFF)\n"
    "  --16bit | --24bit | --keep-bit-depth\n"
    "                            bit depth of embedded audio               (-BitDepthTo16bit,\n"
    "                                                                       -BitDepthTo24bit,\n"
    "                                                                       -BitDepthNoChange)\n"
    "  --sample-edit-rate | --video-edit-rate\n"
    "                            edit resolution                           (-AudioEditResolution,\n"
    "                                                                       -VideoEditResolution)\n"
    "  --omf1 | --omf2           OMF version of the file                   (-OMFVersion1, -OMFVersion2)\n"
    "  --silent                  no \"OMF Export Complete!\" message         (-Silent)\n"
    "  --switches TEXT           further option switches, as a host would pass them\n";

// The more text of the switches command.
const char kSwitchList[] =
    "Option switches: -EmbedAudio, -ExternalAudio, -AudioWAV, -AudioAIFF,\n"
    "-BitDepthTo16bit, -BitDepthTo24bit, -BitDepthNoChange, -AudioEditResolution,\n"
    "-VideoEditResolution, -OMFVersion1, -OMFVersion2, -Silent.\n";

// The more text of inspect, naming the keys its JSON output may hold.
const char kInspectJson[] =
    "--json prints the same facts as one JSON object. Its keys stay stable; a key\n"
    "whose fact the file does not hold is left out. Ratios are texts \"N/D\".\n"
    "OMF: format (\"OMF\"), file, revision (\"1.x\" or \"2.x\"), revision_code,\n"
    "  bento_version, extended_label, container_byte_order, omf_byte_order,\n"
    "  objects, values, identifications [company, product, version, platform],\n"
    "  mobs [object, class, kind (composition, master, file, tape, film or null),\n"
    "  name, mob_id, start_timecode {timecode, fps, drop}, descriptor {object,\n"
    "  class, sample_rate, length, is_omfi, summary_bytes}, locators [type, path],\n"
    "  embedded_media {object, class, has_data, bytes, segments, channels,\n"
    "  bits_per_sample, sample_rate, frames, data_offset, problem}, tracks\n"
    "  [object, readable, track_id, label, track_kind, name, edit_rate, origin,\n"
    "  physical_track, segment]], warnings [text].\n"
    "  A segment: role (selected, alternate, slot N, track N, selected track N),\n"
    "  class, object, position, timecode, seconds, length, overlap, data_kind,\n"
    "  name, source {mob_id, track, start}, fade_in {length, type}, fade_out,\n"
    "  media (embedded, composition or the file's path), media_missing (reason),\n"
    "  cut_point, effect, gain, gain_ratio, timecode_clip {start_frame, fps,\n"
    "  drop}, value, points [time, value, value_bytes], cut_off, children.\n"
    "ADL: format (\"ADL\"), file, title, sample_rate, frame_rate, tracks [track,\n"
    "  name, events, gain_points], sources [index, path, exists, time_reference,\n"
    "  channels, embedded], events [id, kind, track, name, timeline_in,\n"
    "  timeline_out, source, source_path, source_in, fade_in, fade_out, gain_db],\n"
    "  gain_points [track, position, gain_db], warnings [text]. Positions are\n"
    "  {samples, timecode};\n"
    "  fades are lengths in samples.\n";

// Fields follow the order of Command: name, arguments, summary, details, more, the minimum and
// maximum argument count, pathArguments, loadsLibrary, takesExportOptions and run. The table order
// is the order of the list in PrintUsage. The details of info join TOVAK_LIBRARY_FILE_NAME by
// adjacent-literal concatenation, so that macro must expand to a string literal. The inspect entry
// is the only one with pathArguments set but loadsLibrary clear.
const std::vector<Command> kCommands = {
    {"info", "", "show the plug-in's identity, version and library",
     "Shows what a host learns from the plug-in's identity slots: its kind, short\n"
     "name, version, company and capabilities, and which library file was loaded.\n"
     "The version is read from the library file, which must be named " TOVAK_LIBRARY_FILE_NAME ".\n",
     "", 0, 0, false, true, false, RunInfo},
    {"settings", "", "run the export settings dialog, print the settings block",
     "Runs the plug-in's export settings dialog on the terminal and prints the\n"
     "20-byte settings block it returns. With TOVAK_UI=noninteractive, or without a\n"
     "terminal, nobody can answer: the dialog is cancelled. A cancelled dialog is a\n"
     "failure (exit status 1) and changes nothing.\n",
     "", 0, 0, false, true, false, RunSettings},
    {"switches", "TEXT", "apply option switches, print the settings they give",
     "Applies the option switches in TEXT through the plug-in, as a host does\n"
     "before an export, and prints the export settings that result from the\n"
     "plug-in's initial settings. TEXT is one argument, for example\n"
     "\"-EmbedAudio -AudioWAV -Silent\". Letter case does not matter; of two switches\n"
     "that contradict each other, the first wins. The plug-in ignores switches it\n"
     "does not know; tovakomf warns about them. The settings block of the settings\n"
     "dialog is not changed by switches.\n",
     kSwitchList, 1, 1, false, true, false, RunSwitches},
    {"import", "IN.omf OUT.adl", "convert an OMF composition into an AES31 ADL file",
     "Converts the OMF composition IN.omf into the AES31 ADL file OUT.adl, as a\n"
     "host's import does. IN.omf may be \"-\" to pick the file in the plug-in's file\n"
     "dialog. On failure, or when the dialog is cancelled, no ADL file is written.\n",
     "", 2, 2, true, true, false, RunImport},
    {"export", "IN.adl OUT.omf", "convert an AES31 ADL file into an OMF file",
     "Converts the AES31 ADL file IN.adl into the OMF file OUT.omf, as a host's\n"
     "export does: the plug-in writes the file on its worker thread while tovakomf\n"
     "polls it. Ctrl-C, or Esc or c in the progress line, stops the export. A failed\n"
     "or stopped export leaves no OMF file of its own; a file that was at OUT.omf\n"
     "before is not removed.\n",
     kExportOptions, 2, 2, true, true, true, RunExport},
    {"inspect", "FILE [--json]", "print what the plug-in reads from an ADL or OMF file",
     "Prints what the plug-in understands of FILE: tracks, sources (marked when\n"
     "their file does not exist), events and gain of an ADL file; revision, byte\n"
     "order, mobs, tracks, segments, descriptors, locators and media of an OMF\n"
     "file. Segments are shown where they start playing on their track, in edit\n"
     "units, as timecode (from the mob's timecode track) and in seconds; a\n"
     "transition with the overlap it takes; selectors with their selected segment\n"
     "and alternates; clips with their fades and the gain of a gain effect, and\n"
     "\"MEDIA MISSING\" with the reason when their media cannot be found. Bytes of\n"
     "names that are not UTF-8 are shown as \\xNN. It uses the plug-in's readers\n"
     "built into tovakomf and loads no library. Only regular files are read.\n",
     kInspectJson, 1, 1, true, false, false, RunInspect},
    {"help", "[COMMAND]", "list the commands, or show the help of one",
     "Lists the commands, or shows the help of one command (the same as\n"
     "\"tovakomf COMMAND --help\").\n",
     "", 0, 1, false, false, false, RunHelp},
};

}  // namespace

// A reference to the single static table, in table order.
const std::vector<Command>& Commands() { return kCommands; }

// Names compare exactly, with case, and the first match is returned. An unknown name gives null.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

// The command list is built from kCommands, and the fixed texts come before and after it.
void PrintUsage(std::FILE* out) {
  std::fputs(
      "Usage: tovakomf [--library PATH] COMMAND [ARGUMENTS] [OPTIONS]\n"
      "       tovakomf help [COMMAND]\n"
      "       tovakomf --version\n"
      "\n"
      "A command-line host for the TovakOMF plug-in: it loads the library and drives\n"
      "it through its table of operations, as a digital audio workstation would.\n"
      "\n"
      "Commands:\n",
      out);
  for (const Command& command : kCommands) {
    // *command.arguments is false for an empty arguments text, so a command without arguments gets
    // no trailing space. For example, import gives "import IN.omf OUT.adl".
    const std::string synopsis = std::string(command.name) + (*command.arguments ? " " : "") + command.arguments +
                                 (command.takesExportOptions ? " [OPTIONS]" : "");
    // A synopsis under 26 characters shares its line with the summary, after two spaces and a
    // 26-wide field. A longer one, such as "export IN.adl OUT.omf [OPTIONS]", puts the summary on
    // the next line in the same column.
    if (synopsis.size() < 26)
      std::fprintf(out, "  %-26s%s\n", synopsis.c_str(), command.summary);
    else
      std::fprintf(out, "  %s\n  %-26s%s\n", synopsis.c_str(), "", command.summary);
  }
  std::fputs(
      "\n"
      "\"tovakomf help COMMAND\" or \"tovakomf COMMAND --help\" shows a command's\n"
      "arguments and options.\n"
      "\n"
      "Options:\n"
      "  --library PATH            the plug-in library to load\n"
      "  -h, --help                this text, or a command's help\n"
      "  --version                 the version of tovakomf\n"
      "\n"
      "Environment:\n"
      "  TOVAKOMF_LIBRARY          the plug-in library to load when --library is not given\n",
      out);
  // Shared help texts about the user interface and the library search, written between the option
  // list and the closing notes.
  std::fputs(kUserInterfaceHelp, out);
  std::fputs("\n", out);
  std::fputs(kLibrarySearchHelp, out);
  std::fputs(
      "\n"
      "Messages of the plug-in appear on standard error as \"Caption: text (kind)\".\n"
      "Exit status: 0 on success, 1 on failure (with its reason on standard error),\n"
      "2 on a usage error.\n",
      out);
}

void PrintCommandHelp(const Command& command, std::FILE* out) {
  // The synopsis is built as in PrintUsage, with [--library PATH] added only for commands that
  // load the library. For example: "Usage: tovakomf export IN.adl OUT.omf [OPTIONS] [--library
  // PATH]".
  std::fprintf(out, "Usage: tovakomf %s%s%s%s%s\n\n", command.name, *command.arguments ? " " : "", command.arguments,
               command.takesExportOptions ? " [OPTIONS]" : "", command.loadsLibrary ? " [--library PATH]" : "");
  std::fputs(command.details, out);
  // An empty more text adds nothing; otherwise a blank line separates it from the details.
  if (*command.more) std::fprintf(out, "\n%s", command.more);
}

}  // namespace tovak::host
