// Sample data of an embedded WAVE or AIFF-C media value: the value is a
// complete audio file image, parsed by its chunks (clamped to the value) and
// read in blocks through the value's segments, never loaded whole.
#pragma once
#include <cstdint>
#include <string>

#include "omf/container/bento_container.h"
#include "omf/objects/omf_types.h"

namespace tovak::omf {

struct EmbeddedAudioFormat {
  bool aifc = false;           // AIFF-C (or AIFF) image; else RIFF WAVE
  uint32_t channels = 0;
  uint32_t bitsPerSample = 0;
  uint32_t bytesPerSample = 0; // per channel
  double sampleRate = 0;
  uint64_t dataOffset = 0;     // first sample byte inside the value
  uint64_t dataLength = 0;     // sample bytes inside the value
  uint64_t frames = 0;
  bool bigEndian = false;
  bool unsignedSamples = false;
};

// Parses the image's header; OM_ERR_MEDIA_FORMAT for anything that is not
// uncompressed PCM. detail names the fault.
omfErr_t ParseEmbeddedAudio(BentoContainer& bento, const BentoValue& value,
                            EmbeddedAudioFormat* format, std::string* detail);

}  // namespace tovak::omf
