#include "audio/file_bytes.h"

namespace tovak::audio_detail {

size_t ReadBytes(std::FILE* file, void* buffer, size_t count) {
  return count == 0 ? 0 : std::fread(buffer, 1, count, file);
}

bool SkipBytes(std::FILE* file, uint64_t count) {
  // fseek takes a long, which is 32 bits on some platforms: go in steps.
  constexpr uint64_t kStep = uint64_t{1} << 30;
  while (count > 0) {
    const uint64_t step = count < kStep ? count : kStep;
    if (std::fseek(file, static_cast<long>(step), SEEK_CUR) != 0) return false;
    count -= step;
  }
  return true;
}

}  // namespace tovak::audio_detail
