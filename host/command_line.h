// The stand-in's command line, taken apart: the command, its arguments and
// the options given, before anything checks that they fit the command.
#pragma once
#include <string>
#include <vector>

namespace tovak::host {

struct CommandLine {
  std::string command;                 // empty when none was given
  std::vector<std::string> arguments;  // after the command, in order
  bool help = false;                   // -h or --help
  bool version = false;                // --version
  bool libraryGiven = false;           // --library PATH
  std::string library;
  bool json = false;                   // --json (inspect)
  // Export options as typed ("--embed", "--switches"), and the option-switch
  // text they stand for, in the order given.
  std::vector<std::string> exportOptions;
  std::string switches;
};

// Splits the arguments (without the program name). False with `error` set
// when an option is unknown or lacks its value. Options may stand anywhere;
// after "--" everything is an argument, and the first argument of
// "switches" is its text even when it starts with "-".
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

}  // namespace tovak::host
