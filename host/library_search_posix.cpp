/*
 * Builds the library search list from the executable's folder and the build tree. It finds that
 * folder by reading the /proc/self/exe link, and returns empty when that fails.
 */
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/library_search.h"

namespace tovak::host {

namespace fs = std::filesystem;

std::vector<std::string> LibraryCandidates(const std::string& executableFolder) {
  std::vector<fs::path> places;
  if (!executableFolder.empty()) {
    const fs::path bin = executableFolder;
    places.push_back(bin / kLibraryFile);
    places.push_back(bin / TOVAK_INSTALL_LIBDIR_FROM_BINDIR / kLibraryFile);
    // The architecture entry is added only when that name is not empty.
    if (*TOVAK_LIBRARY_ARCHITECTURE) places.push_back(bin / ".." / "lib" / TOVAK_LIBRARY_ARCHITECTURE / kLibraryFile);
    places.push_back(bin / ".." / "lib" / kLibraryFile);
  }
  places.push_back(TOVAK_BUILD_TREE_LIBRARY);
  std::vector<std::string> candidates;
  for (const fs::path& place : places) {
    // Lexical normalization folds the .. steps, so places that end as the same text are listed
    // once, keeping the first. An example is an install library folder that is ../lib next to the
    // plain ../lib entry.
    const std::string text = place.lexically_normal().string();
    if (std::find(candidates.begin(), candidates.end(), text) == candidates.end()) candidates.push_back(text);
  }
  return candidates;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace tovak::host
