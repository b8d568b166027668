#include "platform/regular_file.h"

#include <filesystem>

#include "platform/open_file.h"

namespace tovak {

bool IsRegularFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(FileSystemPath(path), ec);
  return !ec && std::filesystem::is_regular_file(status);
}

}  // namespace tovak
