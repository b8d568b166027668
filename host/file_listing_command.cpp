// `tovakomf inspect FILE`: what the plug-in understands of an ADL or OMF
// file, printed for the user. It uses the library's code directly, not the
// slot table, since no slot shows a file's contents.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "adl/adl_listing.h"
#include "host/held_output.h"
#include "host/host_commands.h"
#include "host/input_file.h"
#include "omf/toolkit/omf_listing.h"
#include "omf/toolkit/omf_toolkit.h"

namespace tovak::host {

namespace {

// ADL files are text that opens with the ADL tag; anything else is taken
// for OMF, whose files carry no magic at their start.
bool LooksLikeAdl(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return head.find("<ADL>") != std::string::npos;
}

// More than any reason for failing can take: past it, the listing is under way.
constexpr size_t kFailureTextLimit = 64 * 1024;

}  // namespace

int RunInspect(const CommandContext& context) {
  const std::string& path = context.line.arguments[0];
  if (std::string problem = InputFileProblem(path); !problem.empty()) return Fail(problem);
  if (LooksLikeAdl(path)) {
    // The ADL reader tells the user itself why a file cannot be read.
    return InspectAdlFile(path, std::cout) == 0 ? 0 : 1;
  }
  HeldOutput held(stdout, kFailureTextLimit);
  std::ostream out(&held);
  if (InspectOmfFile(path, out) != 0) {
    // The listing's one line "PATH: reason".
    std::string reason = held.TakeHeld();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return Fail(reason.empty() ? path + ": not readable as an OMF file" : reason);
  }
  out.flush();
  held.Release();
  return 0;
}

}  // namespace tovak::host
