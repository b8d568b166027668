// WAVE and AIFF files assembled byte by byte, so that what a reader must
// find in them is known from the bytes alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::test {

using Bytes = std::vector<uint8_t>;

// A chunk: its four-character identifier, its size and its data, with the
// pad byte of an odd size.
Bytes Chunk(const std::string& id, const Bytes& data, bool bigEndian);

// A RIFF/WAVE file: "fmt " (16 bytes; 40 with the extensible layout, which
// names `tag` in its sub-format and 0xFFFE as its own tag), the chunks of
// `before`, then "data". A block alignment of 0 is channels x bytes of `bits`.
struct WaveImage {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint16_t bits = 16;
  uint16_t blockAlign = 0;
  bool extensible = false;
  Bytes before;
  Bytes data;
};
Bytes WaveFile(const WaveImage& image);

// A FORM/AIFF file, or FORM/AIFC when `compression` is not empty: "COMM" at
// 44100 Hz, then "SSND" with its offset field, `offset` bytes of padding and
// the data.
struct AiffImage {
  std::string compression;  // empty: plain AIFF
  uint16_t channels = 1;
  uint32_t frames = 0;
  uint16_t bits = 16;
  uint32_t offset = 0;
  Bytes data;
};
Bytes AiffFile(const AiffImage& image);

// Samples as stored: `width` bytes each, least significant first unless
// `bigEndian`.
Bytes Samples(const std::vector<int64_t>& values, int width, bool bigEndian);

}  // namespace tovak::test
