#include "platform/open_file.h"

namespace tovak {

// The stream library opens a std::filesystem path with the system's own
// characters, so only the path needs converting.
bool OpenFileBuffer(std::filebuf& file, const std::string& utf8Path, std::ios::openmode mode) {
  if (utf8Path.empty()) return false;
  return file.open(FileSystemPath(utf8Path), mode) != nullptr;
}

}  // namespace tovak
