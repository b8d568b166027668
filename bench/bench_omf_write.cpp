// Writes and reads back two generated OMF files and prints the figures of
// each direction beside a plain buffered copy of the same bytes:
//  - a composition of 100,000 objects (fillers and clips on ten sound
//    tracks): objects per second written and read, peak memory;
//  - 1 GiB of embedded 24-bit stereo audio streamed in 256 KiB blocks:
//    MB per second written and read, peak memory.
// Usage: bench_omf_write [folder for the temporary files] [MiB of audio]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "omf/objects/omf_object_file.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// Each step runs in a child process of its own, so that its peak resident
// memory is its own and not what an earlier step left in the heap.
void RunStep(const std::function<void()>& step) {
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    step();
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}
double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

bool Check(omfErr_t s, const char* what) {
  if (s) std::printf("%s failed: %s (%d)\n", what, omfsGetErrorString(s), s);
  return s == OM_ERR_NONE;
}

constexpr int kTracks = 10;
constexpr int kPairsPerTrack = 5000;  // a filler and a clip each

// Objects written: per pair a filler and a clip; per track a sequence,
// a slot and its track description; the composition mob.
long WriteComposition(const std::string& path, omfFileRev_t revision) {
  omfSessionHdl_t session;
  omfHdl_t file;
  if (!Check(omfsBeginSession(nullptr, &session), "session")) return -1;
  if (!Check(omfsCreateFile(path.c_str(), session, revision, &file), "create")) return -1;
  omfDDefObj_t sound;
  omfiDatakindLookup(file, "omfi:data:Sound", &sound, nullptr);
  omfMobObj_t comp;
  Check(omfiCompMobNew(file, "bench", true, &comp), "composition");
  long objects = 1;
  omfSourceRef_t ref;
  ref.sourceID = omfUID_t{1, 2, 3};
  ref.sourceTrackID = 1;
  for (int t = 1; t <= kTracks; ++t) {
    omfSegObj_t seq;
    Check(omfiSequenceNew(file, sound, &seq), "sequence");
    for (int i = 0; i < kPairsPerTrack; ++i) {
      omfSegObj_t fill, clip;
      omfiFillerNew(file, sound, 100, &fill);
      omfiSequenceAppendCpnt(file, seq, fill);
      ref.startTime = i;
      omfiSourceClipNew(file, sound, 480, ref, &clip);
      if (!Check(omfiSequenceAppendCpnt(file, seq, clip), "append")) return -1;
    }
    Check(omfiMobAppendNewTrack(file, comp, omfRational_t{48000, 1}, seq, 0, omfTrackID_t(t), "", nullptr),
          "track");
    objects += 2 * kPairsPerTrack + 3;
  }
  if (!Check(omfsCloseFile(file), "close")) return -1;
  omfsEndSession(session);
  return objects;
}

long ReadComposition(const std::string& path) {
  tovak::omf::OmfObjectFile r;
  std::string detail;
  if (r.Open(path, &detail)) {
    std::printf("reading failed: %s\n", detail.c_str());
    return -1;
  }
  long objects = 0;
  for (uint32_t mob : r.Mobs()) {
    ++objects;
    std::vector<uint32_t> tracks, parts;
    r.Tracks(mob, &tracks);
    for (uint32_t t : tracks) {
      tovak::omf::TrackInfo info;
      r.GetTrackInfo(mob, t, &info);
      objects += r.is2x() ? 2 : 1;
      r.SequenceComponents(info.segment, &parts);
      ++objects;
      for (uint32_t c : parts) {
        int64_t length = 0;
        r.LengthOf(c, &length);
        if (r.ClassOf(c) == "SCLP") {
          omfUID_t id;
          r.ReadUID(c, OMFI_SCLP_SourceID, &id);
        }
        ++objects;
      }
    }
  }
  return objects;
}

constexpr size_t kBlock = 262144;

double WriteMedia(const std::string& path, uint64_t bytes) {
  omfSessionHdl_t session;
  omfHdl_t file;
  omfsBeginSession(nullptr, &session);
  if (!Check(omfsCreateFile(path.c_str(), session, kOmfRev2x, &file), "create")) return -1;
  omfMobObj_t master, fileMob;
  omfmMasterMobNew(file, "audio", true, &master);
  omfRational_t rate{48000, 1};
  omfmFileMobNew(file, "audio.wav", rate, "WAVE", &fileMob);
  omfMediaHdl_t media;
  if (!Check(omfmAudioMediaCreate(file, master, 1, fileMob, rate, kOmfCompressionEnable, 24, 2, &media),
             "media"))
    return -1;
  std::vector<uint8_t> block(kBlock);
  for (size_t i = 0; i < kBlock; ++i) block[i] = uint8_t(i * 13);
  const int32_t framesPerBlock = int32_t(kBlock / 3 / 2);
  uint64_t frameBytes = 6, written = 0;
  while (written < bytes) {
    int32_t frames = int32_t(std::min<uint64_t>(framesPerBlock, (bytes - written) / frameBytes));
    if (frames == 0) break;
    if (!Check(omfmWriteRawData(media, frames, block.data(), int32_t(kBlock)), "write")) return -1;
    written += uint64_t(frames) * frameBytes;
  }
  Check(omfmMediaClose(media), "media close");
  Check(omfsCloseFile(file), "close");
  omfsEndSession(session);
  return double(written);
}

double ReadMedia(const std::string& path) {
  tovak::omf::OmfObjectFile r;
  std::string detail;
  if (r.Open(path, &detail)) return -1;
  uint32_t data = 0;
  for (uint32_t id : r.container().objectIds())
    if (r.ClassOf(id) == "WAVE") data = id;
  const tovak::omf::BentoValue* v = r.MediaDataValue(data);
  if (!v) return -1;
  std::vector<uint8_t> block(kBlock);
  uint64_t done = 0, sum = 0;
  while (done < v->length) {
    size_t n = size_t(std::min<uint64_t>(kBlock, v->length - done));
    if (r.container().ReadValue(*v, done, block.data(), n)) return -1;
    sum += block[0];
    done += n;
  }
  return double(done) + double(sum & 0);
}

// The same number of bytes written and read through a plain buffered file.
void PlainCopy(const std::string& path, uint64_t bytes, double* writeSeconds, double* readSeconds) {
  std::vector<char> block(kBlock, 'x');
  auto t0 = Clock::now();
  {
    std::filebuf f;
    f.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    for (uint64_t done = 0; done < bytes; done += kBlock)
      f.sputn(block.data(), std::streamsize(std::min<uint64_t>(kBlock, bytes - done)));
  }
  *writeSeconds = Seconds(t0);
  t0 = Clock::now();
  {
    std::filebuf f;
    f.open(path, std::ios::in | std::ios::binary);
    while (f.sgetn(block.data(), std::streamsize(kBlock)) > 0) {
    }
  }
  *readSeconds = Seconds(t0);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
  uint64_t mib = argc > 2 ? std::stoull(argv[2]) : 1024;
  std::string compPath = (dir / "bench_composition.omf").string();
  std::string mediaPath = (dir / "bench_media.omf").string();
  std::string plainPath = (dir / "bench_plain.bin").string();
  std::printf("baseline process peak %.1f MB\n", PeakMB());

  for (omfFileRev_t rev : {kOmfRev2x, kOmfRev1x}) {
    std::printf("composition %s\n", rev == kOmfRev2x ? "2.x" : "1.x");
    RunStep([&] {
      auto t0 = Clock::now();
      long n = WriteComposition(compPath, rev);
      double s = Seconds(t0);
      std::printf("  write %ld objects %.3f s  %9.0f objects/s  file %.1f MB  peak %.1f MB\n", n, s, n / s,
                  std::filesystem::file_size(compPath) / 1e6, PeakMB());
    });
    RunStep([&] {
      auto t0 = Clock::now();
      long n = ReadComposition(compPath);
      double s = Seconds(t0);
      std::printf("  read  %ld objects %.3f s  %9.0f objects/s  peak %.1f MB\n", n, s, n / s, PeakMB());
    });
    RunStep([&] {
      double cw = 0, cr = 0;
      PlainCopy(plainPath, std::filesystem::file_size(compPath), &cw, &cr);
      std::printf("  plain buffered copy of the file's bytes: write %.3f s, read %.3f s\n", cw, cr);
    });
    std::filesystem::remove(compPath);
  }

  uint64_t bytes = mib << 20;
  // The page cache makes single runs of large writes erratic: three rounds,
  // the plain copy and the OMF file in turn, and the best of each.
  std::printf("embedded 24-bit stereo audio, %llu MiB, best of 3 rounds\n", static_cast<unsigned long long>(mib));
  for (int round = 1; round <= 3; ++round) {
    RunStep([&] {
      double cw = 0, cr = 0;
      PlainCopy(plainPath, bytes, &cw, &cr);
      std::printf("  round %d plain buffered copy: write %8.1f MB/s  read %8.1f MB/s  peak %.1f MB\n", round,
                  bytes / 1e6 / cw, bytes / 1e6 / cr, PeakMB());
    });
    RunStep([&] {
      auto t0 = Clock::now();
      double n = WriteMedia(mediaPath, bytes);
      double s = Seconds(t0);
      std::printf("  round %d OMF write            %8.1f MB/s  peak %.1f MB\n", round, n / 1e6 / s, PeakMB());
    });
    RunStep([&] {
      auto t0 = Clock::now();
      double n = ReadMedia(mediaPath);
      double s = Seconds(t0);
      std::printf("  round %d OMF read                                  %8.1f MB/s  peak %.1f MB\n", round,
                  n / 1e6 / s, PeakMB());
    });
    std::filesystem::remove(mediaPath);
  }
  return 0;
}
