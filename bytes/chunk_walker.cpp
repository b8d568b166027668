/*
 * Walks RIFF/IFF chunks through a ByteSource: it reads each 8-byte header, hands the chunk to a
 * visitor and skips to the next even-aligned header. The walk ends on a short header, a stop, a
 * read error or the chunk cap. `ReadChunkData` reads a chunk's body into a zero-filled buffer.
 */
#include "bytes/chunk_walker.h"

#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"

namespace tovak {

bool Chunk::Is(const char* tag) const { return std::memcmp(id, tag, 4) == 0; }

ChunkWalkEnd WalkChunks(ByteSource& source, const ChunkWalk& walk,
                        const std::function<ChunkAction(const Chunk&)>& visit) {
  uint64_t position = walk.start;
  // `count` counts the headers already visited, so a `maxChunks` of 3 stops with kTooMany before a
  // fourth header is read.
  for (uint32_t count = 0; position < walk.limit; ++count) {
    if (walk.maxChunks != 0 && count >= walk.maxChunks) return ChunkWalkEnd::kTooMany;
    uint8_t raw[8];
    // A header cut short counts as the end of the chunks unless the source reports a real read
    // failure.
    if (source.ReadAt(position, raw, sizeof raw) != sizeof raw)
      return source.Failed() ? ChunkWalkEnd::kReadError : ChunkWalkEnd::kEnd;
    Chunk chunk;
    std::memcpy(chunk.id, raw, 4);
    chunk.size = LoadU32(raw + 4, walk.bigEndian);
    chunk.header = position;
    chunk.body = position + 8;
    if (visit(chunk) == ChunkAction::kStop) return ChunkWalkEnd::kStopped;
    // The visitor reads through the same source, so a failure during its reads ends the walk here.
    if (source.Failed()) return ChunkWalkEnd::kReadError;
    // The pad byte keeps headers at even offsets: a 7-byte body at offset 20 puts the next header
    // at 20+7+1 = 28.
    position = chunk.body + chunk.size + (chunk.size & 1);
  }
  return ChunkWalkEnd::kEnd;
}

size_t ReadChunkData(ByteSource& source, const Chunk& chunk, uint8_t* buffer, size_t capacity) {
  const size_t wanted = std::min<size_t>(chunk.size, capacity);
  const size_t got = wanted > 0 ? source.ReadAt(chunk.body, buffer, wanted) : 0;
  // Bytes beyond those read are zeroed, so fields of a short or truncated chunk read as 0.
  if (capacity > got) std::memset(buffer + got, 0, capacity - got);
  return got;
}

}  // namespace tovak
