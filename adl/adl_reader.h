// Folder adl/: the AES31 ADL scanner, reader, writer and listing. Includes
// model/ and everything below it (audio/, time/, platform/, bytes/).
//
// Reads the AES31 ADL file the host writes for an export into a Project and
// the export SourceList.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adl/adl_read_warnings.h"
#include "adl/adl_scanner.h"
#include "model/project.h"
#include "model/source_list.h"

namespace tovak {

// The entry being read; cleared after each commit.
struct PendingEntry {
  char sourceKind = 0;  // 'I' by source number, 'F' by file name
  std::string sourceFile;
  uint32_t sourceNumber = 0;
  uint32_t sourceChannelFirst = 0;
  uint32_t sourceChannelLast = 0;
  uint32_t destinationTrackFirst = 0;
  uint32_t destinationTrackLast = 0;
  uint64_t sourceIn = 0;
  uint64_t destinationIn = 0;
  uint64_t destinationOut = 0;
  char flag = 0;
  uint64_t fadeInLength = 0;
  uint64_t fadeOutLength = 0;
  uint8_t fadeInShape = 0;  // the Event's shape codes; 0 is a straight fade
  uint8_t fadeOutShape = 0;
  int32_t gain = 0;
  std::string name;
};

// Ids the parse tables hand to the reader's callback.
enum AdlKeywordId : uint16_t {
  kAdlProjTitle = 256,
  kAdlSysSrcOffset = 512,
  kAdlSysAudCodec = 513,
  kAdlSysGain = 514,
  kAdlSeqSampleRate = 768,
  kAdlSeqFrameRate = 769,
  kAdlSeqDestStart = 770,
  kAdlTrack = 1024,
  kAdlEntry = 1280,
  kAdlCut = 1281,
  kAdlInfade = 1282,
  kAdlOutfade = 1283,
  kAdlGain = 1284,
  kAdlRem = 1285,
  kAdlIndex = 1536,
  kAdlSourceFile = 1537,
  kAdlFaderPoint = 1792,
  kAdlPanPoint = 1793,
  kAdlMutePoint = 1794,
};

// The top table of the tree given to AdlScanner::Parse.
extern const ParseEntry* const AdlParseTables;

class AdlReader {
 public:
  AdlReader(Project& project, SourceList& sources, AdlScanner& scanner);

  // The parse callback: runs the handler of one keyword.
  static int32_t Callback(void* reader, uint16_t id);
  int32_t Handle(uint16_t id);
  // Turns the pending entry into Events, one per destination track.
  int32_t CommitEntry();
  // Commits the last entry; after a parse stopped by a bad value, an entry
  // left incomplete there is not counted as unusable, the stop is told.
  void Finish(bool stopped);

  const AdlReadWarnings& Warnings() const { return warnings_; }
  // Told by the scanner of each block it skips unread.
  void BlockSkipped(const std::string& name, uint32_t line);

  const PendingEntry& Pending() const { return pending_; }
  FrameRateCode FrameRate() const { return frameRate_; }
  SampleRateCode SampleRate() const { return sampleRate_; }

 private:
  int32_t ReadTitle();
  int32_t ReadSampleRate();
  int32_t ReadFrameRate();
  int32_t ReadTrack();
  int32_t ReadIndex();
  int32_t ReadSourceLine();
  int32_t ReadEntry();
  int32_t ReadCut();
  int32_t ReadFade(uint64_t& length, uint8_t& shape, bool out);
  int32_t ReadGain();
  int32_t ReadRemark();
  int32_t ReadFaderPoint();
  // A timecode value, at the SEQUENCE block's rates where its characters are
  // only the defaults and contradict them.
  uint64_t ReadPosition(FrameRateCode* frameRate = nullptr, SampleRateCode* sampleRate = nullptr);
  uint64_t PositionOf(const std::string& text, FrameRateCode* frameRate = nullptr,
                      SampleRateCode* sampleRate = nullptr);
  // Notes why the pending entry cannot be used; the first reason stays.
  void EntryProblem(const std::string& reason);

  Project& project_;
  SourceList& sources_;
  AdlScanner& scanner_;
  PendingEntry pending_;
  bool valid_ = false;
  FrameRateCode frameRate_ = 1;
  SampleRateCode sampleRate_ = 1;
  uint32_t currentSource_ = 0;

  AdlReadWarnings warnings_;
  uint32_t keywordLine_ = 0;  // line of the keyword being handled
  bool entryOpen_ = false;    // an (Entry) or (Cut) was read since the last commit
  uint32_t entryLine_ = 0;
  std::string entryProblem_;
  // Clips that run through midnight, with their entry's in and out: they
  // start a day before their in, and the day is that of the frame rate the
  // project ends with, at which the positions are written again.
  struct MidnightClip {
    Event* event;
    uint64_t in;
    uint64_t out;
  };
  std::vector<MidnightClip> midnightClips_;
  void PlaceMidnightClips();
  // Rates the SEQUENCE block declares, when it names ones this reader knows.
  std::optional<FrameRateCode> sequenceFrameRate_;
  std::optional<SampleRateCode> sequenceSampleRate_;
};

// A path from a SOURCE_INDEX URL; volume labels are looked up among the
// list's volumes.
std::string UrlToPath(SourceList& sources, const std::string& url);

// 0 on success (also when a bad value stopped the reading early, keeping
// what came before it); 1 after telling the user the file could not be
// opened or is malformed. Everything the user was told also goes to
// `messages` when one is given.
int32_t ReadAdl(const std::string& path, Project& project, SourceList& sources,
                std::vector<std::string>* messages = nullptr);

}  // namespace tovak
