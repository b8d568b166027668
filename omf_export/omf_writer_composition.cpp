// The composition: frame snapping, one sound track per Track laid out as
// fillers, dissolves and source clips, and the timecode track.
#include <algorithm>
#include <limits>

#include "omf_export/export_rates.h"
#include "omf_export/omf_writer.h"
#include "time/frame_rate.h"
#include "time/timecode.h"

namespace tovak {

namespace {

struct SnapContext {
  const SourceList* sources;
  FrameRateCode frameRate;
  SampleRateCode sampleRate;
};

int32_t SnapEvent(Event& e, void* context) {
  const auto& c = *static_cast<const SnapContext*>(context);
  const Source* source = FindSourceForEvent(*c.sources, e);
  const uint64_t limit = source ? source->length : uint64_t(std::numeric_limits<int64_t>::max());
  auto snap = [&](uint64_t samples, RoundingMode mode) { return SnapToFrame(samples, c.frameRate, c.sampleRate, mode); };

  const uint64_t d = snap(e.destination, kRoundNearest);
  uint64_t o = e.sourceOffset + (d - e.destination);
  if (static_cast<int64_t>(o) < 0) o = 0;
  e.destination = d;
  e.sourceOffset = snap(o, kRoundNearest);
  const uint64_t available = limit > e.sourceOffset ? limit - e.sourceOffset : 0;
  e.length = std::min(e.length, available);
  uint64_t end = snap(e.destination + e.length, kRoundNearest);
  const uint64_t span = end > e.destination ? end - e.destination : 0;
  if (e.sourceOffset + span > limit) end = snap(e.destination + e.length, kRoundDown);
  e.length = end > e.destination ? end - e.destination : 0;
  e.fadeInLength = std::min(e.fadeInLength, e.length);
  e.fadeOutLength = std::min(e.fadeOutLength, e.length - e.fadeInLength);
  return 0;
}

}  // namespace

CrossfadeSpan Crossfade(const Event& previous, const Event& event) {
  // On equal positions the clip being appended counts as the earlier one.
  const bool previousFirst = previous.destination < event.destination;
  const Event& earlier = previousFirst ? previous : event;
  const Event& later = previousFirst ? event : previous;
  const uint64_t m = std::min(earlier.destination + earlier.length, later.destination + later.fadeInLength);
  CrossfadeSpan span;
  span.length = m > later.destination ? m - later.destination : 0;
  span.cutPoint = span.length / 2;
  return span;
}

int32_t OmfWriter::SnapClipsToFrames() {
  SnapContext context{&sources, static_cast<FrameRateCode>(GetFrameRateCode(project)),
                      static_cast<SampleRateCode>(GetSampleRateCode(project))};
  VisitEvents(project, kEventClip, SnapEvent, &context);
  return 0;
}

Source* OmfWriter::SourceForEvent(const Event& event) {
  if (event.sourcePath.empty()) return FindSourceForEvent(sources, event);
  // By path through an index of the list, first match in list order as
  // FindSourceForEvent has it: a project of many clips and many media
  // files would otherwise compare every path with every clip's.
  if (sourcesByPath.empty())
    for (const auto& source : sources.sources) sourcesByPath[source->path].push_back(source.get());
  auto it = sourcesByPath.find(event.sourcePath);
  if (it == sourcesByPath.end()) return nullptr;
  for (Source* source : it->second) {
    const uint32_t lastChannel = source->firstChannel + (source->channelCount > 0 ? source->channelCount - 1 : 0);
    if (event.sourceChannel >= source->firstChannel && event.sourceChannel <= lastChannel) return source;
  }
  return nullptr;
}

int32_t OmfWriter::WriteComposition() {
  if (Unloading()) return kStatusExportCancelled;
  CloseProgress();
  progress = OpenProgress("Exporting OMF..", 0, 0, 0, ownerWindow, true, false);
  ShowProgressText("Exporting Composition : %s", GetTitle(project).c_str());
  int32_t status = omfiCompMobNew(file, GetTitle(project).c_str(), true, &compositionMob);
  if (status == 0) {
    FillTrackGaps(project);
    uint32_t number = 1;
    for (auto& track : project.tracks) {
      status = WriteAudioTrack(*track, number);
      if (status) break;
      ++number;
      progress->PumpProgressMessages();
      if (StopRequested()) {
        status = kStatusExportCancelled;
        break;
      }
    }
    if (status == 0) status = WriteTimecodeTrack(number);
  }
  if (status) CloseCurrentTrack();
  return status;
}

int32_t OmfWriter::WriteAudioTrack(Track& track, uint32_t number) {
  ShowProgressText("Writing Audio Track %u...", number);
  if (int32_t s = SimpleTrackNew(compositionMob, number, track.name, EditRate(), "omfi:data:Sound")) return s;
  previousClip = nullptr;
  trackEnd = 0;
  int32_t status = 0;
  for (auto& event : track.events) {
    if (event->kind != kEventClip) continue;
    if (Source* source = SourceForEvent(*event)) {
      status = AppendEvent(*source, *event);
      if (status) break;
      previousClip = event.get();
    }
    if (progress) progress->PumpProgressMessages();
    if (StopRequested()) {
      status = kStatusExportCancelled;
      break;
    }
  }
  if (status == 0) status = FinishTrack();
  omfLength_t length = 0;
  if (status == 0) status = omfcSimpleTrackGetLength(currentTrack, &length);
  if (status == 0) {
    longestTrack = std::max<int64_t>(longestTrack, length);
    status = omfcSimpleTrackClose(currentTrack);
    currentTrack = nullptr;
  }
  if (status) CloseCurrentTrack();
  return status;
}

int32_t OmfWriter::AppendEvent(Source& source, Event& event) {
  const Event* p = previousClip;
  const uint64_t gap = event.destination > trackEnd ? event.destination - trackEnd : 0;
  uint64_t filler = 0, fade = 0, cut = 0;
  if (gap > 0) {
    if (p && p->fadeOutLength > 0)
      if (int32_t s = AppendFade(p->fadeOutLength, p->fadeOutLength)) return s;
    filler = gap + event.fadeInLength + (p ? p->fadeOutLength : 0);
    fade = event.fadeInLength;
  } else if (p) {
    // Clips that meet or overlap: one crossfade; the earlier clip's
    // fade-out is not written.
    const CrossfadeSpan span = Crossfade(*p, event);
    fade = span.length;
    cut = span.cutPoint;
  } else {
    filler = event.fadeInLength;
    fade = event.fadeInLength;
  }
  // The first clip of a track always follows a filler, of length 0 when
  // it starts at 0 without a fade-in.
  if (filler > 0 || !p)
    if (int32_t s = AppendFiller(filler)) return s;
  if (fade > 0)
    if (int32_t s = AppendFade(fade, cut)) return s;
  if (int32_t s = AppendClip(source, event)) return s;
  // A clip that overlaps more than its crossfade starts where the crossfade
  // does; measuring the next gap from its own end would move every later
  // clip of the track by the difference.
  const uint64_t start = gap == 0 && p ? trackEnd - fade : event.destination;
  trackEnd = start + event.length;
  return 0;
}

int32_t OmfWriter::FinishTrack() {
  if (previousClip && previousClip->fadeOutLength > 0) {
    const uint64_t f = previousClip->fadeOutLength;
    if (int32_t s = AppendFade(f, f)) return s;
    return AppendFiller(f);
  }
  return AppendFiller(0);
}

int32_t OmfWriter::WriteTimecodeTrack(omfTrackID_t trackID) {
  const auto sampleRate = static_cast<SampleRateCode>(GetSampleRateCode(project));
  const auto frameRate = static_cast<FrameRateCode>(GetFrameRateCode(project));
  char text[16];
  SamplesToTimecodeText(SnapToFrame(0, frameRate, sampleRate, kRoundNearest), frameRate, kSubframeNone,
                        sampleRate, false, text, sizeof text);
  const bool drop = frameRate == kFrameRate2997Drop || frameRate == kFrameRate30Drop;
  for (size_t at : {2, 5, 8}) text[at] = drop ? ';' : ':';
  text[11] = '\0';
  omfTimecode_t timecode;
  if (omfErr_t s = omfsStringToTimecode(text, frameEditRate, &timecode)) return s;
  // The track is counted in frames: the longest audio track's length, in
  // the audio tracks' edit units, becomes the frames that cover it.
  const int64_t frames = ConvertEditUnitsUp(longestTrack, EditRate(), frameEditRate);
  if (omfErr_t s = omfcSimpleTimecodeTrackNew(file, compositionMob, trackID, nullptr, frameEditRate, frames,
                                              timecode, &currentTrack)) {
    currentTrack = nullptr;
    return s;
  }
  omfErr_t s = omfcSimpleTrackClose(currentTrack);
  currentTrack = nullptr;
  return s;
}

}  // namespace tovak
