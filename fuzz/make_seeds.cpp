// Writes the seed corpora of the fuzz targets with our own writers: OMF
// files of both revisions made by the toolkit's creation calls (embedded and
// external media, fades, timecode), the ADL our writer makes of an import,
// and small WAV and AIFF files. Usage: make_seeds FOLDER; the sub-folders
// omf/, adl/ and audio/ are filled.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "adl/adl_writer.h"
#include "model/source_list.h"
#include "omf_import/import_fixture.h"
#include "omf_import/omf_importer.h"
#include "time/sample_rate.h"

namespace fs = std::filesystem;
using tovak::test::OmfBuilder;

namespace {

bool MakeOmf(const fs::path& path, omfFileRev_t revision, bool embedded, const fs::path& media) {
  OmfBuilder b(path.string(), revision);
  omfMobObj_t composition = b.Composition("Seed");
  omfSegObj_t first = b.SoundTrack(composition, 1);
  const omfUID_t source = embedded ? b.EmbeddedMaster("take", 480)
                                   : b.ExternalMaster("take.wav", media.string(), revision == kOmfRev2x, 4800);
  b.Filler(first, 100);
  b.Clip(first, source, 1, 0, 300);
  b.Dissolve(first, 40, 20);
  b.Clip(first, source, 1, 100, 200);
  omfSegObj_t second = b.SoundTrack(composition, 2);
  b.Clip(second, source, 1, 50, 400);
  b.Timecode(composition, 3, "01:00:00:00", 25);
  b.Close();
  if (!b.ok()) std::fprintf(stderr, "make_seeds: %s could not be written\n", path.c_str());
  return b.ok();
}

void PutBE(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 16-bit mono AIFF file of `frames` silent frames at 48 kHz.
void WriteAiff(const fs::path& path, uint32_t frames) {
  std::string comm = "COMM";
  PutBE(comm, 18, 4);
  PutBE(comm, 1, 2);
  PutBE(comm, frames, 4);
  PutBE(comm, 16, 2);
  comm += std::string("\x40\x0E\xBB\x80\x00\x00\x00\x00\x00\x00", 10);  // 48000 as an 80-bit float
  std::string ssnd = "SSND";
  PutBE(ssnd, 8 + frames * 2, 4);
  PutBE(ssnd, 0, 4);
  PutBE(ssnd, 0, 4);
  ssnd.append(frames * 2, '\0');
  std::string form = "FORM";
  PutBE(form, static_cast<uint32_t>(4 + comm.size() + ssnd.size()), 4);
  std::ofstream(path, std::ios::binary) << form << "AIFF" << comm << ssnd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* sub : {"omf", "adl", "audio"}) fs::create_directories(root / sub);

  const fs::path wav = root / "audio" / "mono.wav";
  tovak::test::WriteWav(wav, 48000, 1, 64);
  tovak::test::WriteWav(root / "audio" / "stereo.wav", 44100, 2, 32);
  WriteAiff(root / "audio" / "mono.aiff", 64);

  bool ok = true;
  for (omfFileRev_t revision : {kOmfRev2x, kOmfRev1x}) {
    const std::string rev = revision == kOmfRev2x ? "2x" : "1x";
    ok = MakeOmf(root / "omf" / ("embedded_" + rev + ".omf"), revision, true, wav) && ok;
    ok = MakeOmf(root / "omf" / ("external_" + rev + ".omf"), revision, false, wav) && ok;
  }

  // The ADL our writer makes of an import; the media it names are the seeds'.
  tovak::test::ImportRun run;
  const fs::path adl = root / "adl" / "import.adl";
  // As the plug-in does after an import: the sources from the clips.
  const bool imported = run.Run((root / "omf" / "external_2x.omf").string()) == 0;
  if (imported) tovak::BuildFromEvents(run.sources, run.project);
  if (!imported ||
      tovak::WriteAdl(adl.string(), run.project, run.sources) != 0) {
    std::fprintf(stderr, "make_seeds: %s could not be written\n", adl.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
