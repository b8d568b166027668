/*
 * Finds an unused temporary name beside a target, removes temporary files, and tells folders and
 * same-file pairs apart; each filesystem query takes an error_code, so none of these throws.
 */
#include "platform/replace_file.h"

#include <filesystem>
#include <random>

#include "platform/open_file.h"

namespace tovak {

namespace fs = std::filesystem;

std::string TemporaryPathBeside(const std::string& target) {
  const fs::path path = FileSystemPath(target);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::string();
  std::random_device device;
  std::mt19937 generator(device());
  const std::string name = Utf8Path(path.filename());
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Hidden, and named after the target so a user who finds one left by a
    // crash knows what it was.
    const fs::path candidate =
        folder / FileSystemPath("." + name + "." + std::to_string(generator() % 1000000u) + ".part");
    // symlink_status does not follow links, so even a dangling link makes a name taken; after 100
    // taken names the result is empty.
    if (!fs::exists(fs::symlink_status(candidate, ec))) return Utf8Path(candidate);
  }
  return std::string();
}

void RemoveTemporaryFile(const std::string& path) {
  const fs::path file = FileSystemPath(path);
  std::error_code ec;
  // Only a regular file itself is removed; a folder or a link, even one leading to a file, stays.
  if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(FileSystemPath(path), ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // When either path is missing, ec is set and the answer is false.
  return fs::equivalent(FileSystemPath(a), FileSystemPath(b), ec) && !ec;
}

}  // namespace tovak
