/*
 * Builds the Windows search list, the executable's folder then the build tree, and finds that
 * folder from the module file name of the running executable.
 */
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "host/library_search.h"
#include "platform/open_file.h"

namespace tovak::host {

namespace fs = std::filesystem;

std::vector<std::string> LibraryCandidates(const std::string& executableFolder) {
  std::vector<fs::path> places;
  if (!executableFolder.empty()) places.push_back(FileSystemPath(executableFolder) / kLibraryFile);
  places.push_back(FileSystemPath(TOVAK_BUILD_TREE_LIBRARY));
  std::vector<std::string> candidates;
  for (const fs::path& place : places) {
    // Normalized paths with backslashes are compared as UTF-8 text, and duplicates are dropped,
    // keeping the first.
    const std::string text = Utf8Path(place.lexically_normal().make_preferred());
    if (std::find(candidates.begin(), candidates.end(), text) == candidates.end()) candidates.push_back(text);
  }
  return candidates;
}

std::string ExecutableFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the name was cut off, so the buffer doubles and the
    // call repeats.
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return Utf8Path(fs::path(name).parent_path());
}

}  // namespace tovak::host
