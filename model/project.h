// Folder model/: the interchange project and the media-source list it names,
// with the host-access record. Includes audio/, time/, platform/ and bytes/.
//
// The interchange project: the one in-memory record every conversion passes
// through. Positions, offsets and lengths are unsigned sample counts at the
// project's sample rate; a position before zero is kept as its two's
// complement. Levels are signed hundredths of a decibel, 0 being unity.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/audio_file_info.h"

namespace tovak {

// Lengths of the fixed text fields, in characters.
inline constexpr size_t kTitleMax = 255;
inline constexpr size_t kTrackNameMax = 33;
inline constexpr size_t kClipNameMax = 32;

inline constexpr uint32_t kGainPointCapacity = 50000;

// Status codes of the model.
inline constexpr int32_t kStatusOutOfMemory = 12;
inline constexpr int32_t kStatusGainPointsFull = -998;

enum EventKind : uint8_t { kEventClip = 0, kEventTransition = 1 };

// Selector of VisitEvents that takes every Event that is not a transition.
inline constexpr uint8_t kVisitAllButTransitions = 255;

struct GainPoint {
  uint64_t position = 0;  // samples on the track's timeline
  int16_t level = 0;      // hundredths of a dB
};

struct Event {
  uint32_t id = 0;
  uint8_t kind = kEventClip;
  uint64_t destination = 0;
  uint16_t track = 0;
  std::string sourcePath;  // media file, or the OMF file that embeds the media
  AudioFileInfo fileInfo;
  uint32_t sourceIndex = 0;
  uint8_t embedded = 0;
  // Embedded media: the clip's OMF source reference, three mob-id words and
  // one track-id word.
  std::array<uint32_t, 4> mediaId{};
  uint32_t sourceChannel = 0;
  uint64_t sourceOffset = 0;
  uint64_t length = 0;
  uint64_t fadeInLength = 0;
  uint64_t fadeOutLength = 0;
  uint8_t fadeInShape = 0;
  uint8_t fadeOutShape = 0;
  int16_t gain = 0;
  uint32_t mFlag = 0;
  std::string name;
};

struct Track {
  uint16_t index = 0;
  std::string name;
  std::vector<std::unique_ptr<Event>> events;  // owned; addresses stay put
  uint16_t gainCount = 0;
  uint16_t gainFirst = 0;
};

struct Project {
  std::vector<std::unique_ptr<Track>> tracks;  // owned; addresses stay put
  // The same Tracks by index, so that a file naming tens of thousands of
  // tracks is not searched once per track.
  std::unordered_map<uint16_t, Track*> trackByIndex;
  uint32_t trackCount = 0;
  std::string title;
  uint32_t lastEventId = 0;
  uint32_t sampleRateCode = 0;
  uint32_t frameRateCode = 0;
  std::unique_ptr<GainPoint[]> gainPoints;  // kGainPointCapacity points, made on first use
  uint16_t gainPointCount = 0;
  // The Tracks that hold GainPoints, in the order of their runs in
  // gainPoints, so that a point added to an earlier run moves the later ones.
  std::vector<Track*> gainRuns;
};

Project& InitProject(Project& project);
void ResetProject(Project& project);

size_t SetTitle(Project& project, const char* text, size_t length);
const std::string& GetTitle(const Project& project);
void SetSampleRateCode(Project& project, uint32_t code);
uint32_t GetSampleRateCode(const Project& project);
void SetFrameRateCode(Project& project, uint32_t code);
uint32_t GetFrameRateCode(const Project& project);

uint32_t GetTrackCount(const Project& project);
int32_t AddTrack(Project& project, uint16_t index, const std::string& name);
Track* FindTrack(const Project& project, uint16_t index);
std::vector<std::unique_ptr<Event>>* GetTrackEvents(const Project& project, uint16_t index);
const std::string* GetTrackName(const Project& project, uint16_t index);
int32_t FillTrackGaps(Project& project);

// Stores a copy of `templ` with the next id (written back into `templ` too)
// and clamped fades; null with *status set on failure.
Event* AddEvent(Project& project, Event& templ, int32_t* status = nullptr);

using EventVisitor = int32_t (*)(Event& event, void* context);
int32_t VisitEvents(const Project& project, uint8_t kindSelector, EventVisitor visitor, void* context);

// Appends the point to the Track's points, which stay contiguous whatever
// order the points of different Tracks arrive in. 0 also when there is no
// such Track (nothing is stored); -998 when the array is full; 12 out of
// memory.
int32_t AddGainPoint(Project& project, uint16_t trackIndex, uint64_t position, int16_t level);
uint16_t GetGainPointCount(const Project& project, uint16_t trackIndex);
const GainPoint* GetGainPoints(const Project& project, uint16_t trackIndex);

// Name given to tracks the model creates itself: "TRACK" and index + 1.
std::string GeneratedTrackName(uint32_t index);

}  // namespace tovak
