// Positioned reads from a file opened for reading, through a small block
// cache: metadata values are many and tiny, media values few and large.
// Memory stays the same whatever the file's size. Not thread-safe.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tovak::omf {

class RandomAccessFile {
 public:
  bool Open(const std::string& path);
  bool IsOpen() const { return file_.is_open(); }
  uint64_t Size() const { return size_; }
  // Reads exactly length bytes at offset; false when they are not all there.
  bool ReadAt(uint64_t offset, void* buffer, size_t length);

 private:
  static constexpr size_t kBlockSize = 32 * 1024;
  static constexpr size_t kBlocks = 8;
  struct Block {
    uint64_t index = UINT64_MAX;  // block number in the file
    uint64_t lastUse = 0;
    size_t valid = 0;             // bytes held (short at the end of the file)
    std::unique_ptr<uint8_t[]> data;
  };
  bool RawRead(uint64_t offset, void* buffer, size_t length);
  Block* LoadBlock(uint64_t index);

  std::filebuf file_;
  uint64_t size_ = 0;
  uint64_t clock_ = 0;
  Block blocks_[kBlocks];
};

}  // namespace tovak::omf
