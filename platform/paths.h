// Path helpers. Paths here are native ('/'-separated on Linux, '\'-separated
// on Windows), but paths written on Windows reach us through OMF and ADL
// files on every system, so the file-name part is also found after a
// backslash or a drive letter.
#pragma once
#include <string>
#include <string_view>

namespace tovak {

// The separator the system puts between folders: '/', or '\' on Windows.
extern const char kNativeSeparator;

// Longest path the platform opens, its terminator included.
inline constexpr size_t kPathMax = 4096;

// Position where the file-name part begins: after the last '/' or '\', or
// after "X:" when the path is a bare drive-relative name.
size_t FileNameStart(std::string_view path);

// "a.wav" for "/x/a.wav", "C:\x\a.wav" and "C:a.wav"; the whole text when
// there is no separator.
std::string FileNamePart(std::string_view path);

// The extension of the file-name part with its dot (".wav"); empty when the
// name has none.
std::string FileExtension(std::string_view path);

// The path without its file-name part and without the separator before it:
// "/x" for "/x/a.wav", "/" for "/a.wav", "C:\x" for "C:\x\a.wav", empty for
// "a.wav".
std::string FolderPart(std::string_view path);

// True when the path names a folder before its file name.
bool HasFolder(std::string_view path);

// folder + the native separator + name, without doubling a separator the
// folder ends with.
std::string JoinPath(std::string_view folder, std::string_view name);

// Case-insensitive comparison of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tovak
