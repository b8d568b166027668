// ReadSourceAudio (slot 17) and GetSourceFormat (slot 18): the host reads
// media that exist only inside the imported OMF file.
#include "plugin/omf_plugin.h"
#include "plugin/slot_guard.h"
#include "plugin/source_reader.h"

namespace tovak {

uint64_t OmfPlugin::ReadSourceAudio(void* buffer, uint32_t bufferSize, uint32_t sourceIndex, uint32_t,
                                    uint32_t startSample, uint32_t, uint32_t maxSamples, uint32_t,
                                    uint32_t* status) noexcept {
  uint32_t ignored = 0;
  uint32_t& result = status ? *status : ignored;
  // Until a read succeeds, and after anything thrown, this was a failed read.
  result = TOVAK_READ_FAILED;
  return GuardSlot("Reading embedded audio", "OMF Import", uint64_t{0}, [&]() -> uint64_t {
    Source* source = FindSource(importSources, sourceIndex);
    if (!source || !source->embedded) {
      result = TOVAK_READ_NO_SOURCE;
      return 0;
    }
    uint64_t samplesRead = 0;
    int32_t error = 0;
    SourceReader* reader = GetSourceReader(importSources, *source, &error);
    if (reader && buffer && reader->ReadSamples(buffer, bufferSize, startSample, maxSamples, &samplesRead) == 0 &&
        samplesRead > 0)
      result = TOVAK_READ_DONE;
    return samplesRead;
  });
}

bool OmfPlugin::GetSourceFormat(uint32_t sourceIndex, uint32_t* channelCount, uint32_t* sampleSizeBits,
                                double* sampleRate, uint32_t* zero32, uint64_t* sampleCount,
                                uint64_t* zero64) noexcept {
  return GuardSlot("Reading the format of embedded audio", "OMF Import", false, [&] {
    Source* source = FindSource(importSources, sourceIndex);
    if (!source || !source->embedded) return false;
    int32_t error = 0;
    SourceReader* reader = GetSourceReader(importSources, *source, &error);
    if (!reader) return false;
    // Each embedded Source is one media track.
    if (channelCount) *channelCount = 1;
    if (sampleSizeBits) *sampleSizeBits = reader->sampleSize;
    // In 64 bits: a file's rate of -2^31 / -1 would trap in 32.
    if (sampleRate)
      *sampleRate = reader->rateDenominator != 0
                        ? static_cast<double>(int64_t{reader->rateNumerator} / int64_t{reader->rateDenominator})
                        : 0.0;
    if (zero32) *zero32 = 0;
    if (sampleCount) *sampleCount = reader->sampleCount;
    if (zero64) *zero64 = 0;
    return true;
  });
}

}  // namespace tovak
