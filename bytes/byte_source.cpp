#include "bytes/byte_source.h"

#include "platform/open_file.h"
#include "platform/regular_file.h"

namespace tovak {

FileByteSource::FileByteSource(const std::string& path) {
  // Only a regular file is opened: a pipe would block, a folder never ends.
  if (!IsRegularFile(path) || !OpenFileBuffer(file_, path, std::ios::in | std::ios::binary)) return;
  const std::streamoff end = file_.pubseekoff(0, std::ios::end, std::ios::in);
  if (end < 0) return;
  size_ = static_cast<uint64_t>(end);
  opened_ = true;
}

size_t FileByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (!opened_ || count == 0 || offset >= size_) return 0;
  const auto at = static_cast<std::streamoff>(offset);
  if (file_.pubseekpos(at, std::ios::in) != std::streampos(at)) {
    failed_ = true;
    return 0;
  }
  const std::streamsize read = file_.sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  const auto got = read > 0 ? static_cast<size_t>(read) : 0;
  // A short read before the known end is an I/O error, not the end of the file.
  if (got < count && offset + got < size_) failed_ = true;
  return got;
}

}  // namespace tovak
