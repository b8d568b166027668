// Bytes and samples by sample-format code: codes 3 and 4 (20- and 24-bit)
// take three bytes a sample, every other code two.
#pragma once
#include <cstdint>

namespace tovak {

uint32_t BytesPerSample(uint32_t sampleFormat);

// Whole samples in `bytes`.
uint64_t SamplesInBytes(uint32_t sampleFormat, uint64_t bytes);

// Bytes of `samples`; 0xFFFFFFFF when that does not fit in 32 bits.
uint32_t BytesForSamples(uint32_t sampleFormat, uint64_t samples);

}  // namespace tovak
