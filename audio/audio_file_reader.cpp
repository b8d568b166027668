#include "audio/audio_file_reader.h"

#include "platform/regular_file.h"
#include "audio/aiff_info.h"
#include "audio/audio_file_type.h"
#include "audio/audio_status.h"
#include "audio/wave_info.h"

namespace tovak {

int32_t ReadAudioFileInfo(const char* path, AudioFileInfo& info) {
  // Only a regular file is read: a folder, device or pipe counts as missing
  // and is never opened (a pipe would block).
  if (path == nullptr || !IsRegularFile(path)) return kAudioNoSuchFile;
  const uint32_t type = AudioFileTypeOfFile(path);
  info = AudioFileInfo{};
  switch (type) {
    case kAudioFileTypeAiff: return ReadAiffInfo(path, info);
    case kAudioFileTypeWave: return ReadWaveInfo(path, info);
    default: return kAudioNotReadable;
  }
}

}  // namespace tovak
