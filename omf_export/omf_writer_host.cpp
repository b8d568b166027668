// The host's four audio functions as the export calls them: length,
// channels and bits of a Source, and its samples block by block.
#include "model/host_access.h"
#include "omf_export/omf_writer.h"
#include "platform/sleep.h"

namespace tovak {

namespace {

// The host's read function reports this status when it cannot deliver yet; ReadHostSamples then
// sleeps kHostRetryMilliseconds and asks again.
constexpr uint32_t kHostNotReady = 5;
constexpr uint32_t kHostRetryMilliseconds = 100;

}  // namespace

// Without an access table or its length function the length is 0 and the call still succeeds, so a
// caller cannot tell an empty source from an absent host.
int32_t OmfWriter::HostSourceLength(const Source& source, uint64_t* length) {
  *length = 0;
  const HostAccessTable* table = sources.hostAccess;
  if (!table || !table->sourceLengthFn) return 0;
  *length = table->sourceLengthFn(HostSourceNumber(source));
  return 0;
}

// Defaults to one channel; the host's format function is asked for channels only, with a null bits
// pointer.
int32_t OmfWriter::HostSourceChannels(const Source& source, uint32_t* channels) {
  *channels = 1;
  const HostAccessTable* table = sources.hostAccess;
  if (!table || !table->sourceFormatFn) return 0;
  table->sourceFormatFn(HostSourceNumber(source), channels, nullptr, 0, 0);
  return 0;
}

int32_t OmfWriter::HostSourceBits(const Source& source, uint32_t* bits) {
  *bits = 16;
  const HostAccessTable* table = sources.hostAccess;
  if (!table || !table->sourceFormatFn) return 0;
  table->sourceFormatFn(HostSourceNumber(source), nullptr, bits, 0, 0);
  return 0;
}

// *frames holds the frames asked for on entry and those delivered on return. Mono reads the block
// in one call. Otherwise each sample is fetched alone, 3 bytes wide for depth options 3 and 4 and
// 2 bytes otherwise, so stereo 24-bit puts frame k at buffer + 6k. The first frame with a short
// channel ends the block and is not counted.
int32_t OmfWriter::ReadHostBlock(HostReader& reader, uint8_t* buffer, uint32_t size, uint32_t depth, uint32_t flag,
                                 uint32_t channels, uint64_t* frames) {
  const uint32_t number = HostSourceNumber(*reader.source);
  if (channels == 1) {
    uint32_t count = static_cast<uint32_t>(*frames);
    if (int32_t s = ReadHostSamples(number, reader.position, buffer, size, depth, flag, 0, &count)) return s;
    *frames = count;
  } else {
    // One call per sample and channel, the samples interleaved frame by frame.
    const uint32_t width = depth == 3 || depth == 4 ? 3 : 2;
    uint64_t done = 0;
    uint8_t* at = buffer;
    for (; done < *frames; ++done) {
      bool complete = true;
      for (uint32_t c = 0; c < channels && complete; ++c) {
        uint32_t count = 1;
        if (int32_t s = ReadHostSamples(number, reader.position + done, at, width, depth, flag, c, &count)) return s;
        complete = count == 1;
        at += width;
      }
      if (!complete) break;
    }
    *frames = done;
  }
  // Advancing by the delivered count only lets the next block resume at the first missing frame.
  reader.position += *frames;
  reader.status = 0;
  return 0;
}

// Without a read function it reports zero samples delivered and success, and EmbedSourceAudio then
// stops with its no-audio detail. The 64-bit position goes to the host as low and high 32-bit
// halves.
int32_t OmfWriter::ReadHostSamples(uint32_t number, uint64_t position, uint8_t* buffer, uint32_t size,
                                   uint32_t depth, uint32_t flag, uint32_t channel, uint32_t* count) {
  const HostAccessTable* table = sources.hostAccess;
  if (!table || !table->readAudioFn) {
    *count = 0;
    return 0;
  }
  for (;;) {
    uint32_t status = 0;
      uint32_t delivered = table->readAudioFn(buffer, size, depth != 0 ? 1 : 0, flag != 0 ? 1 : 0, number, channel,
                                            static_cast<uint32_t>(position), static_cast<uint32_t>(position >> 32),
                                            *count, 0, &status);
    // Host statuses 1 to 3 become fixed statuses. Any other status besides kHostNotReady counts as
    // success, with the count capped at what was asked, so 1200 delivered for 1000 asked reports
    // 1000.
    switch (status) {
      case 1: return 8;
      case 2: return 2;
      case 3: return 13;
      case kHostNotReady:
        // The host is not ready yet; an abort must still get through.
        if (Aborted()) return kStatusExportCancelled;
        SleepMilliseconds(kHostRetryMilliseconds);
        // The wait has no limit; only an abort ends it.
        continue;
      default:
        *count = delivered < *count ? delivered : *count;
        return 0;
    }
  }
}

}  // namespace tovak
