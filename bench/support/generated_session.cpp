/*
 * Builds a benchmark OMF file through the toolkit's creation calls. For each media index it writes
 * a silent WAV (unless `missingEvery` skips it), then makes a file mob with a locator and a master
 * mob over that file mob. It then fills the composition's tracks with source clips spread over
 * those masters, with dissolves and fillers between them. The error codes of the calls are OR-ed
 * into one status, which decides the result at the end.
 */
#include "support/generated_session.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"

namespace tovak::bench {

void WriteSilentWav(const std::filesystem::path& path) {
  // 480 mono 16-bit frames at 2 bytes each give 960 data bytes.
  const uint32_t frames = 480, bytes = frames * 2;
  std::string b = "RIFF";
  // Appends the low `n` bytes of `v`, least significant first (little-endian as RIFF requires).
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The RIFF size counts everything after this field: 4 ("WAVE") + 24 (fmt chunk) + 8 (data
  // header) + data, so 36 + 960 = 996.
  put(36 + bytes, 4);
  b += "WAVEfmt ";
  // fmt chunk: 16 bytes, PCM format 1, 1 channel, 48000 Hz, byte rate 48000 × 2 = 96000, block
  // align 2, 16 bits per sample.
  put(16, 4), put(1, 2), put(1, 2), put(48000, 4), put(96000, 4), put(2, 2), put(16, 2);
  b += "data";
  put(bytes, 4);
  b.append(bytes, '\0');
  std::ofstream(path, std::ios::binary) << b;
}

std::string MediaName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "m%04d.wav", i);
  return name;
}

bool GenerateSession(const std::filesystem::path& dir, const std::string& omf, const SessionShape& shape) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  if (omfsBeginSession(nullptr, &session) || omfsCreateFile(omf.c_str(), session, kOmfRev2x, &file)) return false;
  omfDDefObj_t sound;
  omfErr_t status = OM_ERR_NONE;
  omfiDatakindLookup(file, "omfi:data:Sound", &sound, &status);
  const omfRational_t rate{48000, 1};
  std::vector<omfUID_t> masters(static_cast<size_t>(shape.mediaFiles));
  for (int i = 0; i < shape.mediaFiles; ++i) {
    const std::string name = MediaName(i);
    // With `missingEvery` 3, indices 2, 5, 8… get no WAV file, but their mobs are still made, so
    // their locators name files that are absent.
    if (shape.missingEvery == 0 || (i + 1) % shape.missingEvery != 0) WriteSilentWav(dir / name);
    omfAudioFormatEntry_t info[3];
    info[0].code = kOmfAFmtSampleSize;
    info[0].operand.sampleSize = 16;
    info[1].code = kOmfAFmtSampleRate;
    info[1].operand.sampleRate = rate;
    omfMobObj_t fileMob, master;
    status |= omfmFileMobNewWithMediaInfo(file, name.c_str(), rate, "WAVE", nullptr, 36, info, &fileMob);
    status |= omfmMobAddNilReference(file, fileMob, 1, 480, sound, rate);
    // The locator names a folder on another machine, not `dir`.
    status |= omfmMobAddUnixLocator(file, fileMob, 1, ("D:\\Media\\" + name).c_str());
    status |= omfmMasterMobNew(file, name.c_str(), true, &master);
    status |= omfmMobAddMasterTrack(file, master, sound, 1, 1, nullptr, fileMob);
    // Each master's MobID is kept by index so that clips can refer to it below.
    status |= omfsReadUID(file, master, OMFI_MOBJ_MobID, &masters[static_cast<size_t>(i)]);
  }
  omfMobObj_t comp;
  status |= omfiCompMobNew(file, "Bench", true, &comp);
  for (int t = 0; t < shape.tracks; ++t) {
    omfSegObj_t sequence;
    status |= omfiSequenceNew(file, sound, &sequence);
    // Clips are split evenly, with the first tracks taking the remainder: 100000 over 24 tracks
    // gives 4166 each, and tracks 0–15 get 4167. `tracks` and `mediaFiles` must be nonzero, as
    // both are divisors here.
    const int clips = shape.clips / shape.tracks + (t < shape.clips % shape.tracks ? 1 : 0);
    for (int c = 0; c < clips; ++c) {
      omfSourceRef_t ref;
      // The prime stride gives each track its own starting master: with 1000 files, track 1 starts
      // at master 919.
      ref.sourceID = masters[static_cast<size_t>((t * 7919 + c) % shape.mediaFiles)];
      ref.sourceTrackID = 1;
      ref.startTime = 10;
      omfSegObj_t clip;
      // 400 samples from offset 10 end at 410, inside the 480-frame media.
      status |= omfiSourceClipNew(file, sound, 400, ref, &clip);
      status |= omfiSequenceAppendCpnt(file, sequence, clip);
      // After clips 9, 19, … a 48-sample dissolve (cut point 24) follows, but never after the
      // track's last clip, since a transition needs a clip on both sides.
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
    // Track IDs start at 1.
    status |= omfiMobAppendNewTrack(file, comp, rate, sequence, 0, static_cast<omfTrackID_t>(t + 1), nullptr, nullptr);
  }
  status |= omfsCloseFile(file);
  status |= omfsEndSession(session);
  // True only when every OR-ed call returned OM_ERR_NONE.
  return status == OM_ERR_NONE;
}

}  // namespace tovak::bench
