// Helpers of the export tests: a small project with its sources, a WAV or
// AIFF file on disk, a scripted host, and the written file read back through
// the toolkit's read calls.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/host_access.h"
#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf_export/omf_writer.h"

namespace tovak::test {

// A minimal PCM file of `frames` frames: WAVE (little-endian) or AIFF
// (big-endian) by `aiff`.
void WriteAudioFile(const std::string& path, bool aiff, uint32_t channels, uint32_t bits, uint32_t frames);

// A project at 48 kHz, 25 fps, and its export source list, with an abort
// word for the writer.
struct ExportSetup {
  ExportSetup();
  ~ExportSetup();
  Project project;
  SourceList sources;
  std::atomic<uint32_t> abort{0};
  // Appends a Source (index, path, channels, length in samples).
  Source& AddSource(uint32_t index, const std::string& path, uint32_t channels, uint64_t length);
  // Appends a clip to track `track` (0-based).
  Event& AddClip(uint16_t track, const std::string& path, uint64_t destination, uint64_t length,
                 uint64_t fadeIn = 0, uint64_t fadeOut = 0, uint64_t offset = 0, uint32_t channel = 0);
  std::unique_ptr<OmfWriter> Writer();
};

// One segment of a sequence as read back.
struct Segment {
  std::string kind;  // "FILL", "SCLP", "TRAN", "TCCP"
  int64_t length = 0;
  int64_t cutPoint = 0;      // transitions
  omfSourceRef_t reference;  // source clips
  omfTimecode_t timecode;    // timecode clips
};

struct ReadTrack {
  omfTrackID_t trackID = 0;
  omfRational_t editRate;
  std::string name;
  std::vector<Segment> segments;  // the sequence's, or the one segment
};

struct ReadMob {
  omfUID_t id;
  std::string name;
  std::vector<ReadTrack> tracks;
  std::string descriptorClass;  // file mobs: "WAVD", "AIFD", ...
  int64_t descriptorLength = -1;
  std::vector<std::string> locators;  // "NETL file:///..." or "UNXL /..."
};

struct ReadFile {
  omfErr_t status = OM_ERR_NONE;
  omfFileRev_t revision = kOmfRev2x;
  std::vector<ReadMob> compositions, masters, fileMobs;
  const ReadMob* Mob(const omfUID_t& id) const;
};

// Everything the export tests look at, through omfsOpenFile and the read calls.
ReadFile ReadBack(const std::string& path);

// The stored bytes of channel `trackID` of the embedded media of a file mob
// (as omfmReadDataSamples delivers them: in the media's byte order).
std::vector<uint8_t> ReadEmbeddedSamples(const std::string& path, const omfUID_t& fileMob, omfTrackID_t trackID);

// A host driven by a script, for the four callbacks.
struct ScriptedHost {
  std::deque<int32_t> currentAnswers;  // then -1; -2 repeats when `stall` is set
  bool stall = false;                  // answer -2 for ever after the script
  uint64_t length = 0;
  uint32_t channels = 1;
  uint32_t bits = 16;
  std::deque<uint32_t> statuses;  // read statuses to answer first (then 0)
  bool deliverNothing = false;
  // What the plug-in asked for.
  std::vector<uint32_t> readCounts;
  uint32_t readCalls = 0;
  uint32_t currentCalls = 0;
  std::atomic<uint32_t>* abortAfterReads = nullptr;  // raised after the first read
  // The sample value the host delivers, as a 24-bit number.
  static int32_t SampleAt(uint64_t frame, uint32_t channel);

  HostAccessTable Table(uint32_t bitDepthOption, uint32_t audioFormat);
};
extern ScriptedHost* gScriptedHost;

}  // namespace tovak::test
