// What the ADL reader dropped or read differently from what the file says,
// gathered while it reads and told once per kind at the end, with a count
// and the first line concerned.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak {

enum class AdlWarning : uint32_t {
  UnusableEntry,      // an entry that gave no Event
  UnknownSampleRate,  // SEQ_SAMPLE_RATE that names no known rate
  RatesOverruled,     // timecodes read at the SEQUENCE block's rates
  DroppedFaderPoint,  // FADER_LIST point for a track the project lacks
  SkippedBlock,       // a block this reader does not read, VERSION aside
  UnusedAutomation,   // PAN_LIST and MUTE_LIST points
  StraightenedFade,   // a fade's curve, read as a straight fade
  Count,              // the number of kinds above
};

class AdlReadWarnings {
 public:
  // Counts one case; the first one's line and detail are kept.
  void Note(AdlWarning kind, uint32_t line, const std::string& detail);
  // Entries read in all, for the share of unusable ones.
  void CountEntry() { ++entries_; }

  // One text per kind that occurred, in the order of the kinds.
  std::vector<std::string> Texts() const;

 private:
  struct Kind {
    uint32_t count = 0;
    uint32_t line = 0;
    std::string detail;
  };
  // "What: count; first at line L: detail".
  static std::string Summary(const std::string& what, const Kind& kind);

  std::array<Kind, static_cast<size_t>(AdlWarning::Count)> kinds_{};
  uint32_t entries_ = 0;
};

}  // namespace tovak
