/*
 * Finds the library by its file name, reads its embedded version, and prints the four version
 * numbers.
 */
#include "platform/module_version.h"

#include <cstdio>

namespace tovak {

ModuleVersion LoadLibraryVersion() {
  ModuleVersion version;
  LoadModuleVersion(FindLoadedModule(kLibraryFileName), version);
  return version;
}

std::string FormatVersion(const ModuleVersion& version) {
  char text[32];
  // Each uint16_t is at most 65535, so the longest text is 4 * 5 digits + 3 dots = 23 characters
  // plus the terminator, within 32 bytes.
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", version.fileVersion[0], version.fileVersion[1],
                version.fileVersion[2], version.fileVersion[3]);
  return text;
}

}  // namespace tovak
