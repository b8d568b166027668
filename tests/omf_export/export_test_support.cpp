/*
 * Builds the export tests' inputs and reads their output back. WriteAudioFile lays down a silent
 * 48 kHz WAVE or AIFF file, ExportSetup assembles a project and a source list and hands them to an
 * OmfWriter, and ScriptedHost answers the writer's host callbacks from a script while recording
 * what was asked. The callbacks are plain function pointers, so they reach their host through
 * gScriptedHost, which ScriptedHost::Table sets: a host must build its table before the writer
 * calls back, and only the most recent host is answered. ReadBack and ReadEmbeddedSamples each
 * open the written file in a session of their own and close it before returning.
 */
#include "export_test_support.h"

#include <cstring>
#include <fstream>

#include "support/test_support.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak::test {

// Set by ScriptedHost::Table. Every host callback dereferences it without a check.
ScriptedHost* gScriptedHost = nullptr;

namespace {

// Appends the low `bytes` bytes of v, most significant byte first when bigEndian. For example,
// Put(out, 18, 4, true) appends 00 00 00 12, and with false it appends 12 00 00 00.
void Put(std::string& out, uint64_t v, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
  }
}

// An 80-bit extended number for an AIFF sample rate (whole rates only).
std::string Extended(uint32_t rate) {
  // The mantissa is shifted left until bit 31 is set, and each shift lowers the exponent by one.
  // For 48000 (0xBB80, top bit 15) that takes 16 shifts, so the exponent is 15 and the stored
  // field is 16383 + 15 = 16398. The mantissa moves into the top of the 64-bit field, so 48000 x
  // 2^48 x 2^(15-63) gives back 48000.
  int exponent = 31;
  uint64_t mantissa = rate;
  while (!(mantissa & 0x80000000u)) mantissa <<= 1, --exponent;
  std::string out;
  Put(out, 16383 + exponent, 2, true);
  Put(out, mantissa << 32, 8, true);
  return out;
}

// Returns the scripted answers in order, one per call, and counts every call. When the script runs
// out it answers -1, or -2 on every later call when `stall` is set.
int32_t HostCurrent() {
  ScriptedHost& h = *gScriptedHost;
  ++h.currentCalls;
  if (!h.currentAnswers.empty()) {
    const int32_t a = h.currentAnswers.front();
    h.currentAnswers.pop_front();
    return a;
  }
  return h.stall ? -2 : -1;
}

uint64_t HostLength(uint32_t) { return gScriptedHost->length; }

int32_t HostFormat(uint32_t, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  if (channels) *channels = gScriptedHost->channels;
  if (bits) *bits = gScriptedHost->bits;
  return 1;
}

// Serves a read request from SampleAt and logs the requested count. While statuses remain, each
// call reports the next status and delivers nothing. The abort word, when one is given, is raised
// on every call, from the first read on.
uint32_t HostRead(void* buffer, uint32_t size, uint32_t depthFlag, uint32_t, uint32_t, uint32_t channel,
                  uint32_t low, uint32_t high, uint32_t count, uint32_t, uint32_t* status) {
  ScriptedHost& h = *gScriptedHost;
  ++h.readCalls;
  h.readCounts.push_back(count);
  if (h.abortAfterReads) h.abortAfterReads->store(1);
  if (!h.statuses.empty()) {
    *status = h.statuses.front();
    h.statuses.pop_front();
    return 0;
  }
  *status = 0;
  if (h.deliverNothing) return 0;
  // A nonzero depth flag selects 3-byte samples; otherwise samples are 2 bytes.
  const uint32_t width = depthFlag ? 3 : 2;
  // The first sample's index is split across the two 32-bit words `high` and `low`.
  const uint64_t first = (uint64_t{high} << 32) | low;
  uint32_t n = std::min(count, size / width);
  // n is limited by the request, by the buffer's room and by the host length. With length 100, a
  // read at 90 for 50 samples delivers 10, and a read starting at or past 100 delivers 0.
  if (first + n > h.length) n = first < h.length ? static_cast<uint32_t>(h.length - first) : 0;
  auto* out = static_cast<uint8_t*>(buffer);
  for (uint32_t i = 0; i < n; ++i) {
    // For 2-byte samples the low 8 bits are dropped, which keeps the top 16 of the 24-bit value.
    const int32_t v = ScriptedHost::SampleAt(first + i, channel) >> (width == 2 ? 8 : 0);
    // In this machine's order, as a host delivers them.
    if (width == 2) {
      const int16_t s = static_cast<int16_t>(v);
      std::memcpy(out + i * 2, &s, 2);
    } else {
      // The bytes are built least significant first and reversed on a big-endian machine, so
      // 3-byte samples land in native order, just as the memcpy above does for 2-byte ones.
      const uint8_t b[3] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)};
      const bool big = std::endian::native == std::endian::big;
      for (int k = 0; k < 3; ++k) out[i * 3 + k] = big ? b[2 - k] : b[k];
    }
  }
  return n;
}

// The first matching test decides the class. A component that matches none of them reads as "?".
std::string ClassOfComponent(omfHdl_t file, omfObject_t c) {
  if (omfiIsAFiller(file, c, nullptr)) return "FILL";
  if (omfiIsASourceClip(file, c, nullptr)) return "SCLP";
  if (omfiIsATransition(file, c, nullptr)) return "TRAN";
  if (omfiIsATimecodeClip(file, c, nullptr)) return "TCCP";
  if (omfiIsASequence(file, c, nullptr)) return "SEQU";
  return "?";
}

Segment ReadSegment(omfHdl_t file, omfObject_t c) {
  Segment s;
  s.kind = ClassOfComponent(file, c);
  omfDDefObj_t kind;
  // `kind` is only a slot for the data definition, which the tests do not use. For source clips,
  // the length is read again below together with the reference.
  omfiComponentGetInfo(file, c, &kind, &s.length);
  if (s.kind == "TRAN") {
    int32_t cut = 0;
    omfsReadInt32(file, c, OMFI_TRAN_CutPoint, &cut);
    s.cutPoint = cut;
  } else if (s.kind == "SCLP") {
    omfiSourceClipGetInfo(file, c, &kind, &s.length, &s.reference);
  } else if (s.kind == "TCCP") {
    omfiTimecodeGetInfo(file, c, &kind, &s.length, &s.timecode);
  }
  return s;
}

// Names are read into 256-byte buffers that start zeroed, so each name is terminated and holds at
// most 255 characters.
ReadMob ReadOneMob(omfHdl_t file, omfMobObj_t mob) {
  ReadMob m;
  char name[256] = {};
  omfiMobGetInfo(file, mob, &m.id, sizeof name, name, nullptr, nullptr);
  m.name = name;
  omfIterHdl_t tracks = nullptr;
  omfiIteratorAlloc(file, &tracks);
  omfMSlotObj_t track;
  while (omfiMobGetNextTrack(tracks, mob, nullptr, &track) == OM_ERR_NONE) {
    ReadTrack t;
    char trackName[256] = {};
    omfSegObj_t segment;
    omfPosition_t origin = 0;
    omfiTrackGetInfo(file, mob, track, &t.editRate, sizeof trackName, trackName, &origin, &t.trackID, &segment);
    t.name = trackName;
    // A track whose segment is a sequence contributes each of the sequence's components, in order.
    // Any other segment becomes the track's single entry.
    if (omfiIsASequence(file, segment, nullptr)) {
      omfIterHdl_t parts = nullptr;
      omfiIteratorAlloc(file, &parts);
      omfCpntObj_t c;
      omfPosition_t offset = 0;
      while (omfiSequenceGetNextCpnt(parts, segment, nullptr, &offset, &c) == OM_ERR_NONE)
        t.segments.push_back(ReadSegment(file, c));
      omfiIteratorDispose(file, parts);
    } else {
      t.segments.push_back(ReadSegment(file, segment));
    }
    m.tracks.push_back(t);
  }
  omfiIteratorDispose(file, tracks);
  omfMDesObj_t descriptor;
  if (omfmMobGetMediaDescription(file, mob, &descriptor) == OM_ERR_NONE && descriptor) {
    // If more than one class matches, the last match in this list wins. If none matches,
    // descriptorClass stays empty.
    for (const char* cls : {"WAVD", "AIFD", "SD2D"})
      if (omfsIsTypeOf(file, descriptor, cls, nullptr)) m.descriptorClass = cls;
    int32_t length = 0;
    // When the length cannot be read, descriptorLength keeps its -1.
    if (omfsReadInt32(file, descriptor, OMFI_MDFL_Length, &length) == OM_ERR_NONE) m.descriptorLength = length;
    omfIterHdl_t locators = nullptr;
    omfiIteratorAlloc(file, &locators);
    omfLocatorObj_t locator;
    while (omfmMobGetNextLocator(locators, mob, &locator) == OM_ERR_NONE) {
      omfClassID_t type;
      char path[1024] = {};
      omfmLocatorGetInfo(file, locator, type, sizeof path, path);
      // The locator's 4-character class id, a space, then its path, e.g. "UNXL /media/a.wav".
      m.locators.push_back(std::string(type, 4) + " " + path);
    }
    omfiIteratorDispose(file, locators);
  }
  return m;
}

}  // namespace

// Every sample is zero and the rate is always 48000. The buffer size is frames x channels x bytes
// per sample, so 10 mono 16-bit frames give 20 data bytes.
void WriteAudioFile(const std::string& path, bool aiff, uint32_t channels, uint32_t bits, uint32_t frames) {
  const uint32_t bytes = frames * channels * (bits / 8);
  std::string out;
  if (aiff) {
    out += "FORM";
    // The FORM size counts "AIFF" (4), the COMM chunk with its header (8 + 18), the SSND header
    // plus its offset and block size (8 + 8), and the sample data.
    Put(out, 4 + 26 + 16 + bytes, 4, true);
    out += "AIFFCOMM";
    Put(out, 18, 4, true);
    Put(out, channels, 2, true);
    Put(out, frames, 4, true);
    Put(out, bits, 2, true);
    out += Extended(48000);
    out += "SSND";
    Put(out, 8 + bytes, 4, true);
    Put(out, 0, 8, true);
  } else {
    out += "RIFF";
    // The RIFF size is "WAVE" (4) plus the fmt chunk with its header (24) plus the data header (8)
    // plus the samples.
    Put(out, 36 + bytes, 4, false);
    out += "WAVEfmt ";
    Put(out, 16, 4, false);
    Put(out, 1, 2, false);
    Put(out, channels, 2, false);
    Put(out, 48000, 4, false);
    Put(out, 48000 * channels * (bits / 8), 4, false);
    Put(out, channels * (bits / 8), 2, false);
    Put(out, bits, 2, false);
    out += "data";
    Put(out, bytes, 4, false);
  }
  out.append(bytes, '\0');
  std::ofstream(path, std::ios::binary) << out;
}

ExportSetup::ExportSetup() {
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  SetFrameRateCode(project, kFrameRate25);
  SetTitle(project, "Session", 7);
  ClearSources(sources);
}

ExportSetup::~ExportSetup() {
  ClearSources(sources);
  ResetProject(project);
}

Source& ExportSetup::AddSource(uint32_t index, const std::string& path, uint32_t channels, uint64_t length) {
  auto s = std::make_unique<Source>();
  s->index = index;
  s->path = path;
  s->channelCount = channels;
  s->length = length;
  sources.sources.push_back(std::move(s));
  return *sources.sources.back();
}

Event& ExportSetup::AddClip(uint16_t track, const std::string& path, uint64_t destination, uint64_t length,
                            uint64_t fadeIn, uint64_t fadeOut, uint64_t offset, uint32_t channel) {
  // Tracks are created on first use and named with a 1-based number, so track 0 is "Track 1".
  if (!FindTrack(project, track)) AddTrack(project, track, "Track " + std::to_string(track + 1));
  Event e;
  e.track = track;
  e.sourcePath = path;
  e.destination = destination;
  e.length = length;
  e.fadeInLength = fadeIn;
  e.fadeOutLength = fadeOut;
  e.sourceOffset = offset;
  e.sourceChannel = channel;
  e.name = "clip " + std::to_string(destination);
  return *AddEvent(project, e);
}

std::unique_ptr<OmfWriter> ExportSetup::Writer() {
  return std::make_unique<OmfWriter>(project, sources, nullptr, abort);
}

const ReadMob* ReadFile::Mob(const omfUID_t& id) const {
  // Searches compositions, then masters, then file mobs, and returns the first mob with that id,
  // or nullptr when none has it.
  for (const auto* list : {&compositions, &masters, &fileMobs})
    for (const ReadMob& m : *list)
      if (m.id == id) return &m;
  return nullptr;
}

ReadFile ReadBack(const std::string& path) {
  ReadFile out;
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  // When the session or the file cannot be opened, the failing status is returned with every list
  // empty. On success the status stays OM_ERR_NONE.
  if ((out.status = omfsBeginSession(nullptr, &session))) return out;
  omfmInit(session);
  if ((out.status = omfsOpenFile(path.c_str(), session, &file))) {
    omfsEndSession(session);
    return out;
  }
  omfsFileGetRev(file, &out.revision);
  omfIterHdl_t mobs = nullptr;
  omfiIteratorAlloc(file, &mobs);
  omfMobObj_t mob;
  while (omfiGetNextMob(mobs, nullptr, &mob) == OM_ERR_NONE) {
    // Master mobs are tested first, then file mobs, then compositions. Mobs of any other kind are
    // not collected.
    if (omfiIsAMasterMob(file, mob, nullptr))
      out.masters.push_back(ReadOneMob(file, mob));
    else if (omfiIsAFileMob(file, mob, nullptr))
      out.fileMobs.push_back(ReadOneMob(file, mob));
    else if (omfiIsACompositionMob(file, mob, nullptr))
      out.compositions.push_back(ReadOneMob(file, mob));
  }
  omfiIteratorDispose(file, mobs);
  omfsCloseFile(file);
  omfsEndSession(session);
  return out;
}

std::vector<uint8_t> ReadEmbeddedSamples(const std::string& path, const omfUID_t& fileMobID, omfTrackID_t trackID) {
  std::vector<uint8_t> out;
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  // Any failure along the way yields an empty vector.
  if (omfsBeginSession(nullptr, &session)) return out;
  omfmInit(session);
  if (omfsOpenFile(path.c_str(), session, &file) == OM_ERR_NONE) {
    omfMobObj_t mob;
    omfMediaHdl_t media = nullptr;
    if (omfiIsMobInFile(file, fileMobID, &mob, nullptr) &&
        omfmMediaOpen(file, mob, trackID, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media) == 0) {
      omfLength_t count = 0;
      omfRational_t rate;
      int32_t size = 0, channels = 0;
      omfmGetSampleCount(media, &count);
      omfmGetAudioInfo(media, &rate, &size, &channels);
      // The buffer holds count samples of size/8 bytes each, and is then cut to the size the read
      // call reports, with a negative report treated as 0.
      out.resize(static_cast<size_t>(count) * static_cast<size_t>(size / 8));
      int32_t read = 0;
      omfmReadDataSamples(media, static_cast<int32_t>(count), static_cast<int32_t>(out.size()), out.data(), &read);
      out.resize(static_cast<size_t>(std::max(read, 0)));
      omfmMediaClose(media);
    }
    omfsCloseFile(file);
  }
  omfsEndSession(session);
  return out;
}

int32_t ScriptedHost::SampleAt(uint64_t frame, uint32_t channel) {
  // A 24-bit pattern whose every byte changes from sample to sample.
  return static_cast<int32_t>(((frame * 2654435761u + channel * 40503u) & 0xFFFFFF) << 8) >> 8;
}

HostAccessTable ScriptedHost::Table(uint32_t bitDepthOption, uint32_t audioFormat) {
  // Registers this host as the one every callback uses, so it must stay alive for as long as the
  // table is in use.
  gScriptedHost = this;
  HostAccessTable t;
  t.audioFormat = audioFormat;
  t.bitDepthOption = bitDepthOption;
  t.sampleRateCode = kSampleRate48000;
  t.currentSourceFn = &HostCurrent;
  t.sourceLengthFn = &HostLength;
  t.sourceFormatFn = &HostFormat;
  t.readAudioFn = &HostRead;
  return t;
}

}  // namespace tovak::test
