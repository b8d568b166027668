#include "adl/adl_read_warnings.h"

namespace tovak {

void AdlReadWarnings::Note(AdlWarning kind, uint32_t line, const std::string& detail) {
  Kind& k = kinds_[static_cast<size_t>(kind)];
  if (k.count++ == 0) {
    k.line = line;
    k.detail = detail;
  }
}

uint32_t AdlReadWarnings::Count(AdlWarning kind) const { return kinds_[static_cast<size_t>(kind)].count; }

std::vector<std::string> AdlReadWarnings::Texts() const {
  std::vector<std::string> texts;
  const Kind& unusable = kinds_[static_cast<size_t>(AdlWarning::UnusableEntry)];
  if (unusable.count)
    texts.push_back(std::to_string(unusable.count) + " of " + std::to_string(entries_) +
                    " entries could not be used; first at line " + std::to_string(unusable.line) + ": " +
                    unusable.detail);
  const Kind& rate = kinds_[static_cast<size_t>(AdlWarning::UnknownSampleRate)];
  if (rate.count)
    texts.push_back("Unknown sample rate " + rate.detail + " at line " + std::to_string(rate.line) +
                    "; positions are taken at the default rate, 48 kHz.");
  const Kind& overruled = kinds_[static_cast<size_t>(AdlWarning::RatesOverruled)];
  if (overruled.count)
    texts.push_back(std::to_string(overruled.count) +
                    " timecodes name rates that contradict the SEQUENCE block and were read at its rates; first at "
                    "line " +
                    std::to_string(overruled.line) + ": " + overruled.detail);
  const Kind& faderPoints = kinds_[static_cast<size_t>(AdlWarning::DroppedFaderPoint)];
  if (faderPoints.count)
    texts.push_back(std::to_string(faderPoints.count) +
                    " fader points name a track that has no entry and is not in the TRACKLIST, and were left out; "
                    "first at line " +
                    std::to_string(faderPoints.line) + ": " + faderPoints.detail);
  return texts;
}

}  // namespace tovak
