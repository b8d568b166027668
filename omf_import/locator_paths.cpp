/*
 * Works only on strings in locator paths. It extracts file names, builds the expected name and the
 * file filter for the locate dialog, and learns and applies a folder mapping in which '/' and '\'
 * match each other.
 */
#include "omf_import/locator_paths.h"

#include "platform/paths.h"

namespace tovak {

namespace {

bool IsSlash(char c) { return c == '/' || c == '\\'; }

bool SameCharacter(char a, char b) { return a == b || (IsSlash(a) && IsSlash(b)); }

}  // namespace

std::string LocatorFileName(std::string_view path) {
  size_t cut = path.find_last_of("/\\");
  // A colon counts only when there is no slash at all, so a drive letter such as C: in C:\a\b.wav
  // never cuts the path.
  if (cut == std::string_view::npos) cut = path.rfind(':');
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ExpectedFileName(std::string_view name) {
  std::string expected(name);
  for (char& c : expected) {
    switch (static_cast<unsigned char>(c)) {
      case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|': case 0x95:
        c = '_';
        break;
      default:
        break;
    }
  }
  return expected;
}

std::string LocateFilter(std::string_view name) {
  const std::string extension = FileExtension(name);
  if (EqualsIgnoringCase(extension, ".wav") || EqualsIgnoringCase(extension, ".bwf"))
    return "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||";
  if (EqualsIgnoringCase(extension, ".aif")) return "AIFF Files (*.aif)|*.aif|All Files (*.*)|*.*||";
  return "All Files (*.*)|*.*||";
}

bool LearnFolderMapping(std::string_view givenPath, std::string_view foundPath, FolderMapping& mapping) {
  size_t given = givenPath.size();
  size_t found = foundPath.size();
  // For example, given D:\Audio\Take\a.wav and found /mnt/x/Take/a.wav agree back through
  // \Take\a.wav, with each slash matching a backslash. That leaves D:\Audio as the old prefix and
  // /mnt/x as the new one.
  while (given > 0 && found > 0 && SameCharacter(givenPath[given - 1], foundPath[found - 1])) {
    --given;
    --found;
  }
  if (given == 0 || found == 0) return false;
  mapping.oldPrefix = std::string(givenPath.substr(0, given));
  mapping.newPrefix = std::string(foundPath.substr(0, found));
  return true;
}

bool ApplyFolderMapping(const FolderMapping& mapping, std::string_view path, std::string& mapped) {
  const std::string& prefix = mapping.oldPrefix;
  if (prefix.empty() || path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (!SameCharacter(path[i], prefix[i])) return false;
  std::string result = mapping.newPrefix;
  // Each separator in the remainder becomes kNativeSeparator, so the mapped path carries the
  // platform's separator whatever the locator wrote.
  for (char c : path.substr(prefix.size())) result += (c == '\\' || c == '/') ? kNativeSeparator : c;
  mapped = std::move(result);
  return true;
}

}  // namespace tovak
