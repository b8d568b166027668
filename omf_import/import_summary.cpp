/*
 * Builds the text the user sees after an import. The first part is a one-line count of what was
 * brought in. The second is a list of passed-over things by kind, kept in a map but printed in the
 * order each kind was first met.
 */
#include "omf_import/import_summary.h"

#include <vector>

namespace tovak {

namespace {

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ImportSummaryText(const ImportSummary& s) {
  return Count(s.compositions, "composition", "compositions") + ", " +
         Count(s.soundTracks, "sound track", "sound tracks") + ", " + Count(s.clips, "clip", "clips") + ", " +
         Count(s.fades, "fade", "fades") + ", " + Count(s.gainPoints, "gain point", "gain points") +
         "; media: " + std::to_string(s.embedded.size()) + " embedded, " + std::to_string(s.found.size()) +
         " found, " + std::to_string(s.relinked.size()) + " relinked, " + std::to_string(s.missing.size()) +
         " missing";
}

void ImportNotes::Note(const std::string& kind, const std::string& where) {
  auto [entry, added] = notes_.try_emplace(kind);
  if (added) {
    // The map size just after insertion numbers the kinds from 1 in first-met order. Entries are
    // never removed, so Text can rely on these numbers running 1..size with no gaps.
    entry->second.order = static_cast<uint32_t>(notes_.size());
    entry->second.firstWhere = where;
  }
  entry->second.count += 1;
}

std::string ImportNotes::Text() const {
  std::vector<const std::pair<const std::string, Entry>*> ordered(notes_.size());
  // Each entry is placed at its order minus one, which turns the map's alphabetical order into
  // first-met order.
  for (const auto& note : notes_) ordered[note.second.order - 1] = &note;
  std::string text;
  for (const auto* note : ordered) {
    if (!text.empty()) text += "\n";
    text += std::to_string(note->second.count) + " x " + note->first;
    if (!note->second.firstWhere.empty()) text += " (first: " + note->second.firstWhere + ")";
  }
  return text;
}

}  // namespace tovak
