// A walk over the chunks of a RIFF file, handing each to a callback that
// decides whether to read, skip or stop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace tovak {

struct RiffChunkHeader {
  char id[4];     // four identifier characters, e.g. "fmt "
  uint32_t size;  // bytes of data, not counting the pad byte of an odd size
};

// Where a chunk is read to when the callback answers kRiffRead.
struct RiffReadBuffer {
  uint8_t* data = nullptr;
  size_t capacity = 0;
};

enum RiffPhase : int {
  kRiffPhaseHeader = 0,  // a chunk's header has been read
  kRiffPhaseData = 1,    // the chunk has been read into the buffer
};

enum RiffAnswer : int {
  kRiffGoOn = 0,   // (phase 1) continue with the next chunk
  kRiffStop = 1,   // end the walk, successfully
  kRiffRead = 2,   // (phase 0) read the chunk into the buffer set by the callback
  kRiffSkip = 3,   // (phase 0) skip the chunk
  kRiffError = 4,  // end the walk; it answers 22
};

// `position` is the file offset of the chunk's data. In phase 0 the callback
// may set `buffer` before answering kRiffRead; min(capacity, size) bytes are
// read and the rest of the buffer is zero-filled (also when the file ends
// early), then the callback runs again in phase 1.
using RiffChunkCallback = int (*)(int phase, const RiffChunkHeader& header, uint64_t position,
                                  RiffReadBuffer& buffer, void* context);

// Walks the chunks after the 12-byte RIFF header of `file` (positioned at its
// start). 22 when the header is short, is not "RIFF", or its form type is not
// the four characters `formType` (exact case); 22 when the callback answers
// kRiffError or the file cannot skip forward; otherwise 0. The walk ends at
// the first short chunk header, so sizes past the end of the file end it.
int32_t WalkRiffChunks(std::FILE* file, std::string_view formType, RiffChunkCallback callback,
                       void* context);

}  // namespace tovak
