#include "adl/adl_listing.h"

#include <cstdio>
#include <vector>

#include "adl/adl_reader.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"
#include "time/timecode.h"
#include "model/project.h"
#include "model/source_list.h"

namespace tovak {

namespace {

// Positions as the file shows them: a position before zero reads as the time
// that far before midnight.
class TimeText {
 public:
  explicit TimeText(const Project& project)
      : frameRate_(GetFrameRateCode(project)),
        sampleRate_(static_cast<SampleRateCode>(GetSampleRateCode(project))),
        day_(SamplesPerTimecodeDay(frameRate_, sampleRate_)) {}

  std::string operator()(uint64_t samples) const {
    const auto position = static_cast<int64_t>(samples);
    uint64_t shown = samples;
    if (position < 0) {
      const uint64_t back = 0 - samples;
      shown = day_ > back ? day_ - back : 0;
    }
    char text[kAdlTimecodeBufferSize];
    SamplesToAdlTimecode(shown, frameRate_, sampleRate_, text);
    return std::to_string(position) + " (" + text + ")";
  }

 private:
  FrameRateCode frameRate_;
  SampleRateCode sampleRate_;
  uint64_t day_;
};

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

std::string Decibels(int32_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f dB", hundredths / 100.0);
  return text;
}

const char* KindName(uint8_t kind) { return kind == kEventTransition ? "transition" : "clip"; }

void PrintEvent(std::ostream& out, const Event& event, const TimeText& time) {
  out << "  Event " << event.id << " (" << KindName(event.kind) << ") on track " << event.track + 1 << ": \""
      << event.name << "\"\n";
  out << "      destination " << time(event.destination) << ", length " << time(event.length) << "\n";
  out << "      source index " << event.sourceIndex << ", channel " << event.sourceChannel << ", offset "
      << time(event.sourceOffset) << "\n";
  out << "      source path \"" << event.sourcePath << "\", embedded " << unsigned{event.embedded} << ", media id "
      << Hex(event.mediaId[0], 8) << " " << Hex(event.mediaId[1], 8) << " " << Hex(event.mediaId[2], 8) << " "
      << Hex(event.mediaId[3], 8) << "\n";
  out << "      fade in " << time(event.fadeInLength) << " shape " << unsigned{event.fadeInShape} << ", fade out "
      << time(event.fadeOutLength) << " shape " << unsigned{event.fadeOutShape} << "\n";
  out << "      gain " << Decibels(event.gain) << ", M flag " << event.mFlag << "\n";
  const AudioFileInfo& info = event.fileInfo;
  out << "      file facts: time reference " << info.timeReference << ", sample rate " << Hex(info.sampleRateCode, 2)
      << ", channels " << info.channelCount << ", format " << info.sampleFormat << ", frames " << info.frameCount
      << ", data offset " << info.dataOffset << ", big-endian " << info.bigEndian << "\n";
}

}  // namespace

int InspectAdlFile(const std::string& path, std::ostream& out) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);  // as Export starts
  SourceList sources;
  std::vector<std::string> warnings;
  if (const int32_t result = ReadAdl(path, project, sources, &warnings); result != 0) return result;

  const TimeText time(project);
  const auto sampleRate = static_cast<SampleRateCode>(GetSampleRateCode(project));
  out << "ADL file: " << path << "\n";
  out << "Title: \"" << GetTitle(project) << "\"\n";
  out << "Sample rate: " << SampleRateToken(sampleRate) << " (code " << Hex(sampleRate, 2) << ")\n";
  out << "Frame rate: " << NominalFramesPerSecond(GetFrameRateCode(project)) << " fps timecode (code "
      << GetFrameRateCode(project) << ")\n";

  out << "Tracks: " << project.tracks.size() << " (track count " << GetTrackCount(project) << ")\n";
  for (const auto& track : project.tracks) {
    out << "  Track " << track->index + 1 << " \"" << track->name << "\": " << track->events.size() << " events, "
        << track->gainCount << " gain points\n";
  }

  out << "Sources: " << CountSources(sources) << "\n";
  for (const auto& source : sources.sources) {
    out << "  Source " << source->index << ": \"" << source->path << "\"\n";
    out << "      time reference " << time(source->timeReference) << ", channels " << source->channelCount
        << ", first channel " << source->firstChannel << ", embedded " << source->embedded << "\n";
  }

  size_t eventCount = 0;
  for (const auto& track : project.tracks) eventCount += track->events.size();
  out << "Events: " << eventCount << "\n";
  for (const auto& track : project.tracks)
    for (const auto& event : track->events) PrintEvent(out, *event, time);

  out << "Gain points: " << project.gainPointCount << "\n";
  for (const auto& track : project.tracks) {
    const GainPoint* points = GetGainPoints(project, track->index);
    if (!points || FindTrack(project, track->index) != track.get()) continue;
    for (uint16_t k = 0; k < track->gainCount; ++k)
      out << "  Track " << track->index + 1 << ": " << time(points[k].position) << " " << Decibels(points[k].level)
          << "\n";
  }

  out << "Warnings: " << warnings.size() << "\n";
  for (const std::string& warning : warnings) out << "  " << warning << "\n";
  return 0;
}

}  // namespace tovak
