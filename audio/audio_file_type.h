// The kind of an audio file, decided by its name's extension.
#pragma once
#include <cstdint>
#include <string_view>

namespace tovak {

// Audio format tags as the host sees them.
inline constexpr uint32_t kAudioFileTypeAiff = 0x41494646;     // "AIFF"
inline constexpr uint32_t kAudioFileTypeWave = 0x42574156;     // "BWAV"
inline constexpr uint32_t kAudioFileTypeSd2 = 0x53643266;      // "Sd2f"
inline constexpr uint32_t kAudioFileTypeUnknown = 0x3F3F3F3F;  // "????"

// By the text from the path's last "." on, ignoring case: ".WAV", ".AIF" and
// ".SD2" give their tags; anything else (".aiff", ".aifc", ".wave" included)
// or no extension gives kAudioFileTypeUnknown.
uint32_t AudioFileTypeOf(std::string_view path);

}  // namespace tovak
