/*
 * Classifies a UTF-8 path, following symlinks: Missing when the path is empty, cannot be queried
 * or does not exist, RegularFile for a regular file, and Other for folders, devices and the like.
 */
#include "platform/regular_file.h"

#include <filesystem>

#include "platform/open_file.h"

namespace tovak {

PathKind KindOfPath(const std::string& path) {
  if (path.empty()) return PathKind::Missing;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(FileSystemPath(path), ec);
  if (ec || !std::filesystem::exists(status)) return PathKind::Missing;
  return std::filesystem::is_regular_file(status) ? PathKind::RegularFile : PathKind::Other;
}

}  // namespace tovak
