// libFuzzer target: an OMF file opened and walked in full as `inspect` does
// (text listing included), then the embedded media of every mob read
// through the toolkit's media calls as the host's audio callbacks read them.
#include <cstdint>
#include <sstream>
#include <vector>

#include "fuzz_input.h"
#include "omf/toolkit/omf_file_facts.h"
#include "omf/toolkit/omf_listing.h"
#include "omf/toolkit/omf_toolkit.h"

namespace {

// Reads a bounded number of blocks of one channel: enough to reach every
// branch of the read, without letting a claimed length make a run slow.
void ReadChannel(omfHdl_t file, omfMobObj_t mob, omfTrackID_t track) {
  omfMediaHdl_t media = nullptr;
  if (omfmMediaOpen(file, mob, track, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media)) return;
  omfLength_t count = 0;
  omfRational_t rate;
  int32_t sampleSize = 0, channels = 0;
  omfmGetSampleCount(media, &count);
  omfmGetAudioInfo(media, &rate, &sampleSize, &channels);
  omfMediaFacts_t facts;
  omfmGetMediaFacts(media, &facts);
  std::vector<uint8_t> buffer(4096);
  for (int block = 0; block < 8; ++block) {
    int32_t read = 0;
    if (omfmReadDataSamples(media, 1024, static_cast<int32_t>(buffer.size()), buffer.data(), &read) || read <= 0)
      break;
  }
  if (count > 1) omfmGotoShortFrameNumber(media, count - 1);
  int32_t read = 0;
  omfmReadDataSamples(media, 1, static_cast<int32_t>(buffer.size()), buffer.data(), &read);
  omfmMediaClose(media);
}

void ReadEmbeddedMedia(const std::string& path) {
  omfSessionHdl_t session = nullptr;
  if (omfsBeginSession(nullptr, &session)) return;
  omfmInit(session);
  omfHdl_t file = nullptr;
  if (omfsOpenFile(path.c_str(), session, &file) == OM_ERR_NONE) {
    omfIterHdl_t mobs = nullptr;
    if (omfiIteratorAlloc(file, &mobs) == OM_ERR_NONE) {
      omfMobObj_t mob;
      for (int n = 0; n < 64 && omfiGetNextMob(mobs, nullptr, &mob) == OM_ERR_NONE; ++n) {
        if (!omfiIsAFileMob(file, mob, nullptr) && !omfiIsAMasterMob(file, mob, nullptr)) continue;
        for (omfTrackID_t track = 1; track <= 2; ++track) ReadChannel(file, mob, track);
      }
      omfiIteratorDispose(file, mobs);
    }
    omfsCloseFile(file);
  }
  omfsEndSession(session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovak::fuzz::Interface();
  const std::string path = tovak::fuzz::WriteInput(data, size, ".omf");
  if (path.empty()) return 0;
  std::ostringstream listing;
  // Locators name files of this machine; none is looked for.
  tovak::InspectOmfFile(path, listing, [](const std::string&, const std::string&) { return std::string(); });
  ReadEmbeddedMedia(path);
  return 0;
}
