#include "platform/open_file.h"

#include <cwchar>

#include "platform/win32/wide_text.h"

namespace tovak {

// Windows names files in UTF-16: the narrow C library calls would read the
// UTF-8 bytes in the ANSI code page, so every path goes through the wide ones.

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  if (utf8Path.empty() || mode == nullptr) return nullptr;
  const std::wstring path = WideFromUtf8(utf8Path);
  const std::wstring wideMode = WideFromUtf8(mode);
  if (path.empty() || wideMode.empty()) return nullptr;
  return _wfopen(path.c_str(), wideMode.c_str());
}

std::filesystem::path FileSystemPath(const std::string& utf8Path) {
  return std::filesystem::path(WideFromUtf8(utf8Path));
}

std::string Utf8Path(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

}  // namespace tovak
