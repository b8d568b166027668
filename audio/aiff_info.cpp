#include "audio/aiff_info.h"

#include <cstring>

#include "audio/audio_status.h"
#include "bytes/byte_order.h"
#include "bytes/chunk_walker.h"
#include "time/sample_rate.h"

namespace tovak {
namespace {

constexpr size_t kCommonSize = 18;     // channels, frames, sample size, rate
constexpr size_t kSoundHeaderSize = 8; // offset, block size

// Integer part of the rate as an unsigned 32-bit value; 0 (an unrecognised
// rate) for infinities, NaN, negative and too large values.
uint32_t WholeRate(double rate) {
  if (!(rate >= 0.0) || rate >= 4294967296.0) return 0;
  return static_cast<uint32_t>(rate);
}

}  // namespace

int32_t WalkAiffChunks(ByteSource& file, AiffChunkValues& values) {
  values = AiffChunkValues{};
  uint8_t form[12];
  const size_t got = file.ReadAt(0, form, sizeof form);
  if (file.Failed()) return kAudioReadError;
  if (got < 8 || std::memcmp(form, "FORM", 4) != 0) return 0;
  // Chunk headers that would start at or after the FORM's size minus 8 are
  // not read.
  const uint32_t formSize = LoadBe32(form + 4);
  ChunkWalk walk;
  walk.bigEndian = true;
  walk.limit = formSize > 8 ? formSize - 8 : 0;

  bool haveCommon = false, haveSound = false;
  uint8_t common[kCommonSize];
  uint64_t soundPosition = 0;
  uint32_t soundOffset = 0;
  const ChunkWalkEnd end = WalkChunks(file, walk, [&](const Chunk& chunk) {
    // Only the fields we use; AIFF-C's compression fields follow them.
    if (chunk.Is("COMM") && chunk.size >= kCommonSize) {
      haveCommon = file.ReadAt(chunk.body, common, kCommonSize) == kCommonSize;
    } else if (chunk.Is("SSND") && chunk.size >= kSoundHeaderSize) {
      uint8_t sound[kSoundHeaderSize];
      if (file.ReadAt(chunk.body, sound, sizeof sound) == sizeof sound) {
        haveSound = true;
        soundPosition = chunk.body + 8;
        soundOffset = LoadBe32(sound);
      }
    }
    return haveCommon && haveSound ? ChunkAction::kStop : ChunkAction::kNext;
  });
  if (end == ChunkWalkEnd::kReadError) return kAudioReadError;
  if (!haveCommon || !haveSound) return 0;
  const uint64_t dataOffset = soundPosition + soundOffset;
  if (dataOffset > UINT32_MAX) return 0;
  values.found = true;
  values.channels = LoadBe16(common);
  values.sampleFrames = LoadBe32(common + 2);
  values.sampleSize = LoadBe16(common + 6);
  values.sampleRateCode = SampleRateCodeFromHz(WholeRate(ExtendedToDouble(common + 8)));
  values.dataOffset = static_cast<uint32_t>(dataOffset);
  return 0;
}

int32_t ReadAiffInfo(const char* path, AudioFileInfo& info) {
  FileByteSource file(path);
  if (!file.Opened()) return kAudioReadError;
  AiffChunkValues values;
  const int32_t status = WalkAiffChunks(file, values);
  if (status != 0) return status;
  // No channels is as unusable as a missing common chunk.
  if (!values.found || values.channels == 0) return kAudioNotReadable;

  info.sampleFormat = values.sampleSize == 16   ? kSampleFormat16Bit
                      : values.sampleSize == 20 ? kSampleFormat20Bit
                                                : kSampleFormat24Bit;
  info.channelCount = values.channels;
  info.bigEndian = 1;
  info.sampleRateCode = values.sampleRateCode;
  info.frameCount = values.sampleFrames;
  info.dataOffset = values.dataOffset;
  info.timeReference = 0;
  return 0;
}

}  // namespace tovak
