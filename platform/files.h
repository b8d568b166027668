// File existence, deletion and the current directory.
#pragma once
#include <string>

namespace tovak {

// True when something other than a folder exists at the path.
bool FileExists(const std::string& path);

// Deletes the file; true when it is gone afterwards (also when it never was).
bool RemoveFile(const std::string& path);

// The process's current directory, empty when it cannot be read.
std::string CurrentDirectory();

// Makes `folder` the current directory; false when it cannot.
bool ChangeCurrentDirectory(const std::string& folder);

}  // namespace tovak
