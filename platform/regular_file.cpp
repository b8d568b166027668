#include "platform/regular_file.h"

#include <filesystem>

namespace tovak {

bool IsRegularFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::is_regular_file(status);
}

}  // namespace tovak
