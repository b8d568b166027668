/*
 * Buffers sequential writes in a 1 MiB heap buffer and passes them to a std::filebuf, while
 * position_ tracks the logical end (flushed plus buffered bytes) against limit_. Create must come
 * first. Write, WriteByteRepeated and Patch then extend or amend the file, and Close or Discard
 * ends it. The destructor discards any file still open. Fail records an error in failure_, and
 * Write, Patch and Close return it before doing anything else, so a file with lost bytes cannot be
 * finished.
 */
#include "omf/container/output_file.h"

#include <cstring>

#include "platform/files.h"
#include "platform/open_file.h"

namespace tovak::omf {

OutputFile::~OutputFile() {
  // A file that was never closed through Close is deleted, so an abandoned write leaves no partial
  // file on disk.
  if (file_.is_open()) Discard();
}

BentoStatus OutputFile::Create(const std::string& path) {
  // Calling Create again on an open file is refused, since reopening would drop the buffered
  // bytes.
  if (file_.is_open()) return BentoStatus::kWrongOrder;
  if (!OpenFileBuffer(file_, path, std::ios::out | std::ios::binary | std::ios::trunc))
    return BentoStatus::kCreateFailed;
  path_ = path;
  buffer_ = std::make_unique<uint8_t[]>(kBufferSize);
  buffered_ = 0;
  position_ = 0;
  // Create clears the stored failure, so an object can be reused for a new path after Close.
  failure_ = BentoStatus::kOk;
  return BentoStatus::kOk;
}

BentoStatus OutputFile::Fail(BentoStatus status) {
  failure_ = status;
  return status;
}

BentoStatus OutputFile::Flush() {
  if (buffered_ == 0) return BentoStatus::kOk;
  std::streamsize n = static_cast<std::streamsize>(buffered_);
  // A short write marks the file failed; buffered_ keeps its count, but every later Write, Patch
  // and Close stops at the stored failure.
  if (file_.sputn(reinterpret_cast<const char*>(buffer_.get()), n) != n) return Fail(BentoStatus::kWriteFailed);
  buffered_ = 0;
  return BentoStatus::kOk;
}

BentoStatus OutputFile::Write(const void* data, size_t length) {
  if (!file_.is_open()) return BentoStatus::kNotWritable;
  if (failure_) return failure_;
  // Written as a subtraction so position_ + length cannot overflow; with limit 100 and position
  // 90, a length of 11 is refused and nothing is written.
  if (length > limit_ - position_) return Fail(BentoStatus::kFileTooLarge);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Pieces of at least 256 KiB (a quarter of the buffer) bypass it. The buffer is flushed first so
  // bytes reach the file in order.
  if (length >= kBufferSize / 4) {
    // Large pieces (media blocks) go to the file without another copy.
    if (BentoStatus s = Flush()) return s;
    std::streamsize n = static_cast<std::streamsize>(length);
    if (file_.sputn(reinterpret_cast<const char*>(p), n) != n) return Fail(BentoStatus::kWriteFailed);
    position_ += length;
    return BentoStatus::kOk;
  }
  while (length > 0) {
    // With 1,048,000 bytes buffered and 1,000 to write, 576 fill the buffer, it is flushed, and
    // the other 424 start it again.
    size_t n = std::min(length, kBufferSize - buffered_);
    std::memcpy(buffer_.get() + buffered_, p, n);
    buffered_ += n;
    position_ += n;
    p += n;
    length -= n;
    if (buffered_ == kBufferSize)
      if (BentoStatus s = Flush()) return s;
  }
  return BentoStatus::kOk;
}

BentoStatus OutputFile::WriteByteRepeated(uint8_t byte, size_t count) {
  uint8_t chunk[256];
  std::memset(chunk, byte, sizeof chunk);
  while (count > 0) {
    size_t n = std::min(count, sizeof chunk);
    if (BentoStatus s = Write(chunk, n)) return s;
    count -= n;
  }
  return BentoStatus::kOk;
}

BentoStatus OutputFile::Patch(uint64_t offset, const void* data, size_t length) {
  if (!file_.is_open()) return BentoStatus::kNotWritable;
  if (failure_) return failure_;
  // Only bytes already written can be patched: offset 10 and length 5 need position_ to be at
  // least 15. A refusal here is not stored as a failure.
  if (offset > position_ || length > position_ - offset) return BentoStatus::kWrongOrder;
  // Flushing first puts the patched range in the file and empties the buffer before the stream is
  // repositioned.
  if (BentoStatus s = Flush()) return s;
  auto at = static_cast<std::streamoff>(offset);
  // After the patch the stream seeks back to its end, so later flushes append rather than
  // overwrite.
  if (file_.pubseekpos(at, std::ios::out) != std::streampos(at) ||
      file_.sputn(static_cast<const char*>(data), static_cast<std::streamsize>(length)) !=
          static_cast<std::streamsize>(length) ||
      file_.pubseekoff(0, std::ios::end, std::ios::out) == std::streampos(std::streamoff(-1)))
    return Fail(BentoStatus::kWriteFailed);
  return BentoStatus::kOk;
}

BentoStatus OutputFile::Close() {
  if (!file_.is_open()) return BentoStatus::kNotWritable;
  // With a stored failure the flush is skipped, but the stream is still closed and the failure
  // returned.
  BentoStatus s = failure_ ? failure_ : Flush();
  // filebuf::close returns null on failure; that error is reported only if nothing failed earlier.
  if (!file_.close() && s == BentoStatus::kOk) s = BentoStatus::kWriteFailed;
  buffer_.reset();
  return s;
}

void OutputFile::Discard() {
  if (file_.is_open()) file_.close();
  buffer_.reset();
  buffered_ = 0;
  // path_ is set only by a successful Create, so a Discard before any Create deletes nothing.
  if (!path_.empty()) RemoveFile(path_);
}

}  // namespace tovak::omf
