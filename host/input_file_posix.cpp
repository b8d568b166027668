#include "host/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovak::host {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

}  // namespace

std::string InputFileProblem(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return "cannot open " + path + ": " + std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "cannot read " + path + ": it is " + KindOf(info.st_mode) + ", not a file";
  // Opening proves the permission (without waiting, should a FIFO have
  // taken the file's place meanwhile); the readers open the file again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace tovak::host
