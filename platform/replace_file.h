// Writing a file without risking the one already at its path: the new file
// is written under a temporary name in the same folder and renamed over the
// target only once it is complete.
#pragma once
#include <string>

namespace tovak {

// A path in the target's folder that no file has yet, for the new file;
// empty when the folder cannot be read.
std::string TemporaryPathBeside(const std::string& target);

// Renames the finished file over the target in one step; false, with the
// system's reason, when that cannot be done (the temporary file is then
// left for the caller to remove).
bool ReplaceWithFile(const std::string& finished, const std::string& target, std::string* reason);

// Removes a temporary file; nothing else is ever removed through this.
void RemoveTemporaryFile(const std::string& path);

// True when the path names a folder.
bool IsFolder(const std::string& path);

// True when both paths name the same existing file (through links and
// different spellings).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tovak
