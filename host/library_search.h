// Where the stand-in finds the plug-in library when the user names none.
#pragma once
#include <string>
#include <vector>

namespace tovak::host {

inline constexpr char kLibraryFile[] = "libTovakOMF.so";

// The places to look, in order: beside the executable's real file, the
// library folder of the install the executable belongs to (the folder CMake
// installs into, then ../lib/<multiarch> and ../lib), and last the build
// tree the executable was built in. Never the current directory.
std::vector<std::string> LibraryCandidates(const std::string& executableFolder);

// The folder of the running executable's real file (symbolic links
// resolved); empty when the system does not say.
std::string ExecutableFolder();

// The first candidate that is a regular file; empty when there is none.
std::string FindLibrary(const std::vector<std::string>& candidates);

}  // namespace tovak::host
