// Audio facts of an AIFF or AIFF-C file (both read alike; the compression
// type is not examined).
#pragma once
#include <cstdint>

#include "audio/audio_file_info.h"
#include "bytes/byte_source.h"

namespace tovak {

// What the chunk walk found.
struct AiffChunkValues {
  bool found = false;       // FORM, COMM and SSND were all seen
  uint32_t channels = 0;
  uint32_t sampleFrames = 0;
  uint32_t sampleSize = 0;  // bits
  uint32_t sampleRateCode = 0;
  uint32_t dataOffset = 0;  // SSND data position plus its offset field
};

// Walks the chunks of `file` within the first
// FORM's size, until FORM, COMM and SSND have all been seen, in any order.
// 32 on a read error reported by the C library, otherwise 0; `values.found`
// says whether all three were seen intact.
int32_t WalkAiffChunks(ByteSource& file, AiffChunkValues& values);

// Fills `info` from the AIFF file at `path`: 0; 22 when the file does not
// start with FORM, its FORM lacks COMM or SSND, COMM gives no channels, or the sample data start past
// 4 GiB; 32 when it cannot be opened or read. On failure `info` is left as
// it was. sampleFormat is 0 for 16-bit, 3 for 20-bit and 4 for every other
// size; bigEndian is 1 and timeReference 0.
int32_t ReadAiffInfo(const char* path, AudioFileInfo& info);

}  // namespace tovak
