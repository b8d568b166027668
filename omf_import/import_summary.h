// What one import brought in, and what it passed over, for the user.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tovak {

struct ImportSummary {
  uint32_t compositions = 0;
  uint32_t soundTracks = 0;
  uint32_t clips = 0;
  uint32_t fades = 0;       // fade-ins and fade-outs made from transitions
  uint32_t gainPoints = 0;  // points the project took
  // Distinct media: embedded in the OMF file, found where the locator says,
  // found elsewhere (folder mapping, current folder, the OMF file's folder,
  // the locate dialog), and not found or skipped.
  std::set<std::string> embedded, found, relinked, missing;
};

// "1 composition, 2 sound tracks, 14 clips, 3 fades, 0 gain points; media:
// 2 embedded, 1 found, 0 relinked, 1 missing"
std::string ImportSummaryText(const ImportSummary& summary);

// Things an import passed over, one line per kind: how many, and where the
// first one was.
class ImportNotes {
 public:
  void Note(const std::string& kind, const std::string& where);
  bool empty() const { return notes_.empty(); }
  // One line per kind, in the order the kinds were first met.
  std::string Text() const;

 private:
  struct Entry {
    uint32_t order = 0;
    uint32_t count = 0;
    std::string firstWhere;
  };
  std::map<std::string, Entry> notes_;
};

}  // namespace tovak
