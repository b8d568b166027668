#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/input_file.h"
#include "host/wide_text_win32.h"

namespace tovak::host {

std::string InputFileProblem(const std::string& path) {
  const std::wstring name = Wide(path);
  struct _stat64 info;
  if (_wstat64(name.c_str(), &info) != 0) return "cannot open " + path + ": " + std::strerror(errno);
  if ((info.st_mode & _S_IFMT) == _S_IFDIR) return "cannot read " + path + ": it is a folder, not a file";
  if ((info.st_mode & _S_IFMT) != _S_IFREG) return "cannot read " + path + ": it is a device, not a file";
  // Opening proves the permission; the readers open the file again.
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  _close(fd);
  return {};
}

}  // namespace tovak::host
