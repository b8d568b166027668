/*
 * Thin wrappers over std::filesystem that take UTF-8 paths, convert them through FileSystemPath,
 * and turn every error code into a false or empty result instead of an exception.
 */
#include "platform/files.h"

#include <filesystem>

#include "platform/open_file.h"

namespace tovak {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::file_status status = fs::status(FileSystemPath(path), ec);
  // A failed status query counts as absent; status follows symlinks, so a link to a file counts
  // and a dangling link does not.
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool RemoveFile(const std::string& path) {
  if (path.empty()) return false;
  const fs::path file = FileSystemPath(path);
  std::error_code ec;
  fs::remove(file, ec);
  // The check after removal uses symlink_status so the link itself is examined, not its target; a
  // path that never existed passes because remove reports no error for it.
  return !ec && !fs::exists(fs::symlink_status(file, ec));
}

std::string CurrentDirectory() {
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  return ec ? std::string() : Utf8Path(current);
}

bool ChangeCurrentDirectory(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::current_path(FileSystemPath(folder), ec);
  return !ec;
}

}  // namespace tovak
