/*
 * Steps through a RIFF file's chunks in file order and lets the callback choose for each one: read
 * a prefix into its buffer and see it in a second call, skip it, or stop. `position` tracks each
 * chunk's data offset arithmetically rather than by asking the file.
 */
#include "audio/riff_chunks.h"

#include <cstring>

#include "audio/audio_status.h"
#include "audio/file_bytes.h"

namespace tovak {

using audio_detail::LoadLe32;
using audio_detail::ReadBytes;
using audio_detail::SkipBytes;

int32_t WalkRiffChunks(std::FILE* file, std::string_view formType, RiffChunkCallback callback,
                       void* context) {
  uint8_t header[12];
  if (formType.size() != 4 || ReadBytes(file, header, sizeof header) != sizeof header ||
      std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, formType.data(), 4) != 0)
    return kAudioNotReadable;

  uint64_t position = 12;
  for (;;) {
    uint8_t raw[8];
    if (ReadBytes(file, raw, sizeof raw) != sizeof raw) return 0;
    RiffChunkHeader chunk;
    std::memcpy(chunk.id, raw, 4);
    chunk.size = LoadLe32(raw + 4);
    position += 8;
    // An odd size carries one pad byte, so a size of 5 advances 6.
    const uint64_t padded = uint64_t{chunk.size} + (chunk.size & 1);

    RiffReadBuffer buffer;
    switch (callback(kRiffPhaseHeader, chunk, position, buffer, context)) {
      case kRiffStop:
        return 0;
      case kRiffRead: {
        if (buffer.data == nullptr) buffer.capacity = 0;
        const size_t wanted = chunk.size < buffer.capacity ? chunk.size : buffer.capacity;
        const size_t got = wanted > 0 ? ReadBytes(file, buffer.data, wanted) : 0;
        // The unread tail is zeroed so the second call never sees stale bytes after a short read
        // or a chunk smaller than the buffer.
        if (buffer.capacity > got) std::memset(buffer.data + got, 0, buffer.capacity - got);
        // Skips the rest of the padded chunk; got never exceeds chunk.size, so this cannot
        // underflow.
        if (!SkipBytes(file, padded - got)) return kAudioNotReadable;
        const int answer = callback(kRiffPhaseData, chunk, position, buffer, context);
        if (answer == kRiffStop) return 0;
        if (answer == kRiffError) return kAudioNotReadable;
        break;
      }
      case kRiffSkip:
        if (!SkipBytes(file, padded)) return kAudioNotReadable;
        break;
      default:
        return kAudioNotReadable;
    }
    position += padded;
  }
}

}  // namespace tovak
