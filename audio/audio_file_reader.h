// Folder audio/: the audio facts of WAV, Broadcast WAVE and AIFF files on
// disk. Includes bytes/ and time/ only.
//
// Entry point for the audio facts of a media file on disk.
#pragma once
#include <cstdint>

#include "audio/audio_file_info.h"

namespace tovak {

// Picks the reader by the file's content, or by its extension when the
// content is neither WAVE nor AIFF (see AudioFileTypeOfFile). Answers 2 when
// no regular file exists at the path (info untouched); otherwise info is
// first reset to all zeros and the answer is 22 for a file of no readable
// kind (".sd2" included) or the reader's result (0, 22 malformed, 32
// unreadable).
int32_t ReadAudioFileInfo(const char* path, AudioFileInfo& info);

}  // namespace tovak
