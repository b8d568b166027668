/*
 * Gathers the reader's warnings by kind. Note counts each case and keeps only the first one's line
 * and detail. CountEntry counts every entry read, and Texts turns each kind that occurred into one
 * sentence. The unusable-entry and unknown-rate kinds have their own wording; the others share
 * Summary's form.
 */
#include "adl/adl_read_warnings.h"

namespace tovak {

void AdlReadWarnings::Note(AdlWarning kind, uint32_t line, const std::string& detail) {
  Kind& k = kinds_[static_cast<size_t>(kind)];
  // The post-increment tests the count before this case, so only the first call of a kind stores
  // its line and detail, and later calls only add to the count.
  if (k.count++ == 0) {
    k.line = line;
    k.detail = detail;
  }
}

std::string AdlReadWarnings::Summary(const std::string& what, const Kind& kind) {
  return what + ": " + std::to_string(kind.count) + "; first at line " + std::to_string(kind.line) + ": " +
         kind.detail;
}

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
    texts.push_back(Summary("Timecodes read at the SEQUENCE block's rates, against their own rate characters",
                            overruled));
  const Kind& faderPoints = kinds_[static_cast<size_t>(AdlWarning::DroppedFaderPoint)];
  if (faderPoints.count)
    texts.push_back(
        Summary("Fader points left out, for a track that has no entry and is not in the TRACKLIST", faderPoints));
  const Kind& blocks = kinds_[static_cast<size_t>(AdlWarning::SkippedBlock)];
  if (blocks.count) texts.push_back(Summary("Blocks this program does not read, left out", blocks));
  const Kind& automation = kinds_[static_cast<size_t>(AdlWarning::UnusedAutomation)];
  if (automation.count)
    texts.push_back(Summary("Pan and mute points left out, as the project does not carry them", automation));
  const Kind& curves = kinds_[static_cast<size_t>(AdlWarning::StraightenedFade)];
  if (curves.count)
    texts.push_back(Summary("Fade curves of other shapes than the two this program writes, read as straight fades", curves));
  // The texts come in the order of the checks above, which follows the enum's order.
  return texts;
}

}  // namespace tovak
