/*
 * Keeps the in-memory project: Tracks are owned by a vector and found by index through
 * trackByIndex, which holds raw pointers to the same Tracks, and each Track owns its Events. All
 * gain points live in one shared array in which each Track's points form one contiguous run, and
 * gainRuns lists the Tracks with runs in array order. InitProject empties all of it, and
 * ResetProject then sets the two rate codes. Tracks are created by AddTrack, on demand by
 * AddEvent, and for missing indexes by FillTrackGaps.
 */
#include "model/project.h"

#include <algorithm>
#include <new>

namespace tovak {

namespace {

// Tracks end up ascending by index; tracks with equal indexes keep their order.
void SortTracks(Project& project) {
  std::stable_sort(project.tracks.begin(), project.tracks.end(),
                   [](const std::unique_ptr<Track>& a, const std::unique_ptr<Track>& b) { return a->index < b->index; });
}

// Lengths count bytes, e.g. a maxLength of 3 turns "abcdef" into "abc".
std::string CutText(const std::string& text, size_t maxLength) {
  return text.size() > maxLength ? text.substr(0, maxLength) : text;
}

}  // namespace

// Names are one-based, e.g. index 0 gives TRACK1 and index 11 gives TRACK12.
std::string GeneratedTrackName(uint32_t index) { return "TRACK" + std::to_string(index + 1); }

// Frees the gain array, which the next AddGainPoint allocates again, and returns the project so
// calls can be chained.
Project& InitProject(Project& project) {
  project.tracks.clear();
  project.trackByIndex.clear();
  project.trackCount = 0;
  project.title.clear();
  project.lastEventId = 0;
  project.sampleRateCode = 0;
  project.frameRateCode = 0;
  project.gainPoints.reset();
  project.gainPointCount = 0;
  project.gainRuns.clear();
  return project;
}

// Differs from InitProject only in the two rate codes it leaves.
void ResetProject(Project& project) {
  InitProject(project);
  project.sampleRateCode = 6;  // an unrecognised rate
  project.frameRateCode = 9;
}

// Keeps up to length bytes and stops early at kTitleMax or a NUL; a null text clears the title and
// returns 0. E.g. "Mix\0B" with a length of 5 keeps 3.
size_t SetTitle(Project& project, const char* text, size_t length) {
  if (!text) length = 0;
  size_t kept = 0;
  while (kept < length && kept < kTitleMax && text[kept] != '\0') ++kept;
  project.title.assign(text ? text : "", kept);
  return kept;
}

const std::string& GetTitle(const Project& project) { return project.title; }
void SetSampleRateCode(Project& project, uint32_t code) { project.sampleRateCode = code; }
uint32_t GetSampleRateCode(const Project& project) { return project.sampleRateCode; }
void SetFrameRateCode(Project& project, uint32_t code) { project.frameRateCode = code; }
uint32_t GetFrameRateCode(const Project& project) { return project.frameRateCode; }
uint32_t GetTrackCount(const Project& project) { return project.trackCount; }

// On success, trackCount becomes one past the highest index added, not the number of Tracks:
// adding indexes 0 and 4 gives 5.
int32_t AddTrack(Project& project, uint16_t index, const std::string& name) {
  try {
    auto track = std::make_unique<Track>();
    track->index = index;
    track->name = CutText(name, kTrackNameMax);
    // Room first, so that neither container holds the Track without the other.
    if (project.tracks.size() == project.tracks.capacity())
      project.tracks.reserve(std::max<size_t>(8, project.tracks.size() * 2));
    project.trackByIndex.emplace(index, track.get());
    project.tracks.push_back(std::move(track));
  } catch (const std::bad_alloc&) {
    return kStatusOutOfMemory;
  }
  project.trackCount = std::max<uint32_t>(project.trackCount, uint32_t{index} + 1);
  return 0;
}

Track* FindTrack(const Project& project, uint16_t index) {
  const auto found = project.trackByIndex.find(index);
  return found == project.trackByIndex.end() ? nullptr : found->second;
}

// The pointer stays valid while the Track exists; trackByIndex holds raw pointers to the Tracks
// owned by the vector.
std::vector<std::unique_ptr<Event>>* GetTrackEvents(const Project& project, uint16_t index) {
  Track* track = FindTrack(project, index);
  return track ? &track->events : nullptr;
}

const std::string* GetTrackName(const Project& project, uint16_t index) {
  Track* track = FindTrack(project, index);
  return track ? &track->name : nullptr;
}

// Adds generated Tracks for indexes missing below the highest one; none are added after it. E.g.
// indexes 0, 3, 3 gain TRACK2 and TRACK3 for indexes 1 and 2, and stop at the first allocation
// failure.
int32_t FillTrackGaps(Project& project) {
  SortTracks(project);
  int32_t result = 0;
  uint32_t expected = 0;
  // Tracks appended here land behind the originals and are walked too; by
  // then the expected index is past them, so they create nothing.
  for (size_t i = 0; i < project.tracks.size() && result == 0; ++i) {
    // The index is copied because AddTrack may reallocate the vector being walked.
    const uint16_t index = project.tracks[i]->index;
    while (expected < index) {
      if (AddTrack(project, static_cast<uint16_t>(expected), GeneratedTrackName(expected)) != 0) {
        result = kStatusOutOfMemory;
        break;
      }
      ++expected;
    }
    // A second track with an index already seen must not advance the count,
    // or the index after it would be left out.
    expected = std::max(expected, uint32_t{index} + 1);
  }
  // The Tracks added in the loop sit at the end; this sort puts them in index order.
  SortTracks(project);
  return result;
}

// Copies templ into the Track with templ's index, creating the Track if needed; the copy and templ
// both get the next id. status, when given, is set to 0 or kStatusOutOfMemory, and a null return
// with a status of 0 means the Track was still not found after it was added.
Event* AddEvent(Project& project, Event& templ, int32_t* status) {
  auto setStatus = [status](int32_t value) {
    if (status) *status = value;
  };
  Track* track = FindTrack(project, templ.track);
  if (!track) {
    if (AddTrack(project, templ.track, GeneratedTrackName(templ.track)) != 0) {
      setStatus(kStatusOutOfMemory);
      return nullptr;
    }
    track = FindTrack(project, templ.track);
    if (!track) {
      setStatus(0);
      return nullptr;
    }
  }
  Event* stored = nullptr;
  try {
    auto event = std::make_unique<Event>(templ);
    stored = event.get();
    // On failure the list is left as it was and the Event is freed.
    track->events.push_back(std::move(event));
  } catch (const std::bad_alloc&) {
    setStatus(kStatusOutOfMemory);
    return nullptr;
  }
  // Ids are assigned only once the Event is stored, so a failed add uses no id.
  project.lastEventId += 1;
  templ.id = project.lastEventId;
  stored->id = project.lastEventId;
  stored->name = CutText(stored->name, kClipNameMax);
  if (stored->kind != kEventTransition) {
    // Fades are clamped to fit the length, e.g. length 100, fade in 80 and fade out 50 give fade
    // out 20.
    stored->fadeInLength = std::min(stored->fadeInLength, stored->length);
    stored->fadeOutLength = std::min(stored->fadeOutLength, stored->length - stored->fadeInLength);
  }
  setStatus(0);
  return stored;
}

// Walks Tracks in vector order and each Track's Events in insertion order. It visits Events whose
// kind equals kindSelector, or every non-transition Event for kVisitAllButTransitions, and returns
// the first non-zero visitor result.
int32_t VisitEvents(const Project& project, uint8_t kindSelector, EventVisitor visitor, void* context) {
  for (const auto& track : project.tracks) {
    for (const auto& event : track->events) {
      const bool selected = event->kind == kindSelector ||
                            (kindSelector == kVisitAllButTransitions && event->kind != kEventTransition);
      if (!selected) continue;
      if (int32_t result = visitor(*event, context); result != 0) return result;
    }
  }
  return 0;
}

int32_t AddGainPoint(Project& project, uint16_t trackIndex, uint64_t position, int16_t level) {
  Track* track = FindTrack(project, trackIndex);
  // The shared array is allocated on first use; if that fails, or the Track does not exist, the
  // point is dropped and 0 is returned.
  if (!project.gainPoints) {
    project.gainPoints.reset(new (std::nothrow) GainPoint[kGainPointCapacity]);
    project.gainPointCount = 0;
    project.gainRuns.clear();
  }
  if (!track || !project.gainPoints) return 0;
  const uint32_t count = project.gainPointCount;
  if (count >= kGainPointCapacity) return kStatusGainPointsFull;
  GainPoint* points = project.gainPoints.get();
  uint32_t at = count;
  // A Track's first point starts a run at the end of the array, so gainRuns stays in ascending
  // gainFirst order.
  if (track->gainCount == 0) {
    try {
      project.gainRuns.push_back(track);
    } catch (const std::bad_alloc&) {
      return kStatusOutOfMemory;
    }
    track->gainFirst = static_cast<uint16_t>(count);
  } else {
    // The point goes right after the Track's last one; the runs of the
    // Tracks behind it move up by one place.
    at = uint32_t{track->gainFirst} + track->gainCount;
    // E.g. A has 2 points from 0 and B has 1 at 2: adding to A moves B's point to 3, sets B's
    // gainFirst to 3, and writes the new point at 2.
    if (at < count) {
      std::copy_backward(points + at, points + count, points + count + 1);
      // upper_bound relies on gainRuns being ordered by gainFirst and finds the Tracks whose runs
      // start after this Track's run.
      auto later = std::upper_bound(project.gainRuns.begin(), project.gainRuns.end(), track->gainFirst,
                                    [](uint16_t first, const Track* run) { return first < run->gainFirst; });
      for (; later != project.gainRuns.end(); ++later) (*later)->gainFirst += 1;
    }
  }
  points[at] = GainPoint{position, level};
  project.gainPointCount += 1;
  track->gainCount += 1;
  return 0;
}

uint16_t GetGainPointCount(const Project& project, uint16_t trackIndex) {
  Track* track = FindTrack(project, trackIndex);
  return track ? track->gainCount : 0;
}

// Callers read GetGainPointCount points from here; a later AddGainPoint may shift points, and
// InitProject frees the array.
const GainPoint* GetGainPoints(const Project& project, uint16_t trackIndex) {
  Track* track = FindTrack(project, trackIndex);
  if (!track || !project.gainPoints) return nullptr;
  return &project.gainPoints[track->gainFirst];
}

}  // namespace tovak
