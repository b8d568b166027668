#include "platform/replace_file.h"

#include <filesystem>

#include "platform/open_file.h"

namespace tovak {

// rename() replaces the target in one step.
bool ReplaceWithFile(const std::string& finished, const std::string& target, std::string* reason) {
  std::error_code ec;
  std::filesystem::rename(FileSystemPath(finished), FileSystemPath(target), ec);
  if (ec && reason) *reason = ec.message();
  return !ec;
}

}  // namespace tovak
