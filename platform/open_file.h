// The one way the product turns a path into an open file or a file-system
// path. Paths are UTF-8 everywhere in the product; on a system whose file
// names are not bytes (Windows) they are converted here, so a name with any
// characters names the same file on every system.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tovak {

// std::fopen of a UTF-8 path; null when the file cannot be opened.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// Opens a stream buffer on a UTF-8 path; false when it cannot.
bool OpenFileBuffer(std::filebuf& file, const std::string& utf8Path, std::ios::openmode mode);

// The std::filesystem path for a UTF-8 path. Never build one from a plain
// std::string elsewhere: on Windows that would read the bytes in the ANSI
// code page and name another file, or none.
std::filesystem::path FileSystemPath(const std::string& utf8Path);

// The UTF-8 text of a std::filesystem path.
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace tovak
