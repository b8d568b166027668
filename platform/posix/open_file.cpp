#include "platform/open_file.h"

namespace tovak {

// File names are bytes here: the UTF-8 text is the name as it is.

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  if (utf8Path.empty()) return nullptr;
  return std::fopen(utf8Path.c_str(), mode);
}

std::filesystem::path FileSystemPath(const std::string& utf8Path) { return std::filesystem::path(utf8Path); }

std::string Utf8Path(const std::filesystem::path& path) { return path.string(); }

}  // namespace tovak
