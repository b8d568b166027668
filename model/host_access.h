// The values Export hands to the export side: the settings it needs and the
// host's four audio functions. The function types are the host header's
// (the plug-in checks that they are the same); they are spelt out here so the
// converters need nothing from the plug-in frame.
#pragma once
#include <cstdint>

namespace tovak {

using CurrentSourceFn = int32_t (*)();
using SourceLengthFn = uint64_t (*)(uint32_t sourceNumber);
using SourceFormatFn = int32_t (*)(uint32_t sourceNumber, uint32_t* channelCount, uint32_t* bitsPerSample,
                                   uint32_t zero1, uint32_t zero2);
using ReadAudioFn = uint32_t (*)(void* buffer, uint32_t bufferSize, uint32_t depthFlag, uint32_t secondFlag,
                                 uint32_t sourceNumber, uint32_t channel, uint32_t positionLow,
                                 uint32_t positionHigh, uint32_t frameCount, uint32_t zero, uint32_t* status);

struct HostAccessTable {
  uint32_t audioFormat = 0;
  uint32_t bitDepthOption = 0;
  uint32_t sampleRateCode = 0;
  CurrentSourceFn currentSourceFn = nullptr;
  SourceLengthFn sourceLengthFn = nullptr;
  SourceFormatFn sourceFormatFn = nullptr;
  ReadAudioFn readAudioFn = nullptr;
};

}  // namespace tovak
