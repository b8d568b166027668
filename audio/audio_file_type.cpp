/*
 * Decides an audio file's kind in two ways. AudioFileTypeOfContent opens the file and compares its
 * first twelve bytes with the RIFF/WAVE and FORM/AIFF/AIFC signatures. AudioFileTypeOf looks only
 * at the text from the path's last dot. AudioFileTypeOfFile tries the content first and falls back
 * to the name, so the extension matters only when the bytes are unreadable or unrecognised.
 */
#include "audio/audio_file_type.h"

#include <cstring>

#include "bytes/byte_source.h"

namespace tovak {
namespace {

// Only ASCII a to z are folded, so `upper` must be given in upper case; the length check comes
// first, so ".wave" never matches ".WAV".
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

uint32_t AudioFileTypeOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return kAudioFileTypeUnknown;
  const std::string_view extension = path.substr(dot);
  if (EqualsIgnoringCase(extension, ".WAV")) return kAudioFileTypeWave;
  if (EqualsIgnoringCase(extension, ".AIF")) return kAudioFileTypeAiff;
  if (EqualsIgnoringCase(extension, ".SD2")) return kAudioFileTypeSd2;
  return kAudioFileTypeUnknown;
}

uint32_t AudioFileTypeOfContent(const char* path) {
  FileByteSource file(path);
  uint8_t head[12];
  if (!file.Opened() || file.ReadAt(0, head, sizeof head) != sizeof head) return kAudioFileTypeUnknown;
  if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return kAudioFileTypeWave;
  if (std::memcmp(head, "FORM", 4) == 0 &&
      (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
    return kAudioFileTypeAiff;
  return kAudioFileTypeUnknown;
}

uint32_t AudioFileTypeOfFile(const char* path) {
  const uint32_t byContent = AudioFileTypeOfContent(path);
  return byContent != kAudioFileTypeUnknown ? byContent : AudioFileTypeOf(path);
}

}  // namespace tovak
