// The files the stand-in reads, checked before anything reads them: only a
// regular file the user may read is opened, so that a folder, a device or a
// FIFO gets a clear error at once instead of a failed or blocked read.
#pragma once
#include <string>

namespace tovak::host {

// Empty when `path` is a regular file this process may read; otherwise the
// reason, ready to follow "tovakomf: " ("cannot open x.omf: No such file or
// directory", "cannot read /tmp: it is a folder, not a file").
std::string InputFileProblem(const std::string& path);

}  // namespace tovak::host
