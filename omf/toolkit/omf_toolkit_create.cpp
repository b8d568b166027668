// The creation calls of the export side over the writing object level.
#include "omf/toolkit/omf_toolkit_create.h"

#include <cstring>
#include <memory>
#include <new>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/objects/omf_write_file.h"

using namespace tovak::omf;

namespace {

// Yields the writing object only for a handle whose writer exists and is open. Every call below
// treats null as OM_ERR_FILE_NOT_OPEN, so a handle opened for reading, or a writer no longer open,
// is refused before any argument is looked at.
OmfWriteFile* W(omfHdl_t file) {
  return file && file->writer && file->writer->IsOpen() ? file->writer.get() : nullptr;
}

// Records a failure on the file, as the read calls do.
omfErr_t Check(omfHdl_t file, omfErr_t status, const char* what) {
  // A zero status is OM_ERR_NONE and passes through untouched. Any other goes to Fail with the
  // description, and the caller gets the same status back once it is recorded.
  return status ? Fail(file, status, what) : status;
}

// Null names become empty strings, so the writer always receives a std::string; constructing one
// from a null pointer is undefined.
std::string Text(const char* s) { return s ? s : ""; }

}  // namespace

omfErr_t omfsCreateFile(const char* path, omfSessionHdl_t session, omfFileRev_t revision,
                        omfHdl_t* file) {
  // The session is checked first, so a call with no session reports OM_ERR_BAD_SESSION even when
  // path or file are null too.
  if (!session) return OM_ERR_BAD_SESSION;
  if (!path || !file) return OM_ERR_NULL_PARAM;
  *file = nullptr;
  // The output was cleared above, so every later failure leaves the caller a null handle. The
  // unique_ptr owns the new handle until Create succeeds, so each early return frees it.
  auto f = std::unique_ptr<omfFile>(new (std::nothrow) omfFile);
  if (!f) return OM_ERR_NO_MEMORY;
  f->session = session;
  f->path = path;
  f->writer = std::make_unique<OmfWriteFile>();
  WriteIdentification id;
  const omfProductIdentification_t& s = session->identification;
  id.companyName = Text(s.companyName);
  id.productName = Text(s.productName);
  id.productVersionString = Text(s.productVersionString);
  id.platform = Text(s.platform);
  // hasPlatform keeps a missing platform apart from an empty one, since Text turns both into the
  // same empty string.
  id.hasPlatform = s.platform != nullptr;
  id.productID = s.productID;
  // Fail gets no file because the handle is not yet registered or returned; f is freed on this
  // return.
  if (omfErr_t st = f->writer->Create(path, revision, id))
    return Fail(nullptr, st, std::string("creating ") + path);
  // The handle is registered with the session before ownership passes to the caller. The session
  // list keeps the raw pointer, and release() hands out the same object.
  session->files.push_back(f.get());
  *file = f.release();
  return OM_ERR_NONE;
}

omfErr_t omfsFileSetDefaultByteOrder(omfHdl_t file, int16_t byteOrder) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // Any value other than the two marks fails here, zero included, without reaching the writer and
  // without being recorded on the file. The writer gets a flag that is true only for 0x4D4D.
  if (byteOrder != 0x4949 && byteOrder != 0x4D4D) return OM_ERR_BAD_BYTE_ORDER;
  return Check(file, w->SetByteOrder(byteOrder == 0x4D4D), "setting the byte order");
}

omfBool omfiDatakindLookup(omfHdl_t file, const char* name, omfDDefObj_t* dataKind, omfErr_t* status) {
  // status is optional; a local takes its place when it is null, so every path can write it.
  // Statuses here are returned directly, not passed through Check, so a failed lookup is not
  // recorded on the file.
  omfErr_t scratch;
  if (!status) status = &scratch;
  OmfWriteFile* w = W(file);
  if (!w) return (*status = OM_ERR_FILE_NOT_OPEN), false;
  if (!name || !dataKind) return (*status = OM_ERR_NULL_PARAM), false;
  *status = w->LookupDataKind(name, dataKind);
  // The result mirrors *status: true exactly when the writer's lookup returned OM_ERR_NONE.
  return *status == OM_ERR_NONE;
}

omfErr_t omfeMonoAudioDissolveNew(omfHdl_t file, omfLength_t length, omfSegObj_t inputA,
                                  omfSegObj_t inputB, omfSegObj_t level, omfEffObj_t* effect) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // Explicit inputs and levels are not written by this system.
  if (inputA || inputB || level) return OM_ERR_NOT_IMPLEMENTED;
  // Only the length goes to the writer. The OM_ERR_NOT_IMPLEMENTED above is returned without being
  // recorded on the file.
  return Check(file, w->NewDissolveEffect(length, effect), "creating a dissolve");
}

// Once the file is open, status is set to OM_ERR_NONE and the answer is the writer's verdict
// alone. False with OM_ERR_NONE therefore means an open file and an effect the writer does not
// take as a transition effect.
omfBool IsValidTranEffect(omfHdl_t file, omfEffObj_t effect, omfErr_t* status) {
  omfErr_t scratch;
  if (!status) status = &scratch;
  OmfWriteFile* w = W(file);
  if (!w) return (*status = OM_ERR_FILE_NOT_OPEN), false;
  *status = OM_ERR_NONE;
  return w->IsValidTransitionEffect(effect);
}

omfErr_t omfiCompMobNew(omfHdl_t file, const char* name, omfBool isPrimary, omfMobObj_t* mob) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->NewCompositionMob(Text(name), isPrimary, mob), "creating a composition mob");
}

omfErr_t omfmMasterMobNew(omfHdl_t file, const char* name, omfBool isPrimary, omfMobObj_t* mob) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->NewMasterMob(Text(name), isPrimary, mob), "creating a master mob");
}

omfErr_t omfmFileMobNew(omfHdl_t file, const char* name, omfRational_t editRate, const char* codec,
                        omfMobObj_t* mob) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // Only codec is required; a null name is written as empty. The media rate defaults to editRate
  // and the sample size to 16 bits, the same defaults omfmFileMobNewWithMediaInfo starts from.
  if (!codec) return OM_ERR_NULL_PARAM;
  // The media's own rate and size follow when it is created.
  return Check(file, w->NewFileMob(Text(name), editRate, codec, editRate, 16, mob), "creating a file mob");
}

omfErr_t omfmFileMobNewWithMediaInfo(omfHdl_t file, const char* name, omfRational_t editRate,
                                     const char* codec, const void* codecOptions, int32_t infoSize,
                                     const void* mediaInfo, omfMobObj_t* mob) {
  (void)codecOptions;
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // mediaInfo may be null only when infoSize is not positive; codecOptions is ignored.
  if (!codec || (infoSize > 0 && !mediaInfo)) return OM_ERR_NULL_PARAM;
  if (infoSize < 0) return OM_ERR_BAD_VALUE;
  // These defaults, 16 bits and the edit rate, stand when the list names neither.
  uint32_t bits = 16;
  omfRational_t rate = editRate;
  // Entries are read from the bytes, never beyond infoSize.
  const auto* p = static_cast<const uint8_t*>(mediaInfo);
  // Entries are 12 bytes: a 4-byte code and an 8-byte operand. The loop runs while a code fits, so
  // an end code may stand alone in the last 4 bytes. For infoSize 28, the entries at 0 and 12 are
  // read whole; at 24 only the code is read, and it must be the end, else 24 + 12 = 36 > 28 fails.
  // A list that runs out without an end code is accepted, and infoSize 0 reads nothing.
  for (int32_t at = 0; at + 4 <= infoSize; at += 12) {
    int32_t code;
    // memcpy reads the code with no alignment requirement, in this machine's byte order.
    std::memcpy(&code, p + at, 4);
    if (code == kOmfAFmtEnd) break;
    if (at + 12 > infoSize) return Check(file, OM_ERR_BAD_VALUE, "reading a media format list");
    if (code == kOmfAFmtSampleSize) {
      int16_t size;
      std::memcpy(&size, p + at + 4, 2);
      // The sample size is the operand's first two bytes; only 1 to 32 bits are accepted. A later
      // size entry overrides an earlier one.
      if (size <= 0 || size > 32) return Check(file, OM_ERR_MEDIA_FORMAT, "reading a media format list");
      bits = static_cast<uint32_t>(size);
    } else if (code == kOmfAFmtSampleRate) {
      // All 8 operand bytes are copied into the rational as they lie.
      std::memcpy(&rate, p + at + 4, 8);
    } else {
      // Any code other than end, size or rate fails the whole call.
      return Check(file, OM_ERR_BAD_VALUE, "reading a media format list");
    }
  }
  // Both rates go to the writer: editRate for the mob and rate for the media.
  return Check(file, w->NewFileMob(Text(name), editRate, codec, rate, bits, mob), "creating a file mob");
}

omfErr_t omfiMobAppendNewTrack(omfHdl_t file, omfMobObj_t mob, omfRational_t editRate,
                               omfSegObj_t segment, omfPosition_t origin, omfTrackID_t trackID,
                               const char* trackName, omfMSlotObj_t* track) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->AppendTrack(mob, editRate, segment, origin, trackID, Text(trackName), track),
               "appending a track");
}

omfErr_t omfmMobAddNilReference(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                                omfLength_t length, omfDDefObj_t dataKind, omfRational_t editRate) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->AddNilReference(mob, trackID, length, dataKind, editRate),
               "adding a file mob track");
}

omfErr_t omfmMobAddMasterTrack(omfHdl_t file, omfMobObj_t master, omfDDefObj_t dataKind,
                               omfTrackID_t masterTrackID, omfTrackID_t fileTrackID,
                               const char* trackName, omfMobObj_t fileMob) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->AddMasterTrack(master, dataKind, masterTrackID, fileTrackID, Text(trackName), fileMob),
               "adding a master mob track");
}

omfErr_t omfmMobAddNetworkLocator(omfHdl_t file, omfMobObj_t fileMob, int32_t format, const char* url) {
  (void)format;
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!url) return OM_ERR_NULL_PARAM;
  // The flag tells AddLocator the text is a network URL; omfmMobAddUnixLocator passes false for a
  // path. The format argument is dropped in both.
  return Check(file, w->AddLocator(fileMob, true, url), "adding a locator");
}

omfErr_t omfmMobAddUnixLocator(omfHdl_t file, omfMobObj_t fileMob, int32_t format, const char* path) {
  (void)format;
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!path) return OM_ERR_NULL_PARAM;
  return Check(file, w->AddLocator(fileMob, false, path), "adding a locator");
}

omfErr_t omfiMobAppendComment(omfHdl_t file, omfMobObj_t mob, const char* category, const char* comment) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // Both strings are required; an empty string is passed on as it is.
  if (!category || !comment) return OM_ERR_NULL_PARAM;
  return Check(file, w->AppendComment(mob, category, comment), "adding a comment");
}

omfErr_t omfiSequenceNew(omfHdl_t file, omfDDefObj_t dataKind, omfSegObj_t* sequence) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->NewSequence(dataKind, sequence), "creating a sequence");
}

omfErr_t omfiSequenceAppendCpnt(omfHdl_t file, omfSegObj_t sequence, omfCpntObj_t component) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->AppendToSequence(sequence, component), "appending to a sequence");
}

omfErr_t omfiSourceClipNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length,
                           omfSourceRef_t reference, omfSegObj_t* clip) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->NewSourceClip(dataKind, length, reference, clip), "creating a source clip");
}

omfErr_t omfiFillerNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length, omfSegObj_t* filler) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->NewFiller(dataKind, length, filler), "creating a filler");
}

omfErr_t omfiTransitionNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length,
                           omfPosition_t cutPoint, omfEffObj_t effect, omfCpntObj_t* transition) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // The handle's current semanticCheck setting is copied to the writer on every call, so a change
  // made between calls applies to the next transition.
  w->semanticCheck = file->semanticCheck;
  return Check(file, w->NewTransition(dataKind, length, cutPoint, effect, transition),
               "creating a transition");
}

omfErr_t omfsObjectDelete(omfHdl_t file, omfObject_t object) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // Only the object's id reaches the writer.
  return Check(file, w->DeleteObject(object.id), "deleting an object");
}

// --- simple tracks ---------------------------------------------------------------

omfErr_t omfcSimpleTimecodeTrackNew(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                                    const char* trackName, omfRational_t editRate,
                                    omfLength_t length, omfTimecode_t timecode,
                                    omfcSimpleTrackHdl_t* track) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // The output is cleared before allocation, so every failure below leaves it null.
  if (!track) return OM_ERR_NULL_PARAM;
  *track = nullptr;
  void* memory = omfsMalloc(sizeof(omfcSimpleTrack_t));
  if (!memory) return OM_ERR_NO_MEMORY;
  // Placement new over omfsMalloc memory runs the member initializers, so magic is set. The record
  // can then be freed with omfsFree by omfcSimpleTrackClose, like records the export side
  // allocates. sequence stays unset because a timecode track has none.
  auto* t = new (memory) omfcSimpleTrack_t;
  t->file = file;
  t->mob = mob;
  t->trackID = trackID;
  omfSegObj_t tc;
  // Three steps run in order: the timecode segment, the Timecode data kind for the record, then
  // the track holding the segment at origin 0. Each runs only if the step before it returned zero.
  omfErr_t s = w->NewTimecode(length, timecode, &tc);
  if (!s) s = w->LookupDataKind("omfi:data:Timecode", &t->dataKind);
  if (!s) s = w->AppendTrack(mob, editRate, tc, 0, trackID, Text(trackName), &t->track);
  // On failure the timecode segment is deleted and the record freed, so only the status remains;
  // the record was never handed to the caller.
  if (s) {
    if (tc) w->DeleteObject(tc.id);
    omfsFree(memory);
    return Check(file, s, "creating the timecode track");
  }
  *track = t;
  return OM_ERR_NONE;
}

omfErr_t omfcSimpleTrackGetLength(omfcSimpleTrackHdl_t track, omfLength_t* length) {
  // The magic check turns away records that carry no valid mark before any other field is used.
  if (!track || track->magic != kOmfSimpleTrackMagic) return OM_ERR_NO_TRACK;
  if (!length) return OM_ERR_NULL_PARAM;
  OmfWriteFile* w = W(track->file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // A record that has a sequence is measured by it. Otherwise the appended track is asked for its
  // segment, which is how a timecode track gets measured.
  omfSegObj_t segment = track->sequence;
  if (!segment && track->track) {
    if (omfErr_t s = w->TrackInfo(track->mob, track->track, nullptr, nullptr, nullptr, nullptr, &segment))
      return s;
  }
  // A record with neither a sequence nor an appended track has nothing to measure. Statuses in
  // this call return directly, not through Check, so none are recorded on the file.
  if (!segment) return OM_ERR_NO_SEQUENCE;
  return w->Length(segment, length);
}

omfErr_t omfcSimpleTrackClose(omfcSimpleTrackHdl_t track) {
  if (!track || track->magic != kOmfSimpleTrackMagic) return OM_ERR_NO_TRACK;
  // A closed record cannot be mistaken for a live one.
  track->magic = 0;
  // omfsFree matches the omfsMalloc that both kinds of allocator use.
  omfsFree(track);
  return OM_ERR_NONE;
}

// --- properties by number ------------------------------------------------------------

omfErr_t omfsWriteString(omfHdl_t file, omfObject_t object, omfProperty_t property, const char* value) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!value) return OM_ERR_NULL_PARAM;
  // value is required; the writer receives the object's id and the property number.
  return Check(file, w->WriteString(object.id, property, value), "writing a string property");
}

omfErr_t omfsWriteInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t value) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // The last argument is the width in bytes: 2 here and 4 in omfsWriteInt32.
  return Check(file, w->WriteInteger(object.id, property, value, 2), "writing a 16-bit property");
}

omfErr_t omfsWriteInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t value) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->WriteInteger(object.id, property, value, 4), "writing a 32-bit property");
}

omfErr_t omfsWriteLength(omfHdl_t file, omfObject_t object, omfProperty_t property, omfLength_t value) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  return Check(file, w->WriteLength(object.id, property, value), "writing a length");
}

// Nothing is released; a set handle succeeds and an unset one gives OM_ERR_NULL_PARAM.
omfErr_t CMReleaseObject(omfObject_t object) { return object ? OM_ERR_NONE : OM_ERR_NULL_PARAM; }

// --- embedded audio ---------------------------------------------------------------

omfErr_t omfmAudioMediaCreate(omfHdl_t file, omfMobObj_t master, omfTrackID_t masterTrackID,
                              omfMobObj_t fileMob, omfRational_t sampleRate,
                              omfCompressEnable_t compression, int32_t sampleSize,
                              int32_t numChannels, omfMediaHdl_t* media) {
  (void)compression;  // PCM audio has no compression to enable
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!media) return OM_ERR_NULL_PARAM;
  *media = nullptr;
  // Non-positive sample sizes or channel counts are refused before the casts to uint32_t, so those
  // conversions never wrap. This failure is recorded, unlike the null check above.
  if (sampleSize <= 0 || numChannels <= 0) return Check(file, OM_ERR_MEDIA_FORMAT, "creating media");
  // The handle is allocated before the writer begins the media, so a memory failure leaves the
  // writer untouched. If BeginAudioMedia fails, the unique_ptr frees the handle.
  auto m = std::unique_ptr<omfMedia>(new (std::nothrow) omfMedia);
  if (!m) return OM_ERR_NO_MEMORY;
  if (omfErr_t s = w->BeginAudioMedia(master, masterTrackID, fileMob, sampleRate,
                                      static_cast<uint32_t>(sampleSize), static_cast<uint32_t>(numChannels)))
    return Check(file, s, "creating media");
  m->file = file;
  // The handle keeps the file and the rate; the later media calls reach the writer through
  // media->file.
  m->rate = sampleRate;
  *media = m.release();
  return OM_ERR_NONE;
}

omfErr_t omfmSetAudioMemFormat(omfMediaHdl_t media, const omfAudioFormatEntry_t* format) {
  // A media handle is usable only while its file is still open for writing.
  if (!media || !W(media->file)) return OM_ERR_MEDIA_NOT_OPEN;
  if (!format) return OM_ERR_NULL_PARAM;
  // At most 16 entries are read, stopping early at an end code. Size entries go to the writer,
  // rate entries are accepted and skipped, and any other code fails. With several size entries
  // each is applied in turn, and the first writer failure stops the loop.
  for (int i = 0; i < 16 && format[i].code != kOmfAFmtEnd; ++i) {
    if (format[i].code == kOmfAFmtSampleSize) {
      if (omfErr_t s = media->file->writer->SetAudioMemoryBits(
              static_cast<uint32_t>(format[i].operand.sampleSize)))
        return Check(media->file, s, "setting the sample size");
    } else if (format[i].code != kOmfAFmtSampleRate) {
      return Check(media->file, OM_ERR_BAD_VALUE, "reading a media format list");
    }
  }
  return OM_ERR_NONE;
}

omfErr_t omfmWriteRawData(omfMediaHdl_t media, int32_t frameCount, const void* buffer, int32_t bufferSize) {
  if (!media || !W(media->file)) return OM_ERR_MEDIA_NOT_OPEN;
  // Negative counts are refused, unrecorded, before the conversions to uint64_t and size_t.
  if (frameCount < 0 || bufferSize < 0) return OM_ERR_BAD_VALUE;
  return Check(media->file,
               media->file->writer->WriteAudioFrames(static_cast<uint64_t>(frameCount), buffer,
                                                     static_cast<size_t>(bufferSize)),
               "writing media data");
}
