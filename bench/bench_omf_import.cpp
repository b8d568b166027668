// Imports a generated composition of 100,000 clips on 24 tracks that play
// 1,000 external WAV files, and writes it as ADL; prints clips per second
// and peak memory, beside a bare walk of the same file by the OMF layer.
// The file is generated in a child process so that its memory does not
// count in the figures of the import.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adl/adl_writer.h"
#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "omf_import/omf_importer.h"
#include "support/generated_session.h"

namespace {

// The same counts as the listing benchmark uses for tracks and media, but 100,000 clips instead of
// 32,000.
constexpr int kTracks = 24;
constexpr int kClips = 100000;
constexpr int kMediaFiles = 1000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Peak resident size of this process so far, printed divided by 1024 as MB. Because it is a
// high-water mark, the import's figure also includes whatever the bare walk reached before it.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Every clip of every composition track, as read by the OMF layer alone.
size_t BareWalk(const std::string& omf) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfsBeginSession(nullptr, &session);
  if (omfsOpenFile(omf.c_str(), session, &file)) return 0;
  size_t clips = 0;
  // The three iterators are allocated once and reused for every mob, track and sequence of the
  // file.
  omfIterHdl_t mobs = nullptr, tracks = nullptr, parts = nullptr;
  omfiIteratorAlloc(file, &mobs);
  omfiIteratorAlloc(file, &tracks);
  omfiIteratorAlloc(file, &parts);
  omfSearchCrit_t compositions;
  compositions.searchTag = kOmfByMobKind;
  compositions.mobKind = kOmfCompMob;
  omfMobObj_t mob;
  while (omfiGetNextMob(mobs, &compositions, &mob) == OM_ERR_NONE) {
    omfMSlotObj_t track;
    while (omfiMobGetNextTrack(tracks, mob, nullptr, &track) == OM_ERR_NONE) {
      omfSegObj_t segment;
      omfiTrackGetInfo(file, mob, track, nullptr, 0, nullptr, nullptr, nullptr, &segment);
      omfCpntObj_t part;
      // The position restarts at zero for each track's sequence.
      omfPosition_t at = 0;
      while (omfiSequenceGetNextCpnt(parts, segment, nullptr, &at, &part) == OM_ERR_NONE) {
        omfSourceRef_t ref;
        // Only source clips whose information reads back with status 0 are counted, so fillers and
        // other components are passed over.
        if (omfiIsASourceClip(file, part, nullptr) && omfiSourceClipGetInfo(file, part, nullptr, nullptr, &ref) == 0)
          ++clips;
      }
    }
  }
  // The iterators are disposed before the file is closed, since each was allocated on it.
  omfiIteratorDispose(file, parts);
  omfiIteratorDispose(file, tracks);
  omfiIteratorDispose(file, mobs);
  omfsCloseFile(file);
  omfsEndSession(session);
  return clips;
}

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tovak_bench_import_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string omf = (dir / "bench.omf").string();
  // The generation time covers the fork, the child's whole run and the wait.
  auto t0 = std::chrono::steady_clock::now();
  const pid_t child = fork();
  // The child exits with 0 or 1 according to GenerateSession, and the parent checks that exit
  // code. Its heap never enters this process's peak.
  if (child == 0) _exit(tovak::bench::GenerateSession(dir, omf, {kTracks, kClips, kMediaFiles, 0}) ? 0 : 1);
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
    std::printf("generating the OMF file failed\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::printf("generated %d clips on %d tracks, %d WAV files: %.2f s, %.1f MB\n", kClips, kTracks, kMediaFiles,
              Seconds(t0), std::filesystem::file_size(omf) / 1e6);

  // The bare walk runs before the import, so its time is measured alone.
  t0 = std::chrono::steady_clock::now();
  const size_t walked = BareWalk(omf);
  const double walk = Seconds(t0);
  std::printf("bare walk:   %zu clips in %.3f s, %.0f clips/s, peak %.1f MB\n", walked, walk, walked / walk,
              PeakKiB() / 1024.0);

  t0 = std::chrono::steady_clock::now();
  tovak::Project project;
  tovak::InitProject(project);
  tovak::SourceList sources;
  int32_t status = 0;
  {
    tovak::OmfImporter importer(project, sources, nullptr);
    status = importer.Run(omf);
  }
  const double imported = Seconds(t0);
  // ADL is written only when the import returned 0. The clips-per-second figure uses the total,
  // which includes BuildFromEvents and the ADL write.
  if (status == 0) {
    tovak::BuildFromEvents(sources, project);
    status = tovak::WriteAdl((dir / "bench.adl").string(), project, sources);
  }
  const double total = Seconds(t0);
  size_t events = 0;
  // Events are counted over all tracks, even when the import failed and the ADL step was skipped.
  for (const auto& track : project.tracks) events += track->events.size();
  std::printf("import:      %zu clips, %u sources, status %d: walk and locating %.3f s, with ADL %.3f s, "
              "%.0f clips/s, peak %.1f MB\n",
              events, tovak::CountSources(sources), status, imported, total, events / total, PeakKiB() / 1024.0);
  tovak::ResetProject(project);
  std::filesystem::remove_all(dir);
  // The exit code follows the last status, whether from the import or from the ADL write.
  return status == 0 ? 0 : 1;
}
