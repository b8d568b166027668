#include "bytes/byte_source.h"

#include <filesystem>

namespace tovak {

FileByteSource::FileByteSource(const std::string& path) {
  // Only a regular file is opened: a pipe would block, a folder never ends.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return;
  stream_.open(path, std::ios::binary);
  if (!stream_) return;
  stream_.seekg(0, std::ios::end);
  const std::streamoff end = stream_.tellg();
  if (end < 0) return;
  size_ = static_cast<uint64_t>(end);
  opened_ = true;
}

size_t FileByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (!opened_ || count == 0 || offset >= size_) return 0;
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(offset));
  stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  const auto got = static_cast<size_t>(stream_.gcount());
  // A short read before the known end is an I/O error, not the end of the file.
  if (got < count && offset + got < size_) failed_ = true;
  return got;
}

}  // namespace tovak
