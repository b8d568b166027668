// Opens and fully walks each OMF sample file (every object's properties,
// every mob, track and embedded audio track) and prints time, objects per
// second, media MB per second and peak memory, beside a plain buffered read
// of the same files for comparison.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_toolkit.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Peak resident size so far. It is never reset between files, so each line shows the highest peak
// reached up to that file.
long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // A missing folder is reported but exits with 0, so an absent sample set does not count as a
  // failure.
  std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::path(TOVAK_SAMPLES_DIR) / "omf";
  if (!std::filesystem::is_directory(dir)) {
    std::printf("no sample folder at %s\n", dir.c_str());
    return 0;
  }
  // One 1 MiB buffer serves both the media reads and the plain read.
  std::vector<char> buffer(1 << 20);
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".omf") continue;
    // The time covers the session, the open, the walk and the close together.
    auto t0 = std::chrono::steady_clock::now();
    omfSessionHdl_t session = nullptr;
    omfsBeginSession(nullptr, &session);
    omfHdl_t file = nullptr;
    if (omfsOpenFile(e.path().c_str(), session, &file) != OM_ERR_NONE) {
      std::printf("%-24s does not open\n", e.path().filename().c_str());
      omfsEndSession(session);
      continue;
    }
    auto* r = tovak::omf::Reader(file);
    size_t objects = 0, values = 0;
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file, &it);
    for (uint32_t id : r->container().objectIds()) {
      ++objects;
      omfProperty_t p;
      // Every property of every object is read as a 32-bit integer whatever its type, and the read
      // status is ignored. Values counts properties visited, not successful reads.
      while (omfiGetNextProperty(it, omfObject_t{id}, &p, nullptr) == OM_ERR_NONE) {
        int32_t v;
        omfsReadInt32(file, omfObject_t{id}, p, &v);
        ++values;
      }
    }
    uint64_t mediaBytes = 0;
    omfMobObj_t mob;
    omfIterHdl_t mit = nullptr;
    omfiIteratorAlloc(file, &mit);
    while (omfiGetNextMob(mit, nullptr, &mob) == OM_ERR_NONE) {
      // Only file mobs carry media. Each of their tracks is opened by its track id, and a track
      // whose media does not open is skipped.
      if (!omfiIsAFileMob(file, mob, nullptr)) continue;
      omfIterHdl_t tit = nullptr;
      omfiIteratorAlloc(file, &tit);
      omfMSlotObj_t track;
      while (omfiMobGetNextTrack(tit, mob, nullptr, &track) == OM_ERR_NONE) {
        omfTrackID_t id;
        omfiTrackGetInfo(file, mob, track, nullptr, 0, nullptr, nullptr, &id, nullptr);
        omfMediaHdl_t media = nullptr;
        if (omfmMediaOpen(file, mob, id, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media)) continue;
        int32_t bytes = 0;
        // Reading stops at the first error or at a read that returns no bytes. Each read is
        // bounded by the buffer's size in bytes.
        while (omfmReadDataSamples(media, 1 << 20, int32_t(buffer.size()), buffer.data(), &bytes) == OM_ERR_NONE && bytes > 0)
          mediaBytes += uint64_t(bytes);
        omfmMediaClose(media);
      }
      omfiIteratorDispose(file, tit);
    }
    omfiIteratorDispose(file, mit);
    omfiIteratorDispose(file, it);
    omfsCloseFile(file);
    omfsEndSession(session);
    double t = Seconds(t0);

    // The plain read runs right after the walk of the same file.
    auto p0 = std::chrono::steady_clock::now();
    std::ifstream in(e.path(), std::ios::binary);
    uint64_t plain = 0;
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) plain += uint64_t(in.gcount());
    double tp = Seconds(p0);

    // Both MB-per-second figures are guarded against a zero time. Objects per second divides by
    // the whole walk time, media reads included.
    std::printf("%-24s %8.2f ms  %6zu objects %6zu values  %10.0f objects/s  media %8.3f MB at %8.1f MB/s  (plain read %8.1f MB/s)  peak %ld KiB\n",
                e.path().filename().c_str(), t * 1e3, objects, values, objects / t, mediaBytes / 1e6,
                t > 0 ? mediaBytes / 1e6 / t : 0.0, tp > 0 ? plain / 1e6 / tp : 0.0, PeakKiB());
  }
  return 0;
}
