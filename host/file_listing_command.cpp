// `tovakomf inspect FILE`: what the plug-in understands of an ADL or OMF
// file, printed for the user. It uses the library's code directly, not the
// slot table, since no slot shows a file's contents.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "adl/adl_listing.h"
#include "host/host_commands.h"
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

}  // namespace

int RunInspect(const std::string& path) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    std::fprintf(stderr, "tovakomf: cannot open %s\n", path.c_str());
    return 1;
  }
  if (LooksLikeAdl(path)) {
    if (InspectAdlFile(path, std::cout) != 0) {
      std::fprintf(stderr, "tovakomf: %s could not be read as an ADL file\n", path.c_str());
      return 1;
    }
    return 0;
  }
  if (const int status = InspectOmfFile(path, std::cout); status != 0) {
    std::fprintf(stderr, "tovakomf: %s could not be read as an OMF file: %s\n", path.c_str(),
                 omfsGetErrorString(status));
    return 1;
  }
  return 0;
}

}  // namespace tovak::host
