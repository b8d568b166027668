/*
 * Splits path text without touching the file system, accepting both '/' and '\' as separators and
 * a leading drive letter as a prefix. FileNameStart is the single split point; the name,
 * extension, folder and has-folder helpers all derive from it.
 */
#include "platform/paths.h"

namespace tovak {

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Only ASCII letters fold, so bytes of multi-byte UTF-8 characters must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

size_t FileNameStart(std::string_view path) {
  // Scans from the end so the last separator wins: "a/b\c.wav" gives 4.
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i;
  }
  // Reached only with no separator at all, so "C:a.wav" gives 2, while "C:\a.wav" already gave 3
  // in the loop.
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) return 2;
  return 0;
}

std::string FileNamePart(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string FileExtension(std::string_view path) {
  const std::string_view name = path.substr(FileNameStart(path));
  // Only the name part is searched, so "/x.d/a" has no extension, and ".wav" on its own is all
  // extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(name.substr(dot));
}

std::string FolderPart(std::string_view path) {
  const size_t start = FileNameStart(path);
  if (start == 0) return {};
  // A start that follows no separator can only come from the drive rule, so the folder is the
  // drive itself.
  if (!IsSeparator(path[start - 1])) return std::string(path.substr(0, start));  // "C:"
  // Keep the root itself: "/" of "/a.wav", "C:\" of "C:\a.wav".
  if (start == 1) return std::string(path.substr(0, 1));
  // Start 3 with ':' at index 1 means "C:\name"; the separator at index 2 is kept as the root.
  if (start == 3 && path[1] == ':') return std::string(path.substr(0, 3));
  // Otherwise the separator before the name is dropped: "/x/a.wav" has start 3 and gives "/x".
  return std::string(path.substr(0, start - 1));
}

bool HasFolder(std::string_view path) { return FileNameStart(path) != 0; }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // An empty folder adds no separator, so joining "" and "a.wav" gives "a.wav".
  if (!joined.empty() && !IsSeparator(joined.back())) joined += kNativeSeparator;
  joined += name;
  return joined;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace tovak
