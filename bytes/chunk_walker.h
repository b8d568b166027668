// The one walk over the chunks of RIFF (WAVE) and IFF (AIFF, AIFF-C) images,
// whether they are files on disk or values inside an OMF file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "bytes/byte_source.h"

namespace tovak {

struct Chunk {
  char id[4];          // four identifier characters, e.g. "fmt " or "COMM"
  uint32_t size = 0;   // bytes of data as the header states, without the pad byte
  uint64_t header = 0; // offset of the chunk's header
  uint64_t body = 0;   // offset of its data

  bool Is(const char* tag) const;
};

enum class ChunkAction { kNext, kStop };

enum class ChunkWalkEnd {
  kEnd,        // no further header before the limit, or a short header
  kStopped,    // the visitor answered kStop
  kReadError,  // the source failed
  kTooMany,    // more chunks than the walk allows
};

struct ChunkWalk {
  bool bigEndian = false;       // sizes big-endian (IFF) or little-endian (RIFF)
  uint64_t start = 12;          // first chunk header, after the form header
  uint64_t limit = UINT64_MAX;  // headers are read only at offsets below this
  uint32_t maxChunks = 0;       // 0: no cap
};

// Reads chunk headers one after another (each chunk padded to an even size)
// and hands each to `visit`, which reads what it needs through the source.
ChunkWalkEnd WalkChunks(ByteSource& source, const ChunkWalk& walk,
                        const std::function<ChunkAction(const Chunk&)>& visit);

// Reads up to `capacity` bytes of a chunk's data into `buffer` and zero-fills
// the rest (also when the data are cut short); answers the bytes read.
size_t ReadChunkData(ByteSource& source, const Chunk& chunk, uint8_t* buffer, size_t capacity);

}  // namespace tovak
