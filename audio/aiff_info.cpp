#include "audio/aiff_info.h"

#include <cmath>
#include <cstring>

#include "adl/sample_rate.h"
#include "audio/audio_status.h"
#include "audio/file_bytes.h"

namespace tovak {
namespace {

using audio_detail::LoadBe16;
using audio_detail::LoadBe32;
using audio_detail::ReadBytes;
using audio_detail::SkipBytes;

constexpr size_t kCommonSize = 18;     // channels, frames, sample size, rate
constexpr size_t kSoundHeaderSize = 8; // offset, block size

// Integer part of the rate as an unsigned 32-bit value; 0 (an unrecognised
// rate) for infinities, NaN, negative and too large values.
uint32_t WholeRate(double rate) {
  if (!(rate >= 0.0) || rate >= 4294967296.0) return 0;
  return static_cast<uint32_t>(rate);
}

}  // namespace

double ExtendedToDouble(const uint8_t bytes[10]) {
  const bool negative = (bytes[0] & 0x80) != 0;
  const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
  const uint32_t hi = LoadBe32(bytes + 2);
  const uint32_t lo = LoadBe32(bytes + 6);
  double value;
  if (exponent == 0 && hi == 0 && lo == 0) {
    value = 0.0;
  } else if (exponent == 0x7FFF) {
    value = HUGE_VAL;
  } else {
    value = std::ldexp(static_cast<double>(hi), exponent - 16383 - 31) +
            std::ldexp(static_cast<double>(lo), exponent - 16383 - 63);
  }
  return negative ? -value : value;
}

int32_t WalkAiffChunks(std::FILE* file, AiffChunkValues& values) {
  values = AiffChunkValues{};
  bool haveForm = false, haveCommon = false, haveSound = false;
  uint8_t common[kCommonSize];
  uint64_t soundPosition = 0;
  uint32_t soundOffset = 0;
  uint64_t position = 0;
  uint64_t end = 0;

  for (bool first = true;; first = false) {
    uint8_t header[8];
    const size_t got = ReadBytes(file, header, sizeof header);
    if (std::ferror(file)) return kAudioReadError;
    if (got != sizeof header) return 0;  // the file ends inside its FORM
    const uint32_t size = LoadBe32(header + 4);
    uint64_t consumed = 8;
    // Chunks are padded to an even length, whatever their kind.
    uint64_t next = position + 8 + size + (size & 1);

    if (std::memcmp(header, "FORM", 4) == 0) {
      // The walk goes into the FORM; chunk headers that would start at or
      // after its size minus 8 are not read.
      end = position + size > 8 ? position + size - 8 : 0;
      uint8_t formType[4];
      consumed += ReadBytes(file, formType, sizeof formType);
      haveForm = true;
      next = position + 12;
    } else if (std::memcmp(header, "COMM", 4) == 0) {
      // Only the fields we use; AIFF-C's compression fields follow them.
      if (size >= kCommonSize) {
        const size_t read = ReadBytes(file, common, kCommonSize);
        consumed += read;
        haveCommon = read == kCommonSize;
      }
    } else if (std::memcmp(header, "SSND", 4) == 0) {
      if (size >= kSoundHeaderSize) {
        uint8_t sound[kSoundHeaderSize];
        const size_t read = ReadBytes(file, sound, sizeof sound);
        consumed += read;
        if (read == sizeof sound) {
          haveSound = true;
          soundPosition = position + 16;
          soundOffset = LoadBe32(sound);
        }
      }
    }
    if (std::ferror(file)) return kAudioReadError;

    if (haveForm && haveCommon && haveSound) {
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
    if (first && !haveForm) return 0;
    if (next >= end) return 0;
    if (!SkipBytes(file, next - (position + consumed))) return kAudioReadError;
    position = next;
  }
}

int32_t ReadAiffInfo(const char* path, AudioFileInfo& info) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return kAudioReadError;
  AiffChunkValues values;
  const int32_t status = WalkAiffChunks(file, values);
  std::fclose(file);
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
