#include "audio/wave_info.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "adl/sample_rate.h"
#include "audio/audio_status.h"
#include "audio/file_bytes.h"
#include "audio/riff_chunks.h"
#include "audio/sample_format.h"

namespace tovak {
namespace {

using audio_detail::LoadLe16;
using audio_detail::LoadLe32;
using audio_detail::LoadLe64;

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
  uint8_t buffer[kBextCapacity];
};

bool IsChunk(const RiffChunkHeader& header, const char* id) {
  return std::memcmp(header.id, id, 4) == 0;
}

uint32_t SampleFormatFromBits(uint32_t bits) {
  switch (bits) {
    case 16: return kSampleFormat16Bit;
    case 20: return kSampleFormat20Bit;
    case 24: return kSampleFormat24Bit;
    default: return kSampleFormatOther;
  }
}

int WaveChunk(int phase, const RiffChunkHeader& header, uint64_t position,
              RiffReadBuffer& buffer, void* context) {
  auto& walk = *static_cast<WaveWalk*>(context);
  if (phase == kRiffPhaseHeader) {
    if (IsChunk(header, "bext") || IsChunk(header, "fmt ")) {
      buffer.data = walk.buffer;
      buffer.capacity = IsChunk(header, "bext") ? kBextCapacity : kFmtCapacity;
      return kRiffRead;
    }
    if (IsChunk(header, "data")) {
      walk.dataSize = header.size;
      walk.dataOffset = position;
    }
    return kRiffSkip;
  }
  if (phase != kRiffPhaseData) return kRiffError;
  const uint8_t* bytes = buffer.data;
  if (IsChunk(header, "bext")) {
    // A 64-bit sample count: long recordings at high rates pass 2^32.
    walk.info.timeReference = LoadLe64(bytes + kBextTimeReference);
  } else if (IsChunk(header, "fmt ")) {
    walk.info.sampleRateCode = SampleRateCodeFromHz(LoadLe32(bytes + 4));
    walk.info.channelCount = LoadLe16(bytes + 2);
    walk.blockAlign = LoadLe16(bytes + 12);
    walk.bitsPerSample = LoadLe16(bytes + 14);
    walk.info.sampleFormat = SampleFormatFromBits(walk.bitsPerSample);
  }
  return kRiffGoOn;
}

uint64_t FrameCount(const WaveWalk& walk, uint64_t dataSize) {
  const AudioFileInfo& info = walk.info;
  if (info.sampleFormat == kSampleFormatOther) {
    // Two bytes a sample is wrong for these widths; the block alignment is
    // the size of one frame.
    uint64_t frameBytes = walk.blockAlign;
    if (frameBytes == 0) frameBytes = uint64_t{info.channelCount} * ((walk.bitsPerSample + 7) / 8);
    if (frameBytes != 0) return dataSize / frameBytes;
  }
  return SamplesInBytes(info.sampleFormat, dataSize) / info.channelCount;
}

}  // namespace

int32_t ReadWaveInfo(const char* path, AudioFileInfo& info) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return kAudioReadError;
  WaveWalk walk;
  int32_t status = WalkRiffChunks(file, "WAVE", WaveChunk, &walk);
  std::fclose(file);
  if (status != 0) return status;
  if (walk.info.channelCount == 0 || walk.dataOffset > UINT32_MAX) return kAudioNotReadable;

  uint64_t dataSize = walk.dataSize;
  std::error_code error;
  const uint64_t fileSize = std::filesystem::file_size(path, error);
  if (!error && walk.dataOffset + dataSize > fileSize)
    dataSize = fileSize > walk.dataOffset ? fileSize - walk.dataOffset : 0;

  walk.info.frameCount = FrameCount(walk, dataSize);
  walk.info.dataOffset = static_cast<uint32_t>(walk.dataOffset);
  walk.info.bigEndian = 0;
  info = walk.info;
  return 0;
}

}  // namespace tovak
