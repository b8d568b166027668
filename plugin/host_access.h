// The values Export hands to the export side: the settings it needs and the
// host's four audio functions.
#pragma once
#include <cstdint>

#include "plugin/tovakomf_host.h"

namespace tovak {

struct HostAccessTable {
  uint32_t audioFormat = 0;
  uint32_t bitDepthOption = 0;
  uint32_t sampleRateCode = 0;
  TovakCurrentSourceFn currentSourceFn = nullptr;
  TovakSourceLengthFn sourceLengthFn = nullptr;
  TovakSourceFormatFn sourceFormatFn = nullptr;
  TovakReadAudioFn readAudioFn = nullptr;
};

}  // namespace tovak
