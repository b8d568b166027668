// Results of the audio-file readers (0 is success).
#pragma once
#include <cstdint>

namespace tovak {

inline constexpr int32_t kAudioNoSuchFile = 2;
inline constexpr int32_t kAudioNotReadable = 22;  // not a kind we read, or malformed
inline constexpr int32_t kAudioReadError = 32;    // the file could not be opened or read

}  // namespace tovak
