// What `inspect` shows of an OMF file, gathered once into plain records so
// that the text listing and the JSON output tell the same facts: file facts,
// mobs with their descriptors, locators and embedded media, and each track's
// tree of segments at their timeline positions, with fades, gain, and a mark
// on every clip whose media cannot be found.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "omf/objects/omf_types.h"

namespace tovak {

struct OmfInspectedFade {
  int64_t length = 0;
  std::optional<int64_t> type;  // 0 none, 1 linear amplitude, 2 linear power, 3 linear dB
};

struct OmfInspectedPoint {
  std::optional<omfRational_t> time;
  std::optional<omfRational_t> value;
  int64_t valueBytes = 0;  // size of a value that is not a ratio
};

struct OmfInspectedSegment {
  // How the enclosing segment holds this one: "" for a track's segment or a
  // sequence's component, else "selected", "alternate", "slot N",
  // "track N" or "selected track N".
  std::string role;
  std::string cls;  // the class tag as stored, "????" when it has none
  uint32_t object = 0;
  // Where it starts playing, in edit units of its track from the track's
  // start; a transition starts where it begins to overlap.
  int64_t position = 0;
  std::optional<int64_t> length;
  std::string dataKind;
  std::string name;
  // Source clips.
  bool isClip = false;
  omfUID_t sourceID;
  uint32_t sourceTrack = 0;
  int64_t sourceStart = 0;
  std::optional<OmfInspectedFade> fadeIn, fadeOut;
  std::string media;    // "embedded", the media file's path, "composition", or "" (not followed)
  std::string missing;  // why the clip's media cannot be found; empty when it can
  // Transitions and effects.
  std::optional<int64_t> overlap;  // transitions: the length they take from both neighbours
  std::optional<int64_t> cutPoint;
  std::string effect;
  std::optional<omfRational_t> gain;  // a gain effect's constant multiplier, a PVOL level
  // Timecode clips.
  std::optional<omfTimecode_t> timecode;
  // Constant and varying values.
  std::optional<omfRational_t> value;
  std::vector<OmfInspectedPoint> points;
  // Set when this segment is not gathered: a loop, or the depth or size limit.
  std::string cutOff;
  std::vector<OmfInspectedSegment> children;
};

struct OmfInspectedTrack {
  uint32_t object = 0;
  bool readable = true;
  int64_t trackID = 0;
  std::optional<int64_t> label, trackKind;  // older files
  std::string name;
  omfRational_t editRate;
  int64_t origin = 0;
  uint32_t physicalTrack = 0;
  std::unique_ptr<OmfInspectedSegment> segment;
};

struct OmfInspectedLocator {
  std::string type;  // "NETL", "UNXL", ...
  std::string path;  // stray bytes escaped, as every text here
};

struct OmfInspectedDescriptor {
  uint32_t object = 0;
  std::string cls;
  std::optional<omfRational_t> sampleRate;
  std::optional<int64_t> length;
  std::optional<bool> isOmfi;
  std::optional<int64_t> summaryBytes;
};

struct OmfInspectedMedia {
  uint32_t object = 0;
  std::string cls;
  bool hasData = false;
  uint64_t bytes = 0;
  uint64_t segments = 0;
  bool parsed = false;
  uint32_t channels = 0, bitsPerSample = 0;
  double sampleRate = 0;
  uint64_t frames = 0, dataOffset = 0;
  std::string problem;  // why the audio could not be parsed
};

// The mob's own timecode: the first timecode clip of its tracks.
struct OmfStartTimecode {
  omfTimecode_t timecode;
  omfRational_t editRate;  // of the track that holds it
};

struct OmfInspectedMob {
  uint32_t object = 0;
  std::string cls;
  std::string kind;  // "composition", "master", "file", "tape", "film", "" when not known
  std::string name;
  omfUID_t mobID;
  std::optional<OmfInspectedDescriptor> descriptor;
  std::vector<OmfInspectedLocator> locators;
  std::optional<OmfInspectedMedia> media;
  std::optional<OmfStartTimecode> start;
  std::vector<OmfInspectedTrack> tracks;
};

struct OmfIdentification {
  std::string company, product, version, platform;
};

struct OmfInspection {
  std::string path;
  bool is2x = true;
  int64_t revisionCode = 0;
  std::string bentoVersion;
  bool extendedLabel = false;
  bool containerBigEndian = false;
  bool omfBigEndian = false;
  uint64_t objects = 0, values = 0;
  std::vector<OmfIdentification> identifications;
  std::vector<OmfInspectedMob> mobs;
  std::vector<std::string> warnings;
};

// Where the media file a locator names is: the path found, or empty when it
// cannot be found. type is the locator's class.
using MediaFileFinder = std::function<std::string(const std::string& type, const std::string& path)>;

// Reads the file into `inspection`. Without a finder, external media files
// are named by their locator and not looked for. 0 on success, else a status
// with its reason in `error` ("PATH: reason").
int InspectOmf(const std::string& path, const MediaFileFinder& finder, OmfInspection& inspection,
               std::string& error);

// Texts shared by the listings.
std::string MobIdText(const omfUID_t& id);
std::string RatioText(const omfRational_t& r);
// 20 x log10 of the ratio, as "-6.02 dB"; "-inf dB" for silence, "" when the
// ratio means nothing (zero denominator).
std::string GainText(const omfRational_t& ratio);
// "HH:MM:SS:FF" of a position in a track of that edit rate, from the mob's
// start timecode; empty without one, or when the rate is not usable.
std::string PositionTimecode(int64_t position, const omfRational_t& editRate,
                             const std::optional<OmfStartTimecode>& start);
// The position in seconds; empty when the edit rate is not usable.
std::optional<double> PositionSeconds(int64_t position, const omfRational_t& editRate);

}  // namespace tovak
