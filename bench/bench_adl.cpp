// Writes and reads a generated ADL of 100,000 entries and prints, for each
// direction, entries per second and the peak heap the step took beyond what
// was already in use, beside the size of the file and of the Project.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "model/project.h"
#include "model/source_list.h"

namespace {

// Heap accounting through the replaceable allocation functions: every block
// carries its size in front of it.
size_t heapInUse = 0;
// main resets this to current use before each step, so peak minus base is the extra heap that step
// needed.
size_t heapPeak = 0;
// The header is as large as the strictest fundamental alignment, so the pointer handed out past it
// stays aligned.
constexpr size_t kHeader = alignof(std::max_align_t);

// The requested size is stored in front of the block; Release subtracts that stored size later.
void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  heapInUse += size;
  if (heapInUse > heapPeak) heapPeak = heapInUse;
  return static_cast<char*>(block) + kHeader;
}

// Steps back over the header to find the stored size, so only pointers from Allocate may arrive
// here.
void Release(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  heapInUse -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

// Replacing the plain and array forms routes container allocations, the library's included,
// through the counters.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
// The size argument is ignored in favour of the one stored in the header.
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }

namespace {

using tovak::Event;
using tovak::Project;
using tovak::SourceList;

constexpr uint32_t kEntries = 100000;
constexpr uint16_t kTracks = 24;
constexpr uint32_t kFiles = 200;
constexpr uint64_t kSecond = 48000;

void BuildProject(Project& project, SourceList& sources) {
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  tovak::SetFrameRateCode(project, 1);
  tovak::SetTitle(project, "Benchmark", 9);
  for (uint16_t t = 0; t < kTracks; ++t) tovak::AddTrack(project, t, "Track " + std::to_string(t + 1));
  // Entries per track rounded up (100000 / 24 + 1 = 4167), used to spread gain points over the
  // span the clips fill.
  const uint32_t perTrack = kEntries / kTracks + 1;
  for (uint32_t i = 0; i < kEntries; ++i) {
    Event clip;
    clip.track = static_cast<uint16_t>(i % kTracks);
    // Clips on a track start three seconds apart and last under three, so they never overlap. For
    // example, entry 48 is on track 0 at 2 x 3 x 48000 = 288000.
    clip.destination = (i / kTracks) * 3 * kSecond;
    clip.length = 2 * kSecond + i % 977;
    // Paths repeat every 200 entries, so all clips name only 200 distinct files.
    clip.sourcePath = "/media/audio/take " + std::to_string(i % kFiles) + ".wav";
    clip.sourceOffset = (i % 311) * 1000;
    clip.fadeInLength = i % 3 == 0 ? 1920 : 0;
    clip.fadeInShape = static_cast<uint8_t>(i % 3);
    clip.fadeOutLength = i % 4 == 0 ? 3840 : 0;
    clip.gain = static_cast<int16_t>(i % 5 == 0 ? -350 : 0);
    clip.name = "Clip " + std::to_string(i);
    tovak::AddEvent(project, clip);
  }
  for (uint16_t t = 0; t < kTracks; ++t)
    for (uint32_t k = 0; k < 100; ++k) tovak::AddGainPoint(project, t, k * perTrack * kSecond / 100, -100);
  tovak::BuildFromEvents(sources, project);
}

double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

}  // namespace

int main() {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tovak_bench_adl.adl";

  // Heap in use before the project exists; subtracting it after BuildProject gives what the
  // Project and SourceList hold.
  const size_t before = heapInUse;
  size_t projectBytes = 0;
  double writeSeconds = 0;
  size_t writePeak = 0;
  {
    Project project;
    SourceList sources;
    BuildProject(project, sources);
    projectBytes = heapInUse - before;

    tovak::AdlWriterEnvironment environment;
    environment.creatorVersion = [] { return std::string("0.0"); };
    const size_t base = heapInUse;
    // Resetting the peak to current use makes writePeak count only what WriteAdl adds above the
    // built project.
    heapPeak = heapInUse;
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = tovak::WriteAdl(file.string(), project, sources, environment);
    writeSeconds = Seconds(std::chrono::steady_clock::now() - start);
    writePeak = heapPeak - base;
    if (result != 0) {
      std::fprintf(stderr, "WriteAdl failed: %d\n", result);
      return 1;
    }
    tovak::ResetProject(project);
  }
  const auto fileBytes = static_cast<size_t>(std::filesystem::file_size(file));

  Project project;
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  SourceList sources;
  const size_t base = heapInUse;
  heapPeak = heapInUse;
  const auto start = std::chrono::steady_clock::now();
  const int32_t result = tovak::ReadAdl(file.string(), project, sources);
  const double readSeconds = Seconds(std::chrono::steady_clock::now() - start);
  const size_t readPeak = heapPeak - base;
  const size_t readKept = heapInUse - base;
  size_t eventsRead = 0;
  // Success also requires every written entry to come back as an event, summed over all tracks.
  for (const auto& track : project.tracks) eventsRead += track->events.size();
  // The file is removed before the result check, so a failed read leaves nothing behind.
  std::filesystem::remove(file);
  if (result != 0 || eventsRead != kEntries) {
    std::fprintf(stderr, "ReadAdl failed: %d, %zu events\n", result, eventsRead);
    return 1;
  }

  std::printf("ADL of %u entries on %u tracks, %u source files: %.1f MB\n", kEntries, kTracks, kFiles,
              fileBytes / 1e6);
  std::printf("Project in memory: %.1f MB\n", projectBytes / 1e6);
  std::printf("write: %.3f s, %.0f entries/s, peak heap beyond the project %.2f MB\n", writeSeconds,
              kEntries / writeSeconds, writePeak / 1e6);
  std::printf("read:  %.3f s, %.0f entries/s, peak heap %.1f MB of which the Project keeps %.1f MB\n", readSeconds,
              kEntries / readSeconds, readPeak / 1e6, readKept / 1e6);
  tovak::ResetProject(project);
  return 0;
}
