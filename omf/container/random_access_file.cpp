/*
 * Serves positioned reads of a regular file through eight 32 KiB cache blocks, replacing the least
 * recently used one. Reads of a block size or more go straight to the file. Open records the size
 * by seeking to the end. ReadAt checks every range against that size and either calls RawRead
 * directly or copies through LoadBlock, which finds or refills a block and stamps it from the
 * shared clock_ counter.
 */
#include "omf/container/random_access_file.h"

#include <algorithm>
#include <cstring>

#include "platform/open_file.h"
#include "platform/regular_file.h"

namespace tovak::omf {

bool RandomAccessFile::Open(const std::string& path) {
  // Only a regular file: a folder would open as an endless stream and a pipe
  // would block the reader.
  if (!IsRegularFile(path) || !OpenFileBuffer(file_, path, std::ios::in | std::ios::binary)) return false;
  // The cache below does the buffering; the stream's own buffer would only
  // be refilled after every seek.
  file_.pubsetbuf(nullptr, 0);
  // The end offset is the file size; if the seek fails, the file is closed and Open reports
  // failure.
  auto end = file_.pubseekoff(0, std::ios::end, std::ios::in);
  if (end == std::streampos(std::streamoff(-1))) {
    file_.close();
    return false;
  }
  size_ = static_cast<uint64_t>(std::streamoff(end));
  return true;
}

bool RandomAccessFile::RawRead(uint64_t offset, void* buffer, size_t length) {
  if (offset > size_ || length > size_ - offset) return false;
  auto pos = file_.pubseekpos(std::streampos(std::streamoff(offset)), std::ios::in);
  if (pos == std::streampos(std::streamoff(-1))) return false;
  auto got = file_.sgetn(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
  return got == static_cast<std::streamsize>(length);
}

RandomAccessFile::Block* RandomAccessFile::LoadBlock(uint64_t index) {
  // One pass both looks for a hit and picks the block with the smallest lastUse; blocks never used
  // have lastUse 0 and are taken first.
  Block* victim = &blocks_[0];
  for (Block& b : blocks_) {
    if (b.index == index) {
      b.lastUse = ++clock_;
      return &b;
    }
    if (b.lastUse < victim->lastUse) victim = &b;
  }
  // Block memory is allocated on first use and kept for reuse.
  if (!victim->data) victim->data = std::make_unique<uint8_t[]>(kBlockSize);
  uint64_t start = index * kBlockSize;
  // The last block may be short: with a size of 40,000, block 1 starts at 32,768 and holds 7,232
  // bytes.
  size_t valid = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size_ - start));
  // The block is marked empty before reading, so a failed read cannot leave stale bytes labelled
  // with the new index.
  victim->index = UINT64_MAX;
  if (!RawRead(start, victim->data.get(), valid)) return nullptr;
  victim->index = index;
  victim->valid = valid;
  victim->lastUse = ++clock_;
  return victim;
}

bool RandomAccessFile::ReadAt(uint64_t offset, void* buffer, size_t length) {
  if (offset > size_ || length > size_ - offset) return false;
  // A request of a whole block or more skips the cache and so does not evict the small cached
  // values.
  if (length >= kBlockSize) return RawRead(offset, buffer, length);
  auto* out = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    Block* b = LoadBlock(offset / kBlockSize);
    if (!b) return false;
    size_t inBlock = static_cast<size_t>(offset % kBlockSize);
    if (inBlock >= b->valid) return false;
    size_t n = std::min(length, b->valid - inBlock);
    std::memcpy(out, b->data.get() + inBlock, n);
    out += n;
    offset += n;
    length -= n;
  }
  return true;
}

}  // namespace tovak::omf
