// Writing a file without ever losing the one the user had: the new content
// goes to a temporary file beside the target and replaces it only when
// complete.
#pragma once
#include <string>

namespace tovak {

// A path in the target's folder that names no existing file, for writing the
// target's new content: "<folder>/.<name>.<random>.part".
std::string TemporaryPathBeside(const std::string& target);

// Moves the finished temporary file over the target in one step; 0 on
// success, otherwise the system's error number (the temporary file is then
// removed and the target left as it was).
int ReplaceWithFinished(const std::string& temporary, const std::string& target);

// Removes a temporary file that will not be used.
void DiscardTemporary(const std::string& temporary);

}  // namespace tovak
