/*
 * Parses the command line and answers --version and --help. It checks the arguments against the
 * chosen command's table entry, loads the plug-in library when the command needs it, and runs the
 * command. Usage errors exit with 2 through UsageError, and failures from Fail exit with 1. The
 * library object lives until the command returns, so the plug-in pointer it hands out stays valid
 * throughout.
 */
#include "host/host_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/command_table.h"
#include "host/host_commands.h"
#include "host/host_environment.h"
#include "host/input_file.h"
#include "host/library_search.h"
#include "host/plugin_loader.h"
#include "module_identity.h"

namespace {

using tovak::host::Command;
using tovak::host::CommandLine;

// Points at --help, or at help COMMAND when a command is named.
int UsageError(const std::string& message, const std::string& helpCommand = {}) {
  std::fprintf(stderr, "tovakomf: %s (see tovakomf %s)\n", message.c_str(),
               helpCommand.empty() ? "--help" : ("help " + helpCommand).c_str());
  return 2;
}

// Whether the command line fits its command; the usage error when not.
std::string CheckCommandLine(const CommandLine& line, const Command& command) {
  // The checks run in a fixed order, and the first one that fails gives the message.
  if (line.version) return "option --version does not apply to " + line.command;
  if (line.libraryGiven && !command.loadsLibrary) return "option --library does not apply to " + line.command;
  if (line.json && command.run != tovak::host::RunInspect) return "option --json does not apply to " + line.command;
  if (!line.exportOptions.empty() && !command.takesExportOptions)
    return "option " + line.exportOptions.front() + " does not apply to " + line.command;
  const size_t count = line.arguments.size();
  if (count < command.minArguments || count > command.maxArguments) {
    // With too few or too many arguments, a command that takes none says so; the others show their
    // argument synopsis.
    if (command.maxArguments == 0) return line.command + " takes no arguments";
    return line.command + " takes " + command.arguments;
  }
  if (command.pathArguments)
    for (const std::string& argument : line.arguments)
      if (argument.empty()) return "an empty file name was given to " + line.command;
  if (command.run == tovak::host::RunHelp && count == 1 && !tovak::host::FindCommand(line.arguments[0]))
    return "unknown command " + line.arguments[0];
  return {};
}

// The library named by the user, or the first found where an install or
// build puts it; empty with `error` set when there is none to load.
std::string ChooseLibrary(const CommandLine& line, std::string& error) {
  std::string named = line.library;
  // --library wins over TOVAKOMF_LIBRARY. An empty variable counts as unset, but an empty
  // --library still goes to InputFileProblem and fails there.
  if (!line.libraryGiven) named = tovak::host::EnvironmentVariable("TOVAKOMF_LIBRARY");
  if (!named.empty() || line.libraryGiven) {
    if (std::string problem = tovak::host::InputFileProblem(named); !problem.empty()) {
      error = problem;
      return {};
    }
    return tovak::host::ExplicitLibraryPath(named);
  }
  // The search runs only when nothing is named, and its error lists every place tried.
  const auto candidates = tovak::host::LibraryCandidates(tovak::host::ExecutableFolder());
  std::string found = tovak::host::FindLibrary(candidates);
  if (found.empty()) {
    error = std::string("cannot find ") + tovak::host::kLibraryFile + "; looked for it at";
    for (const std::string& candidate : candidates) error += " " + candidate;
    error += "; name it with --library PATH or TOVAKOMF_LIBRARY";
  }
  return found;
}

}  // namespace

int tovak::host::RunTovakomf(const std::vector<std::string>& args) {
  CommandLine line;
  if (std::string error; !tovak::host::ParseCommandLine(args, line, error))
    return UsageError(error);

  // --version prints only when it stands alone; with a command or any other option it is a usage
  // error.
  if (line.version && line.command.empty() && !line.help && !line.libraryGiven && line.exportOptions.empty()) {
    std::printf("tovakomf %d.%d.%d.%d\n", TOVAK_VERSION_MAJOR, TOVAK_VERSION_MINOR, TOVAK_VERSION_BUILD,
                TOVAK_VERSION_REVISION);
    return 0;
  }
  if (line.command.empty()) {
    if (line.help && !line.version) {
      tovak::host::PrintUsage(stdout);
      return 0;
    }
    return UsageError(line.version ? "--version takes no command or option" : "no command given");
  }
  const Command* command = tovak::host::FindCommand(line.command);
  if (!command) return UsageError("unknown command " + line.command);
  // --help with a command prints that command's help before its arguments are checked, so a wrong
  // line still gets help.
  if (line.help) {
    tovak::host::PrintCommandHelp(*command, stdout);
    return 0;
  }
  // Errors for the help command itself point at --help rather than at help help.
  if (std::string error = CheckCommandLine(line, *command); !error.empty())
    return UsageError(error, command->run == tovak::host::RunHelp ? "" : command->name);

  tovak::host::CommandContext context{line, nullptr, {}};
  tovak::host::PluginLibrary library;
  if (command->loadsLibrary) {
    std::string error;
    context.libraryPath = ChooseLibrary(line, error);
    if (context.libraryPath.empty()) return tovak::host::Fail(error);
    if (!library.Load(context.libraryPath)) return tovak::host::Fail(library.error());
    context.plugin = library.plugin();
  }
  return command->run(context);
}
