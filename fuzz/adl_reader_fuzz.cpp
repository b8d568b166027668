// libFuzzer target over the ADL reader and writer: each input is read as an
// ADL file into a fresh Project; what was read is written as an import
// writes it (sources built from the clips) and read again, and must come
// back with the same rates and clips. Not compared: the source channel (an
// import's ADL plays each file from its first channel) and one sample of
// rounding (timecode at 29.97 fps keeps positions only to within a sample,
// as older files were written).
// Built with the other targets by `make fuzz` (fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "fuzz_input.h"
#include "model/project.h"
#include "model/source_list.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace {

// Clock, GUID and version fixed: nothing of the run's own enters the file.
const tovak::AdlWriterEnvironment& FixedEnvironment() {
  static const tovak::AdlWriterEnvironment environment{
      [] { return tovak::UtcTime{2026, 1, 2, 3, 4, 5}; },
      [](tovak::Guid& guid) {
        guid = tovak::Guid{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
        return true;
      },
      [] { return std::string("1.0.0.0"); }};
  return environment;
}

// What a round trip must keep.
struct Clip {
  uint16_t track = 0;
  std::string name;
  uint64_t positions[5] = {};  // destination, length, source offset, fade in, fade out

  bool Matches(const Clip& other) const {
    if (track != other.track || name != other.name) return false;
    for (int i = 0; i < 5; ++i) {
      const uint64_t apart = positions[i] > other.positions[i] ? positions[i] - other.positions[i]
                                                               : other.positions[i] - positions[i];
      if (apart > 1) return false;
    }
    return true;
  }
};

struct Shape {
  uint32_t frameRate = 0, sampleRate = 0;
  std::vector<Clip> clips;

  bool Matches(const Shape& other) const {
    // Without clips the rate travels only as SEQ_FRAME_RATE, a nominal
    // rate: 29.97 fps and 30 fps differ only in their timecode.
    const bool sameRate = clips.empty() ? tovak::NominalFramesPerSecond(frameRate) ==
                                              tovak::NominalFramesPerSecond(other.frameRate)
                                        : frameRate == other.frameRate;
    if (!sameRate || sampleRate != other.sampleRate || clips.size() != other.clips.size()) return false;
    for (size_t i = 0; i < clips.size(); ++i)
      if (!clips[i].Matches(other.clips[i])) return false;
    return true;
  }
};

// Reads `path`, notes its shape and writes what was read to `written`;
// false when either fails.
bool ReadAndWrite(const std::string& path, const std::string& written, Shape& shape) {
  tovak::Project project;
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  tovak::SourceList sources;
  bool ok = tovak::ReadAdl(path, project, sources) == 0;
  if (ok) {
    shape.frameRate = tovak::GetFrameRateCode(project);
    shape.sampleRate = tovak::GetSampleRateCode(project);
    for (uint32_t track = 0; track < tovak::GetTrackCount(project) && track <= UINT16_MAX; ++track)
      if (const auto* events = tovak::GetTrackEvents(project, static_cast<uint16_t>(track)))
        for (const auto& e : *events)
          shape.clips.push_back(
              Clip{e->track, e->name, {e->destination, e->length, e->sourceOffset, e->fadeInLength, e->fadeOutLength}});
    tovak::SourceList imported;
    tovak::BuildFromEvents(imported, project);
    ok = tovak::WriteAdl(written, project, imported, FixedEnvironment()) == 0;
  }
  tovak::ResetProject(project);
  return ok;
}

void Print(const char* title, const Shape& shape) {
  std::fprintf(stderr, "%s: frame rate %u, sample rate %u\n", title, shape.frameRate, shape.sampleRate);
  for (const Clip& c : shape.clips)
    std::fprintf(stderr, "  track %u \"%s\" at %llu for %llu from %llu, fades %llu %llu\n", c.track,
                 c.name.c_str(), static_cast<unsigned long long>(c.positions[0]),
                 static_cast<unsigned long long>(c.positions[1]), static_cast<unsigned long long>(c.positions[2]),
                 static_cast<unsigned long long>(c.positions[3]), static_cast<unsigned long long>(c.positions[4]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovak::ScriptedUserInterface* ui = tovak::fuzz::Interface();
  const std::string input = tovak::fuzz::WriteInput(data, size, ".adl");
  if (input.empty()) return 0;
  const std::string first = input + ".1.adl", second = input + ".2.adl";
  Shape read, reread;
  if (ReadAndWrite(input, first, read)) {
    // Our own file must read back to what it was written from.
    if (!ReadAndWrite(first, second, reread) || !read.Matches(reread)) {
      std::fprintf(stderr, "ADL round trip differs: %s\n", first.c_str());
      Print("read", read);
      Print("read again", reread);
      __builtin_trap();
    }
  }
  std::remove(first.c_str());
  std::remove(second.c_str());
  ui->ClearRecords();
  return 0;
}
