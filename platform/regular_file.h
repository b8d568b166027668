// Whether a path names a regular file: what a media search may settle on.
// Folders, devices, FIFOs and sockets are not, so nothing ever opens them.
#pragma once
#include <string>

namespace tovak {

// True for a regular file, or a link that leads to one.
bool IsRegularFile(const std::string& path);

}  // namespace tovak
