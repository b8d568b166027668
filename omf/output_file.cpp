/*
 * Writes a file through a fixed buffer while counting the bytes written so far; Patch uses that
 * count to rewrite earlier bytes in place. Create must come first. Write and WriteByteRepeated
 * append, Patch goes back, and Close flushes and closes. Discard closes the file and deletes it,
 * and the destructor runs Discard on a file still open. The first write failure is kept in
 * failure_ and returned by every later Write, Patch and Close.
 */
#include "omf/output_file.h"

#include <cstring>
#include <filesystem>

#include "omf/omf_write_status.h"

namespace tovak::omf {

OutputFile::~OutputFile() {
  // A file that was never closed is taken as unfinished and removed from disk.
  if (file_.is_open()) Discard();
}

omfErr_t OutputFile::Create(const std::string& path) {
  if (file_.is_open()) return OM_ERR_WRONG_ORDER;
  if (!file_.open(path, std::ios::out | std::ios::binary | std::ios::trunc))
    return OM_ERR_CREATE_FAILED;
  path_ = path;
  buffer_ = std::make_unique<uint8_t[]>(kBufferSize);
  buffered_ = 0;
  position_ = 0;
  failure_ = OM_ERR_NONE;
  return OM_ERR_NONE;
}

// Keeping the status makes every later write call return it without touching the file.
omfErr_t OutputFile::Fail(omfErr_t status) {
  failure_ = status;
  return status;
}

omfErr_t OutputFile::Flush() {
  if (buffered_ == 0) return OM_ERR_NONE;
  std::streamsize n = static_cast<std::streamsize>(buffered_);
  if (file_.sputn(reinterpret_cast<const char*>(buffer_.get()), n) != n) return Fail(OM_ERR_WRITE_FAILED);
  buffered_ = 0;
  return OM_ERR_NONE;
}

omfErr_t OutputFile::Write(const void* data, size_t length) {
  if (!file_.is_open()) return OM_ERR_NOT_WRITABLE;
  if (failure_) return failure_;
  // The check is written as a subtraction so it cannot overflow; every accepted write keeps
  // position_ at or below limit_.
  if (length > limit_ - position_) return Fail(OM_ERR_FILE_TOO_LARGE);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (length >= kBufferSize / 4) {
    // Large pieces (media blocks) go to the file without another copy.
    if (omfErr_t s = Flush()) return s;
    // The buffered bytes were flushed just before, so the file keeps the order of the calls.
    std::streamsize n = static_cast<std::streamsize>(length);
    if (file_.sputn(reinterpret_cast<const char*>(p), n) != n) return Fail(OM_ERR_WRITE_FAILED);
    position_ += length;
    return OM_ERR_NONE;
  }
  while (length > 0) {
    size_t n = std::min(length, kBufferSize - buffered_);
    std::memcpy(buffer_.get() + buffered_, p, n);
    buffered_ += n;
    position_ += n;
    p += n;
    length -= n;
    // The buffer is written out only when full, so at most kBufferSize bytes wait in memory.
    if (buffered_ == kBufferSize)
      if (omfErr_t s = Flush()) return s;
  }
  return OM_ERR_NONE;
}

omfErr_t OutputFile::WriteByteRepeated(uint8_t byte, size_t count) {
  // Each piece goes through Write, so the size limit and failure handling apply as they do to any
  // data.
  uint8_t chunk[256];
  std::memset(chunk, byte, sizeof chunk);
  while (count > 0) {
    size_t n = std::min(count, sizeof chunk);
    if (omfErr_t s = Write(chunk, n)) return s;
    count -= n;
  }
  return OM_ERR_NONE;
}

omfErr_t OutputFile::Patch(uint64_t offset, const void* data, size_t length) {
  if (!file_.is_open()) return OM_ERR_NOT_WRITABLE;
  if (failure_) return failure_;
  // Only bytes already written may be patched: offset plus length must not pass position_, and the
  // check is arranged so it cannot overflow.
  if (offset > position_ || length > position_ - offset) return OM_ERR_WRONG_ORDER;
  // Bytes still in the buffer are written first; otherwise a patch into them would be overwritten
  // when they are flushed later.
  if (omfErr_t s = Flush()) return s;
  auto at = static_cast<std::streamoff>(offset);
  // Seeks back, writes, and returns to the end, so later appends continue after the last byte.
  if (file_.pubseekpos(at, std::ios::out) != std::streampos(at) ||
      file_.sputn(static_cast<const char*>(data), static_cast<std::streamsize>(length)) !=
          static_cast<std::streamsize>(length) ||
      file_.pubseekoff(0, std::ios::end, std::ios::out) == std::streampos(std::streamoff(-1)))
    return Fail(OM_ERR_WRITE_FAILED);
  return OM_ERR_NONE;
}

omfErr_t OutputFile::Close() {
  if (!file_.is_open()) return OM_ERR_NOT_WRITABLE;
  // A kept failure is returned instead of flushing. The file is closed either way and stays on
  // disk.
  omfErr_t s = failure_ ? failure_ : Flush();
  if (!file_.close() && s == OM_ERR_NONE) s = OM_ERR_WRITE_FAILED;
  buffer_.reset();
  return s;
}

void OutputFile::Discard() {
  if (file_.is_open()) file_.close();
  buffer_.reset();
  buffered_ = 0;
  // With the error-code form of remove, a failed removal does not throw, and its error is ignored.
  if (!path_.empty()) {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
}

}  // namespace tovak::omf
