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

namespace {

constexpr int kTracks = 24;
constexpr int kClips = 100000;
constexpr int kMediaFiles = 1000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void WriteWav(const std::filesystem::path& path) {
  const uint32_t frames = 480, bytes = frames * 2;
  std::string b = "RIFF";
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(36 + bytes, 4);
  b += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(48000, 4), put(96000, 4), put(2, 2), put(16, 2);
  b += "data";
  put(bytes, 4);
  b.append(bytes, '\0');
  std::ofstream(path, std::ios::binary) << b;
}

void MediaName(int i, char* out) {
  std::snprintf(out, 32, "m%04d.wav", i);
}

// Media beside the OMF file, named by locators of another machine's folder.
bool Generate(const std::filesystem::path& dir, const std::string& omf) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  if (omfsBeginSession(nullptr, &session) || omfsCreateFile(omf.c_str(), session, kOmfRev2x, &file)) return false;
  omfDDefObj_t sound;
  omfErr_t status = OM_ERR_NONE;
  omfiDatakindLookup(file, "omfi:data:Sound", &sound, &status);
  const omfRational_t rate{48000, 1};
  std::vector<omfUID_t> masters(kMediaFiles);
  for (int i = 0; i < kMediaFiles; ++i) {
    char name[32];
    MediaName(i, name);
    WriteWav(dir / name);
    omfAudioFormatEntry_t info[3];
    info[0].code = kOmfAFmtSampleSize;
    info[0].operand.sampleSize = 16;
    info[1].code = kOmfAFmtSampleRate;
    info[1].operand.sampleRate = rate;
    omfMobObj_t fileMob, master;
    status |= omfmFileMobNewWithMediaInfo(file, name, rate, "WAVE", nullptr, 36, info, &fileMob);
    status |= omfmMobAddNilReference(file, fileMob, 1, 480, sound, rate);
    status |= omfmMobAddUnixLocator(file, fileMob, 1, (std::string("D:\\Media\\") + name).c_str());
    status |= omfmMasterMobNew(file, name, true, &master);
    status |= omfmMobAddMasterTrack(file, master, sound, 1, 1, nullptr, fileMob);
    status |= omfsReadUID(file, master, OMFI_MOBJ_MobID, &masters[static_cast<size_t>(i)]);
  }
  omfMobObj_t comp;
  status |= omfiCompMobNew(file, "Bench", true, &comp);
  for (int t = 0; t < kTracks; ++t) {
    omfSegObj_t sequence;
    status |= omfiSequenceNew(file, sound, &sequence);
    const int clips = kClips / kTracks + (t < kClips % kTracks ? 1 : 0);
    for (int c = 0; c < clips; ++c) {
      omfSourceRef_t ref;
      ref.sourceID = masters[static_cast<size_t>((t * 7919 + c) % kMediaFiles)];
      ref.sourceTrackID = 1;
      ref.startTime = 10;
      omfSegObj_t clip;
      status |= omfiSourceClipNew(file, sound, 400, ref, &clip);
      status |= omfiSequenceAppendCpnt(file, sequence, clip);
      if (c % 10 == 9 && c + 1 < clips) {
        omfEffObj_t effect;
        omfCpntObj_t transition;
        status |= omfeMonoAudioDissolveNew(file, 48, {}, {}, {}, &effect);
        status |= omfiTransitionNew(file, sound, 48, 24, effect, &transition);
        status |= omfiSequenceAppendCpnt(file, sequence, transition);
      } else if (c % 10 == 4) {
        omfSegObj_t filler;
        status |= omfiFillerNew(file, sound, 100, &filler);
        status |= omfiSequenceAppendCpnt(file, sequence, filler);
      }
    }
    status |= omfiMobAppendNewTrack(file, comp, rate, sequence, 0, static_cast<omfTrackID_t>(t + 1), nullptr, nullptr);
  }
  status |= omfsCloseFile(file);
  status |= omfsEndSession(session);
  return status == OM_ERR_NONE;
}

// Every clip of every composition track, as read by the OMF layer alone.
size_t BareWalk(const std::string& omf) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfsBeginSession(nullptr, &session);
  if (omfsOpenFile(omf.c_str(), session, &file)) return 0;
  size_t clips = 0;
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
      omfPosition_t at = 0;
      while (omfiSequenceGetNextCpnt(parts, segment, nullptr, &at, &part) == OM_ERR_NONE) {
        omfSourceRef_t ref;
        if (omfiIsASourceClip(file, part, nullptr) && omfiSourceClipGetInfo(file, part, nullptr, nullptr, &ref) == 0)
          ++clips;
      }
    }
  }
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
  auto t0 = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(Generate(dir, omf) ? 0 : 1);
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
    std::printf("generating the OMF file failed\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::printf("generated %d clips on %d tracks, %d WAV files: %.2f s, %.1f MB\n", kClips, kTracks, kMediaFiles,
              Seconds(t0), std::filesystem::file_size(omf) / 1e6);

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
  if (status == 0) {
    tovak::BuildFromEvents(sources, project);
    status = tovak::WriteAdl((dir / "bench.adl").string(), project, sources);
  }
  const double total = Seconds(t0);
  size_t events = 0;
  for (const auto& track : project.tracks) events += track->events.size();
  std::printf("import:      %zu clips, %u sources, status %d: walk and locating %.3f s, with ADL %.3f s, "
              "%.0f clips/s, peak %.1f MB\n",
              events, tovak::CountSources(sources), status, imported, total, events / total, PeakKiB() / 1024.0);
  tovak::ResetProject(project);
  std::filesystem::remove_all(dir);
  return status == 0 ? 0 : 1;
}
