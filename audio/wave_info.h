// Audio facts of a WAV or Broadcast WAVE file.
#pragma once
#include <cstdint>

#include "audio/audio_file_info.h"

namespace tovak {

// Fills `info` from the "fmt ", "data" and "bext" chunks of the WAV file at
// `path` (the last of each kind wins; their order does not matter). Answers
// 0; 22 when the file is not RIFF/WAVE, has no usable "fmt " chunk (no
// channels), or its sample data start past 4 GiB; 32 when it cannot be
// opened. On failure `info` is left as it was.
//
// frameCount is the data size over channels x bytes per sample of the
// sampleFormat code (three for 20/24-bit, two otherwise); for other widths
// (code 5: 8-bit, 32-bit, ...) it is counted from the format's block
// alignment instead. A data size running past the end of the file counts
// only the bytes present. timeReference is the full 64-bit BWF time reference.
int32_t ReadWaveInfo(const char* path, AudioFileInfo& info);

}  // namespace tovak
