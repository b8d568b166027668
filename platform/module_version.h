// The library's version and identity, read back at run time from the file of
// a loaded module (the block the build embeds in it).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tovak {

// The file name the library is loaded under: "libTovakOMF.so", or
// "TovakOMF.DLL" on Windows, where file names ignore case.
extern const char kLibraryFileName[];

struct ModuleVersion {
  uint16_t fileVersion[4] = {0, 0, 0, 0};  // major, minor, build, revision
  std::string productName;
  std::string companyName;
  std::string legalNotice;
};

// Full path of the loaded module whose file name is `fileName`; empty when no
// loaded module has that name.
std::string FindLoadedModule(std::string_view fileName);

// Fills `version` from the version block in the module's file. An empty path,
// an unreadable file or a file without the block leaves it all zero and
// empty; the result says whether the block was found.
bool LoadModuleVersion(const std::string& modulePath, ModuleVersion& version);

// The version of the loaded module named kLibraryFileName; all zero when the
// library is not loaded under that name.
ModuleVersion LoadLibraryVersion();

// "%d.%d.%d.%d" of major, minor, build, revision.
std::string FormatVersion(const ModuleVersion& version);

}  // namespace tovak
