/*
 * Prints what ReadAdl made of an ADL file. It reads the file into a fresh Project and SourceList,
 * then writes the title, rates, tracks, sources, events, gain points and the reader's warnings to
 * a stream. TimeText shows each sample position both as a signed count and as timecode at the
 * project's rates, folding positions before zero back from the end of a timecode day.
 * InspectAdlFile uses PrintEvent and the number formatters, and builds TimeText only after ReadAdl
 * has set the project's rates.
 */
#include "adl/adl_listing.h"

#include <cstdio>
#include <vector>

#include "adl/adl_reader.h"
#include "bytes/utf8_text.h"
#include "platform/regular_file.h"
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
  // The rates and the day length are fixed here, so the TimeText must be made after the project's
  // rates are final.
  explicit TimeText(const Project& project)
      : frameRate_(GetFrameRateCode(project)),
        sampleRate_(static_cast<SampleRateCode>(GetSampleRateCode(project))),
        day_(SamplesPerTimecodeDay(frameRate_, sampleRate_)) {}

  std::string operator()(uint64_t samples) const {
    const auto position = static_cast<int64_t>(samples);
    uint64_t shown = samples;
    if (position < 0) {
      // Unsigned negation gives the distance before zero: for a position of 0 - 1000 and a day of
      // D samples, back is 1000 and the timecode shown is D - 1000. A distance of a day or more
      // shows as zero.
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
  // The width comes from digits, so Hex(5, 2) gives "0x05"; a wider value prints in full.
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

std::string Decibels(int32_t hundredths) {
  char text[32];
  // Levels are kept in hundredths of a dB: -650 prints as "-6.50 dB".
  std::snprintf(text, sizeof text, "%.2f dB", hundredths / 100.0);
  return text;
}

const char* KindName(uint8_t kind) { return kind == kEventTransition ? "transition" : "clip"; }

// What a user checks of an event: where it plays, from which source and
// where in it, with its fades, gain and name.
void PrintEvent(std::ostream& out, const Event& event, const TimeText& time, const SourceList& sources) {
  // The reader names an event's media by its source's index.
  const Source* source = FindSource(sources, event.sourceIndex);
  // The event's own path wins. The source's path is used only when the event has none and its
  // source index is found; otherwise the empty path is printed.
  const std::string& path = !event.sourcePath.empty() || !source ? event.sourcePath : source->path;
  // Tracks are stored from 0 and shown from 1.
  out << "  Event " << event.id << " (" << KindName(event.kind) << ") on track " << event.track + 1 << ": \""
      << EscapeInvalidUtf8(event.name) << "\"\n";
  out << "      timeline in " << time(event.destination) << ", out " << time(event.destination + event.length) << "\n";
  out << "      source " << event.sourceIndex << " \"" << EscapeInvalidUtf8(path) << "\""
      << (event.embedded ? " (embedded)" : "") << ", in " << time(event.sourceOffset) << "\n";
  if (event.fadeInLength || event.fadeOutLength)
    out << "      fade in " << time(event.fadeInLength) << ", fade out " << time(event.fadeOutLength) << "\n";
  // A gain of 0 (0 dB) is left out, like fades that are both zero.
  if (event.gain) out << "      gain " << Decibels(event.gain) << "\n";
}

}  // namespace

int InspectAdlFile(const std::string& path, std::ostream& out) {
  Project project;
  InitProject(project);
  // ReadAdl overwrites this when the file names a rate, so a file without SEQ_SAMPLE_RATE is shown
  // at 48 kHz.
  SetSampleRateCode(project, kSampleRate48000);  // as Export starts
  SourceList sources;
  std::vector<std::string> warnings;
  // On failure ReadAdl has already told the user, and its code is returned with nothing printed.
  if (const int32_t result = ReadAdl(path, project, sources, &warnings); result != 0) return result;

  const TimeText time(project);
  const auto sampleRate = static_cast<SampleRateCode>(GetSampleRateCode(project));
  out << "ADL file: " << path << "\n";
  out << "Title: \"" << EscapeInvalidUtf8(GetTitle(project)) << "\"\n";
  out << "Sample rate: " << SampleRateToken(sampleRate) << " (code " << Hex(sampleRate, 2) << ")\n";
  out << "Frame rate: " << NominalFramesPerSecond(GetFrameRateCode(project)) << " fps timecode (code "
      << GetFrameRateCode(project) << ")\n";

  // Both the stored track objects and the project's own count are shown, so that a difference
  // between them can be seen.
  out << "Tracks: " << project.tracks.size() << " (track count " << GetTrackCount(project) << ")\n";
  for (const auto& track : project.tracks) {
    out << "  Track " << track->index + 1 << " \"" << track->name << "\": " << track->events.size() << " events, "
        << track->gainCount << " gain points\n";
  }

  out << "Sources: " << CountSources(sources) << "\n";
  for (const auto& source : sources.sources) {
    out << "  Source " << source->index << ": \"" << EscapeInvalidUtf8(source->path) << "\""
        << (IsRegularFile(source->path) ? "" : " (file does not exist)") << "\n";
    out << "      time reference " << time(source->timeReference) << ", channels " << source->channelCount
        << ", first channel " << source->firstChannel << ", embedded " << source->embedded << "\n";
  }

  size_t eventCount = 0;
  for (const auto& track : project.tracks) eventCount += track->events.size();
  out << "Events: " << eventCount << "\n";
  for (const auto& track : project.tracks)
    for (const auto& event : track->events) PrintEvent(out, *event, time, sources);

  out << "Gain points: " << project.gainPointCount << "\n";
  for (const auto& track : project.tracks) {
    const GainPoint* points = GetGainPoints(project, track->index);
    // Points are listed only when the track the project finds by this index is this very track
    // object.
    if (!points || FindTrack(project, track->index) != track.get()) continue;
    // gainCount bounds the reading of the points array for this track.
    for (uint16_t k = 0; k < track->gainCount; ++k)
      out << "  Track " << track->index + 1 << ": " << time(points[k].position) << " " << Decibels(points[k].level)
          << "\n";
  }

  // These are the texts ReadAdl also showed the user, in the order it showed them.
  out << "Warnings: " << warnings.size() << "\n";
  for (const std::string& warning : warnings) out << "  " << warning << "\n";
  return 0;
}

}  // namespace tovak
