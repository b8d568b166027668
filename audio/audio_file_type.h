// The kind of an audio file: by its first bytes, or by its name's extension
// when the bytes say nothing.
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

// By the file's first twelve bytes: "RIFF" with form "WAVE" gives the WAVE
// tag, "FORM" with "AIFF" or "AIFC" the AIFF tag; anything else, or a file
// that cannot be read, gives kAudioFileTypeUnknown.
uint32_t AudioFileTypeOfContent(const char* path);

// The content's type when it has one, else the extension's: an AIFF named
// ".aiff", a WAVE named ".bwf" or ".raw" are read by what they hold.
uint32_t AudioFileTypeOfFile(const char* path);

}  // namespace tovak
