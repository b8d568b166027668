// The stand-in's commands: what each takes, its help, and the function that
// runs it. A new command is one more entry in the table.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "plugin/tovakomf_host.h"

namespace tovak::host {

// What a command runs with once its command line has been checked.
struct CommandContext {
  const CommandLine& line;
  TovakPluginInterface* plugin = nullptr;  // the loaded plug-in; null unless the command loads it
  std::string libraryPath;                 // the file it was loaded from
};

struct Command {
  const char* name;
  const char* arguments;  // as the usage line shows them: "IN.omf OUT.adl"
  const char* summary;    // one line for the command list
  const char* details;    // the rest of "tovakomf help NAME"
  const char* more;       // a list after the details (options, switches), or ""
  size_t minArguments;
  size_t maxArguments;
  bool pathArguments;       // the arguments name files: none may be empty
  bool loadsLibrary;        // runs against the plug-in library; takes --library
  bool takesExportOptions;  // --embed, --wav, ..., --switches
  int (*run)(const CommandContext& context);  // returns the exit status
};

const std::vector<Command>& Commands();

// The command of that name, or null.
const Command* FindCommand(const std::string& name);

// "tovakomf --help": every command, option and environment variable.
void PrintUsage(std::FILE* out);

// "tovakomf help NAME" and "tovakomf NAME --help".
void PrintCommandHelp(const Command& command, std::FILE* out);

}  // namespace tovak::host
