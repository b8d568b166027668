// Headers of the audio file images embedded in OMF media data, and the
// descriptor summaries, in the shapes the toolkit writes them: a WAVE image
// is RIFF/WAVE with a 16-byte PCM "fmt " chunk and "data" (samples from byte
// 44, little-endian); an AIFF-C image is FORM/AIFC with a 38-byte COMM chunk
// ("NONE") and SSND (samples from byte 74, big-endian). No FVER chunk.
#pragma once
#include <cstdint>
#include <string>

#include "omf/objects/omf_types.h"

namespace tovak::omf {

enum class AudioImageKind { kWave, kAifc };

struct AudioImageFormat {
  AudioImageKind kind = AudioImageKind::kWave;
  uint32_t channels = 1;
  uint32_t bitsPerSample = 16;
  omfRational_t sampleRate{44100, 1};
};

constexpr size_t kWaveHeaderSize = 44;
constexpr size_t kAifcHeaderSize = 74;
inline size_t AudioHeaderSize(AudioImageKind k) {
  return k == AudioImageKind::kWave ? kWaveHeaderSize : kAifcHeaderSize;
}
uint32_t BytesPerSample(uint32_t bitsPerSample);

// The image's header for frames sample frames; sizes that would pass 32 bits
// are the caller's to refuse (the container cannot hold such an image).
std::string AudioImageHeader(const AudioImageFormat& format, uint64_t frames);
// The descriptor summary: 36 bytes for WAVE (up to the end of "fmt "),
// 74 bytes for AIFF-C (frame count 0, empty SSND).
std::string AudioSummary(const AudioImageFormat& format);

}  // namespace tovak::omf
