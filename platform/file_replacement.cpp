/*
 * Builds a hidden scratch path in the target's own folder and moves a finished scratch file over
 * the target with one rename, removing the scratch file when that rename fails. Callers write to
 * the path from TemporaryPathBeside first, then call ReplaceWithFinished or DiscardTemporary.
 */
#include "platform/file_replacement.h"

#include <filesystem>
#include <system_error>

#include "platform/guid.h"

namespace tovak {

namespace fs = std::filesystem;

std::string TemporaryPathBeside(const std::string& target) {
  const fs::path path(target);
  Guid guid;
  NewGuid(guid);
  // "/x/a.omf" gives "/x/.a.omf.<first 8 hex digits of a new GUID>.part", which stays in the
  // target's folder.
  const std::string name = "." + path.filename().string() + "." + FormatGuid(guid).substr(0, 8) + ".part";
  return (path.parent_path() / name).string();
}

int ReplaceWithFinished(const std::string& temporary, const std::string& target) {
  std::error_code error;
  fs::rename(temporary, target, error);
  if (!error) return 0;
  DiscardTemporary(temporary);
  // Falls back to io_error so a failure never returns the 0 that means success.
  return error.value() != 0 ? error.value() : static_cast<int>(std::errc::io_error);
}

void DiscardTemporary(const std::string& temporary) {
  std::error_code error;
  fs::remove(temporary, error);
}

}  // namespace tovak
