// Converts a few million positions to ADL timecode text and back, and snaps
// them to frames, at a few frame and sample rates; prints conversions per second.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "time/frame_rate.h"
#include "time/timecode.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time since `start`, in seconds, from the steady clock.
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace tovak;
  // Each of the three passes runs this many conversions for every rate.
  constexpr uint64_t kPositions = 4'000'000;
  struct Rates { FrameRateCode frameRate; SampleRateCode sampleRate; const char* name; };
  const Rates rates[] = {{kFrameRate25, kSampleRate48000, "25 fps, 48 kHz"},
                         {kFrameRate2997Drop, kSampleRate48000, "29.97 DF, 48 kHz"},
                         {kFrameRate23976, 0x24, "23.976 fps, 95.904 kHz"}};
  uint64_t checksum = 0;
  for (const Rates& r : rates) {
    char text[kAdlTimecodeBufferSize];
    // Spread the positions over a day of timecode.
    const uint64_t step = SamplesPerTimecodeDay(r.frameRate, r.sampleRate) / kPositions + 1;

    auto start = Clock::now();
    for (uint64_t i = 0; i < kPositions; ++i) {
      // `i % 997` adds up to 996 samples to each position, so positions do not all fall on
      // multiples of `step`.
      SamplesToAdlTimecode(i * step + i % 997, r.frameRate, r.sampleRate, text);
      // One character of each result goes into the checksum, which is printed at the end, so the
      // conversion's output is used.
      checksum += static_cast<uint8_t>(text[15]);
    }
    const double write = Seconds(start);

    // Builds one timecode text once. The loop below then changes only its character 10 on each
    // pass, cycling '0' to '9'.
    SamplesToAdlTimecode(123456789, r.frameRate, r.sampleRate, text);
    start = Clock::now();
    for (uint64_t i = 0; i < kPositions; ++i) {
      text[10] = static_cast<char>('0' + i % 10);
      checksum += AdlTimecodeToSamples(text);
    }
    const double read = Seconds(start);

    start = Clock::now();
    for (uint64_t i = 0; i < kPositions; ++i)
      checksum += SnapToFrame(i * step, r.frameRate, r.sampleRate, kRoundNearest);
    const double snap = Seconds(start);

    // Rate is conversions / seconds / 1e6: 4,000,000 in 0.5 s prints 8.0 M/s.
    std::printf("%-24s samples->ADL text %6.1f M/s   ADL text->samples %6.1f M/s   snap %6.1f M/s\n",
                r.name, kPositions / write / 1e6, kPositions / read / 1e6,
                kPositions / snap / 1e6);
  }
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(checksum));
  return 0;
}
