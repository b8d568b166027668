/*
 * Builds OMF files through the toolkit's creation calls, writes silent WAVE files beside them, and
 * runs the importer under a scripted user interface. An OmfBuilder opens a session and a file in
 * its constructor, each helper then adds mobs, tracks or sequence components to that file, and
 * Close ends both; the destructor calls Close again, which does nothing the second time. Every
 * toolkit status passes through Check, so a test asserts ok() once at the end instead of after
 * each call. ImportRun swaps in a scripted interface for its lifetime and restores the previous
 * one when destroyed.
 */
#include "import_fixture.h"

#include <fstream>

#include "omf_import/omf_importer.h"

namespace tovak::test {

namespace {

// Appends value as `bytes` little-endian bytes, low byte first: PutLE(s, 0x1234, 2) appends 0x34
// and then 0x12.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void WriteWav(const std::filesystem::path& path, uint32_t rate, uint16_t channels, uint32_t frames) {
  // Two bytes per sample per channel: 100 mono frames give 200 data bytes, and the RIFF size below
  // becomes 36 + 200 = 236, the whole file less its first 8 bytes.
  const uint32_t dataBytes = frames * channels * 2;
  std::string b = "RIFF";
  PutLE(b, 36 + dataBytes, 4);
  b += "WAVEfmt ";
  PutLE(b, 16, 4);
  // Format code 1 (PCM), then channels, rate, byte rate, block align and 16 bits per sample, in
  // the order the fmt chunk lays them out.
  PutLE(b, 1, 2);
  PutLE(b, channels, 2);
  PutLE(b, rate, 4);
  PutLE(b, rate * channels * 2, 4);
  PutLE(b, channels * 2, 2);
  PutLE(b, 16, 2);
  b += "data";
  PutLE(b, dataBytes, 4);
  b.append(dataBytes, '\0');
  std::ofstream(path, std::ios::binary) << b;
}

OmfBuilder::OmfBuilder(const std::string& path, omfFileRev_t revision, omfRational_t rate)
    : revision_(revision), rate_(rate) {
  Check(omfsBeginSession(nullptr, &session_));
  Check(omfmInit(session_));
  Check(omfsCreateFile(path.c_str(), session_, revision, &file_));
  omfErr_t status = OM_ERR_NONE;
  // The Sound data kind is looked up once and kept in `sound` for every track, filler, clip and
  // transition made later; a failed lookup only marks the builder bad.
  if (!omfiDatakindLookup(file_, "omfi:data:Sound", &sound, &status)) ok_ = false;
}

OmfBuilder::~OmfBuilder() { Close(); }

// Failures accumulate: once ok_ is false nothing sets it back, and building carries on regardless.
void OmfBuilder::Check(omfErr_t status) {
  if (status != OM_ERR_NONE) ok_ = false;
}

// Resetting both handles makes a second Close, such as the destructor's after a test closed
// explicitly, do nothing.
void OmfBuilder::Close() {
  if (file_) Check(omfsCloseFile(file_));
  file_ = nullptr;
  if (session_) Check(omfsEndSession(session_));
  session_ = nullptr;
}

omfUID_t OmfBuilder::EmbeddedMaster(const std::string& name, uint32_t frames) {
  omfMobObj_t master, fileMob;
  Check(omfmMasterMobNew(file_, name.c_str(), true, &master));
  Check(omfmFileMobNew(file_, name.c_str(), rate_, "WAVE", &fileMob));
  omfMediaHdl_t media = nullptr;
  // The media created here ties the master mob to the file mob; the 16-bit memory format set next
  // matches the silence buffer of frames x 2 bytes for one channel.
  Check(omfmAudioMediaCreate(file_, master, 1, fileMob, rate_, kOmfCompressionEnable, 16, 1, &media));
  omfAudioFormatEntry_t format[2];
  format[0].code = kOmfAFmtSampleSize;
  format[0].operand.sampleSize = 16;
  Check(omfmSetAudioMemFormat(media, format));
  std::vector<uint8_t> silence(frames * 2, 0);
  Check(omfmWriteRawData(media, static_cast<int32_t>(frames), silence.data(), static_cast<int32_t>(silence.size())));
  Check(omfmMediaClose(media));
  omfUID_t id;
  Check(omfsReadUID(file_, master, OMFI_MOBJ_MobID, &id));
  return id;
}

omfUID_t OmfBuilder::ExternalMaster(const std::string& name, const std::string& locator, bool network,
                                    uint32_t frames) {
  omfAudioFormatEntry_t info[3];
  info[0].code = kOmfAFmtSampleSize;
  info[0].operand.sampleSize = 16;
  info[1].code = kOmfAFmtSampleRate;
  info[1].operand.sampleRate = rate_;
  omfMobObj_t fileMob, master;
  // The file mob records sample size and rate, gets a nil reference spanning `frames` at the
  // builder's rate, and then one locator, network or Unix by the flag.
  Check(omfmFileMobNewWithMediaInfo(file_, name.c_str(), rate_, "WAVE", nullptr, 36, info, &fileMob));
  Check(omfmMobAddNilReference(file_, fileMob, 1, frames, sound, rate_));
  Check(network ? omfmMobAddNetworkLocator(file_, fileMob, 1, locator.c_str())
                : omfmMobAddUnixLocator(file_, fileMob, 1, locator.c_str()));
  Check(omfmMasterMobNew(file_, name.c_str(), true, &master));
  // Track 1 of the master mob refers to the file mob, and the master's ID is what clips pass as
  // their source.
  Check(omfmMobAddMasterTrack(file_, master, sound, 1, 1, nullptr, fileMob));
  omfUID_t id;
  Check(omfsReadUID(file_, master, OMFI_MOBJ_MobID, &id));
  return id;
}

omfMobObj_t OmfBuilder::Composition(const std::string& name, omfUID_t* id) {
  omfMobObj_t mob;
  Check(omfiCompMobNew(file_, name.c_str(), true, &mob));
  // The mob ID is read only when the caller passes somewhere to put it.
  if (id) Check(omfiMobGetMobID(file_, mob, id));
  return mob;
}

omfSegObj_t OmfBuilder::SoundTrack(omfMobObj_t mob, omfTrackID_t trackID, omfRational_t editRate) {
  omfSegObj_t sequence;
  Check(omfiSequenceNew(file_, sound, &sequence));
  omfMSlotObj_t track;
  Check(omfiMobAppendNewTrack(file_, mob, editRate, sequence, 0, trackID, nullptr, &track));
  // Only files of a revision other than 2.x get a label number, set to the track ID.
  if (!is2x()) Check(omfsWriteInt16(file_, track, OMFI_TRAK_LabelNumber, static_cast<int16_t>(trackID)));
  return sequence;
}

void OmfBuilder::Filler(omfSegObj_t sequence, omfLength_t length) {
  omfSegObj_t filler;
  Check(omfiFillerNew(file_, sound, length, &filler));
  Check(omfiSequenceAppendCpnt(file_, sequence, filler));
}

void OmfBuilder::Clip(omfSegObj_t sequence, omfUID_t source, omfTrackID_t track, omfPosition_t start,
                      omfLength_t length) {
  omfSourceRef_t reference;
  reference.sourceID = source;
  reference.sourceTrackID = track;
  reference.startTime = start;
  omfSegObj_t clip;
  Check(omfiSourceClipNew(file_, sound, length, reference, &clip));
  Check(omfiSequenceAppendCpnt(file_, sequence, clip));
}

void OmfBuilder::Dissolve(omfSegObj_t sequence, omfLength_t length, omfPosition_t cutPoint) {
  omfEffObj_t effect;
  Check(omfeMonoAudioDissolveNew(file_, length, {}, {}, {}, &effect));
  omfCpntObj_t transition;
  Check(omfiTransitionNew(file_, sound, length, cutPoint, effect, &transition));
  // For revisions other than 2.x the effect object is deleted once the transition has been made
  // from it.
  if (!is2x()) Check(omfsObjectDelete(file_, effect));
  Check(omfiSequenceAppendCpnt(file_, sequence, transition));
}

void OmfBuilder::Timecode(omfMobObj_t mob, omfTrackID_t trackID, const char* start, uint16_t fps) {
  omfTimecode_t timecode;
  Check(omfsStringToTimecode(start, omfRational_t{fps, 1}, &timecode));
  omfcSimpleTrackHdl_t track = nullptr;
  // The timecode track starts at the converted start time, runs 100000 units at fps/1, and is
  // closed at once.
  Check(omfcSimpleTimecodeTrackNew(file_, mob, trackID, nullptr, omfRational_t{fps, 1}, 100000, timecode, &track));
  Check(omfcSimpleTrackClose(track));
}

ImportRun::ImportRun() {
  InitProject(project);
  SetSampleRateCode(project, 2);
  // The scripted interface is installed globally and ui keeps a plain pointer to it, usable until
  // the destructor reinstates the previous interface and the scripted one is dropped.
  auto scripted = std::make_unique<ScriptedUserInterface>();
  ui = scripted.get();
  previous_ = SetUserInterface(std::move(scripted));
}

ImportRun::~ImportRun() { SetUserInterface(std::move(previous_)); }

int32_t ImportRun::Run(const std::string& path) {
  // A fresh importer for each call, writing into this run's project and source list.
  OmfImporter importer(project, sources, nullptr);
  return importer.Run(path);
}

std::vector<const Event*> ImportRun::Clips(uint16_t track) const {
  std::vector<const Event*> clips;
  // A track with no event list gives an empty vector; the pointers stay owned by the project.
  if (const auto* events = GetTrackEvents(project, track))
    for (const auto& event : *events) clips.push_back(event.get());
  return clips;
}

}  // namespace tovak::test
