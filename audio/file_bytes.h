// Small helpers for reading audio-file headers with the C library's
// buffered files: exact reads, forward skips of any 32-bit size, and
// fixed-width numbers of either byte order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tovak::audio_detail {

// How many of `count` bytes were read (fewer at the end of the file or on
// an error; ferror tells which).
size_t ReadBytes(std::FILE* file, void* buffer, size_t count);

// Moves `count` bytes forward, past the end of the file if need be (the
// next read is then short). False when the file cannot seek.
bool SkipBytes(std::FILE* file, uint64_t count);

inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t LoadLe64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadLe32(p)) | static_cast<uint64_t>(LoadLe32(p + 4)) << 32;
}
inline uint16_t LoadBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t LoadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

}  // namespace tovak::audio_detail
