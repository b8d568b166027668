/*
 * Answers whether a path names a regular file by classifying it with KindOfPath.
 */
#include "platform/regular_file.h"

namespace tovak {

bool IsRegularFile(const std::string& path) { return KindOfPath(path) == PathKind::RegularFile; }

}  // namespace tovak
