/*
 * Converts between bytes and samples at three bytes for codes 3 and 4 and two otherwise; division
 * truncates.
 */
#include "audio/sample_format.h"

#include "audio/audio_file_info.h"

namespace tovak {

uint32_t BytesPerSample(uint32_t sampleFormat) {
  return (sampleFormat == kSampleFormat20Bit || sampleFormat == kSampleFormat24Bit) ? 3 : 2;
}

uint64_t SamplesInBytes(uint32_t sampleFormat, uint64_t bytes) {
  return bytes / BytesPerSample(sampleFormat);
}

uint32_t BytesForSamples(uint32_t sampleFormat, uint64_t samples) {
  const uint32_t width = BytesPerSample(sampleFormat);
  // Checked before multiplying: 0x55555556 samples at three bytes would pass 32 bits and saturate
  // instead.
  if (samples > UINT32_MAX / width) return UINT32_MAX;
  return static_cast<uint32_t>(samples * width);
}

}  // namespace tovak
