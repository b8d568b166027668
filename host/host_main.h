// tovakomf: a command-line host for the TovakOMF plug-in. It loads the
// library, finds its `plugin` object and drives it through the slot table,
// as a digital audio workstation would. Each system's entry point hands the
// arguments over as UTF-8 texts.
#pragma once
#include <string>
#include <vector>

namespace tovak::host {

// Runs the command line (without the program's name); the exit status.
int RunTovakomf(const std::vector<std::string>& args);

}  // namespace tovak::host
