// Where the stand-in finds the plug-in library when the user names none.
#pragma once
#include <string>
#include <vector>

namespace tovak::host {

// The library's file name as the build makes it: libTovakOMF.so, or
// TovakOMF.dll on Windows.
inline constexpr char kLibraryFile[] = TOVAK_LIBRARY_FILE_NAME;

// The places to look, in order: beside the executable's real file, the
// library folder of the install the executable belongs to (POSIX systems:
// the folder CMake installs into, then ../lib/<multiarch> and ../lib; on
// Windows the library is installed beside the executable), and last the
// build tree the executable was built in. Never the current directory.
std::vector<std::string> LibraryCandidates(const std::string& executableFolder);

// The folder of the running executable's real file (symbolic links
// resolved); empty when the system does not say.
std::string ExecutableFolder();

// The first candidate that is a regular file; empty when there is none.
std::string FindLibrary(const std::vector<std::string>& candidates);

}  // namespace tovak::host
