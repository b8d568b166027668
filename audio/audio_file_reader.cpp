#include "audio/audio_file_reader.h"

#include <filesystem>

#include "audio/aiff_info.h"
#include "audio/audio_file_type.h"
#include "audio/audio_status.h"
#include "audio/wave_info.h"

namespace tovak {

int32_t ReadAudioFileInfo(const char* path, AudioFileInfo& info) {
  std::error_code error;
  if (path == nullptr || !std::filesystem::exists(path, error)) return kAudioNoSuchFile;
  const uint32_t type = AudioFileTypeOf(path);
  info = AudioFileInfo{};
  switch (type) {
    case kAudioFileTypeAiff: return ReadAiffInfo(path, info);
    case kAudioFileTypeWave: return ReadWaveInfo(path, info);
    default: return kAudioNotReadable;
  }
}

}  // namespace tovak
