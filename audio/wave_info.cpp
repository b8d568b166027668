/*
 * Reads a RIFF/WAVE file by walking every chunk and letting ReadWaveChunk record the fmt, data and
 * bext fields into one WaveWalk. A later chunk of the same kind overwrites an earlier one. Only
 * after the walk does ReadWaveInfo check channels and data offset, clamp the data size to the
 * file, derive the frame count and copy the result out. As a result, `info` changes only on
 * success.
 */
#include "audio/wave_info.h"

#include <cstring>

#include "audio/audio_status.h"
#include "audio/sample_format.h"
#include "bytes/byte_order.h"
#include "bytes/chunk_walker.h"
#include "time/sample_rate.h"

namespace tovak {
namespace {

// Enough for the whole BWF "bext" fields up to the reserved area; "fmt "
// needs its first 16 bytes.
constexpr size_t kBextCapacity = 858;
constexpr size_t kFmtCapacity = 16;
constexpr size_t kBextTimeReference = 338;  // low word; the high word follows at 342

struct WaveWalk {
  AudioFileInfo info;
  uint32_t blockAlign = 0;
  uint32_t bitsPerSample = 0;
  uint32_t dataSize = 0;
  uint64_t dataOffset = 0;
  // One scratch buffer serves every chunk kind; it is sized for bext, the largest prefix read.
  uint8_t buffer[kBextCapacity];
};

uint32_t SampleFormatFromBits(uint32_t bits) {
  switch (bits) {
    case 16: return kSampleFormat16Bit;
    case 20: return kSampleFormat20Bit;
    case 24: return kSampleFormat24Bit;
    default: return kSampleFormatOther;
  }
}

void ReadWaveChunk(ByteSource& file, const Chunk& chunk, WaveWalk& walk) {
  if (chunk.Is("bext")) {
    ReadChunkData(file, chunk, walk.buffer, kBextCapacity);
    // A 64-bit sample count: long recordings at high rates pass 2^32.
    walk.info.timeReference = LoadLe64(walk.buffer + kBextTimeReference);
  } else if (chunk.Is("fmt ")) {
    ReadChunkData(file, chunk, walk.buffer, kFmtCapacity);
    const uint8_t* bytes = walk.buffer;
    walk.info.sampleRateCode = SampleRateCodeFromHz(LoadLe32(bytes + 4));
    walk.info.channelCount = LoadLe16(bytes + 2);
    walk.blockAlign = LoadLe16(bytes + 12);
    walk.bitsPerSample = LoadLe16(bytes + 14);
    walk.info.sampleFormat = SampleFormatFromBits(walk.bitsPerSample);
  } else if (chunk.Is("data")) {
    walk.dataSize = chunk.size;
    walk.dataOffset = chunk.body;
  }
}

uint64_t FrameCount(const WaveWalk& walk, uint64_t dataSize) {
  const AudioFileInfo& info = walk.info;
  if (info.sampleFormat == kSampleFormatOther) {
    // Two bytes a sample is wrong for these widths; the block alignment is
    // the size of one frame.
    uint64_t frameBytes = walk.blockAlign;
    // Without a block alignment, the frame size comes from bits rounded up to bytes: two channels
    // of 32 bits give 8.
    if (frameBytes == 0) frameBytes = uint64_t{info.channelCount} * ((walk.bitsPerSample + 7) / 8);
    if (frameBytes != 0) return dataSize / frameBytes;
  }
  // Reached only with nonzero channels, because ReadWaveInfo rejects zero first. For example,
  // 48000 bytes of 24-bit stereo give 48000 / 3 / 2 = 8000 frames.
  return SamplesInBytes(info.sampleFormat, dataSize) / info.channelCount;
}

}  // namespace

int32_t ReadWaveInfo(const char* path, AudioFileInfo& info) {
  FileByteSource file(path);
  if (!file.Opened()) return kAudioReadError;
  uint8_t header[12];
  if (file.ReadAt(0, header, sizeof header) != sizeof header || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return file.Failed() ? kAudioReadError : kAudioNotReadable;

  WaveWalk walk;
  const ChunkWalkEnd end = WalkChunks(file, ChunkWalk{}, [&](const Chunk& chunk) {
    ReadWaveChunk(file, chunk, walk);
    return ChunkAction::kNext;
  });
  if (end == ChunkWalkEnd::kReadError) return kAudioReadError;
  // The offset is checked here because it is narrowed to 32 bits below.
  if (walk.info.channelCount == 0 || walk.dataOffset > UINT32_MAX) return kAudioNotReadable;

  uint64_t dataSize = walk.dataSize;
  // A data chunk claiming more than the file holds counts only the bytes present: offset 44, size
  // 1000 and file size 500 give 456.
  if (walk.dataOffset + dataSize > file.Size())
    dataSize = file.Size() > walk.dataOffset ? file.Size() - walk.dataOffset : 0;

  walk.info.frameCount = FrameCount(walk, dataSize);
  walk.info.dataOffset = static_cast<uint32_t>(walk.dataOffset);
  walk.info.bigEndian = 0;
  info = walk.info;
  return 0;
}

}  // namespace tovak
