// Random-access reading of bytes from wherever a file image lives: a file on
// disk, or a value inside an OMF container. The chunk walker reads through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace tovak {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `count` bytes at `offset` and answers how many were read:
  // fewer at the end of the bytes, or after a read error (then Failed()).
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
  // True once a read failed for a reason other than reaching the end.
  virtual bool Failed() const = 0;
};

// A regular file read through the standard library's buffered stream.
class FileByteSource final : public ByteSource {
 public:
  // Opened() is false when the file cannot be opened.
  explicit FileByteSource(const std::string& path);
  bool Opened() const { return opened_; }
  uint64_t Size() const { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  bool Failed() const override { return failed_; }

 private:
  std::filebuf file_;
  uint64_t size_ = 0;
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace tovak
