#include "platform/replace_file.h"

#include <filesystem>
#include <random>

namespace tovak {

namespace fs = std::filesystem;

std::string TemporaryPathBeside(const std::string& target) {
  const fs::path path(target);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::string();
  std::random_device device;
  std::mt19937 generator(device());
  const std::string name = path.filename().string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Hidden, and named after the target so a user who finds one left by a
    // crash knows what it was.
    const fs::path candidate = folder / ("." + name + "." + std::to_string(generator() % 1000000u) + ".part");
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate.string();
  }
  return std::string();
}

bool ReplaceWithFile(const std::string& finished, const std::string& target, std::string* reason) {
  std::error_code ec;
  fs::rename(finished, target, ec);
  if (ec && reason) *reason = ec.message();
  return !ec;
}

void RemoveTemporaryFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace tovak
