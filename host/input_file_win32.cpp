#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/input_file.h"
#include "platform/win32/wide_text.h"
#include "platform/regular_file.h"

namespace tovak::host {

std::string InputFileProblem(const std::string& path) {
  const std::wstring name = WideFromUtf8(path);
  struct _stat64 info;
  const bool stated = _wstat64(name.c_str(), &info) == 0;
  const int statError = stated ? ENOENT : errno;
  switch (KindOfPath(path)) {
    case PathKind::Missing:
      return "cannot open " + path + ": " + std::strerror(statError);
    case PathKind::Other: {
      // A device name ("NUL", "x\CON.wav") names the device in every folder.
      const bool folder = stated && (info.st_mode & _S_IFMT) == _S_IFDIR;
      return "cannot read " + path + ": it is " + (folder ? "a folder" : "a device") + ", not a file";
    }
    case PathKind::RegularFile:
      break;
  }
  // Opening proves the permission; the readers open the file again.
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  _close(fd);
  return {};
}

}  // namespace tovak::host
