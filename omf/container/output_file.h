// A file written front to back through a buffer, with the occasional patch
// of bytes already written. Every write is refused once the file would reach
// its size limit (just under 4 GiB: container offsets are 32-bit). The first
// failure sticks: bytes were lost, so every later write, patch and Close
// answers it and the file can never be finished with a gap in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "omf/container/bento_status.h"

namespace tovak::omf {

class OutputFile {
 public:
  static constexpr uint64_t kDefaultLimit = 0xFFFFFFFFull;

  ~OutputFile();
  BentoStatus Create(const std::string& path);
  bool IsOpen() const { return file_.is_open(); }
  uint64_t Position() const { return position_; }
  // Tests lower the limit to reach it without writing gigabytes.
  void SetSizeLimit(uint64_t limit) { limit_ = limit; }
  uint64_t sizeLimit() const { return limit_; }
  // The failure that stopped the writing, BentoStatus::kOk while there is none.
  BentoStatus failure() const { return failure_; }

  BentoStatus Write(const void* data, size_t length);
  BentoStatus WriteByteRepeated(uint8_t byte, size_t count);
  // Overwrites bytes written earlier; the end of the file does not move.
  BentoStatus Patch(uint64_t offset, const void* data, size_t length);
  // Flushes and closes; the file stays.
  BentoStatus Close();
  // Closes and deletes the file.
  void Discard();

 private:
  BentoStatus Flush();
  BentoStatus Fail(BentoStatus status);

  static constexpr size_t kBufferSize = 1 << 20;
  std::filebuf file_;
  std::string path_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t buffered_ = 0;
  uint64_t position_ = 0;  // logical end: flushed bytes plus buffered ones
  uint64_t limit_ = kDefaultLimit;
  BentoStatus failure_ = BentoStatus::kOk;
};

}  // namespace tovak::omf
