// Audio facts of one media file on disk, kept with every clip that plays it.
#pragma once
#include <cstdint>

namespace tovak {

// Sample-format codes: 3 and 4 take three bytes a sample, all others two.
enum SampleFormatCode : uint32_t {
  kSampleFormat16Bit = 0,
  kSampleFormat20Bit = 3,
  kSampleFormat24Bit = 4,
  kSampleFormatOther = 5,
};

struct AudioFileInfo {
  uint64_t timeReference = 0;  // Broadcast WAVE time reference in samples, 0 when none
  uint32_t sampleRateCode = 0; // a sample-rate code
  uint32_t channelCount = 0;
  uint32_t sampleFormat = 0;   // a SampleFormatCode
  uint64_t frameCount = 0;     // sample frames
  uint32_t dataOffset = 0;     // byte offset of the first sample
  uint32_t bigEndian = 0;      // 1 for AIFF sample data
};

}  // namespace tovak
