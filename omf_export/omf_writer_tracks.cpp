// The track builder: a sequence under construction and the segments the
// composition appends to it (fillers, dissolve transitions, source clips).
#include <new>

#include "omf_export/omf_writer.h"

namespace tovak {

namespace {

// The toolkit's property numbers of a 1.x component's name and a 1.x
// track's label number.
constexpr omfProperty_t kComponentName = OMFI_CPNT_Name;
constexpr omfProperty_t kTrackLabel = OMFI_TRAK_LabelNumber;

}  // namespace

// Checks shared by every append: an open file and a live track record with
// a sequence.
int32_t OmfWriter::CheckTrack() {
  // A missing or foreign track record returns OM_ERR_NO_TRACK without registering it with the
  // file, unlike the other two checks.
  if (!file) {
    omfRegErr(file, OM_ERR_FILE_NOT_OPEN);
    return OM_ERR_FILE_NOT_OPEN;
  }
  if (!currentTrack || currentTrack->magic != kOmfSimpleTrackMagic) return OM_ERR_NO_TRACK;
  if (!currentTrack->sequence) {
    omfRegErr(file, OM_ERR_NO_SEQUENCE);
    return OM_ERR_NO_SEQUENCE;
  }
  return 0;
}

// currentTrack is cleared first, so after any failure no track is open. The mob's tracks are
// scanned for the ID. A record is then built in toolkit memory with its data kind, and a new
// sequence is appended as a track. A 1.x file also gets the label and the sequence's name written.
int32_t OmfWriter::SimpleTrackNew(omfMobObj_t mob, omfTrackID_t trackID, const std::string& name,
                                  omfRational_t editRate, const char* dataKindName) {
  currentTrack = nullptr;
  if (!file) {
    omfRegErr(file, OM_ERR_FILE_NOT_OPEN);
    return OM_ERR_FILE_NOT_OPEN;
  }
  // A mob takes one track per ID (per label in a 1.x file).
  omfIterHdl_t iterator = nullptr;
  if (omfErr_t s = omfiIteratorAlloc(file, &iterator)) return s;
  omfMSlotObj_t track;
  bool taken = false;
  // Scanning ends at the first match or at any status other than OM_ERR_NONE from the iterator.
  while (!taken && omfiMobGetNextTrack(iterator, mob, nullptr, &track) == OM_ERR_NONE) {
    omfTrackID_t existing = 0;
    if (Is1x()) {
      int16_t label = 0;
      // An unreadable label leaves existing at 0, which then matches only a track ID of 0.
      if (omfsReadInt16(file, track, kTrackLabel, &label) == OM_ERR_NONE) existing = static_cast<omfTrackID_t>(label);
    } else {
      omfiTrackGetInfo(file, mob, track, nullptr, 0, nullptr, nullptr, &existing, nullptr);
    }
    taken = existing == trackID;
  }
  omfiIteratorDispose(file, iterator);
  if (taken) return OM_ERR_DUPLICATE_TRACK;

  // The record lives in omfsMalloc memory and is built in place, so every failure below frees it
  // with omfsFree.
  void* memory = omfsMalloc(sizeof(omfcSimpleTrack_t));
  if (!memory) return OM_ERR_NO_MEMORY;
  auto* record = new (memory) omfcSimpleTrack_t;
  record->file = file;
  record->mob = mob;
  record->trackID = trackID;
  omfErr_t status = OM_ERR_NONE;
  if (!omfiDatakindLookup(file, dataKindName, &record->dataKind, &status)) {
    omfsFree(memory);
    return OM_ERR_DATAKIND_NOT_FOUND;
  }
  status = omfiSequenceNew(file, record->dataKind, &record->sequence);
  if (!status)
    status = omfiMobAppendNewTrack(file, mob, editRate, record->sequence, 0, trackID, name.c_str(), &record->track);
  if (!status && Is1x()) {
    status = omfsWriteInt16(file, record->track, kTrackLabel, static_cast<int16_t>(trackID));
    if (!status) status = omfsWriteString(file, record->sequence, kComponentName, name.c_str());
  }
  if (status) {
    omfsFree(memory);
    return status;
  }
  // Only a finished record becomes the open track; the composition closes it through
  // omfcSimpleTrackClose.
  currentTrack = record;
  return 0;
}

// Zero samples give a zero-length filler, which FinishTrack and a track's first clip rely on.
int32_t OmfWriter::AppendFiller(uint64_t samples) {
  if (int32_t s = CheckTrack()) return s;
  omfSegObj_t filler;
  if (omfErr_t s = omfiFillerNew(file, currentTrack->dataKind, Units(samples), &filler)) return s;
  return omfiSequenceAppendCpnt(file, currentTrack->sequence, filler);
}

// Both values arrive in samples and go to the dissolve in edit units.
int32_t OmfWriter::AppendFade(uint64_t length, uint64_t cutPoint) {
  return AppendDissolve(Units(length), Units(cutPoint));
}

int32_t OmfWriter::AppendDissolve(int64_t length, int64_t cutPoint) {
  if (int32_t s = CheckTrack()) return s;
  omfErr_t status = OM_ERR_NONE;
  // Dissolves go only on sound tracks.
  if (!omfiIsSoundKind(file, currentTrack->dataKind, kOmfConvertFrom, &status)) return OM_ERR_DATAKIND_NOT_FOUND;
  omfEffObj_t effect;
  if (omfErr_t s = omfeMonoAudioDissolveNew(file, length, {}, {}, {}, &effect)) return s;
  // A null effect with no error appends nothing and counts as success.
  if (!effect) return 0;
  if (int32_t s = AppendTransition(length, cutPoint, effect)) return s;
  // A 1.x transition names its effect itself; the effect object goes.
  if (Is1x()) return omfsObjectDelete(file, effect);
  return 0;
}

int32_t OmfWriter::AppendTransition(int64_t length, int64_t cutPoint, omfEffObj_t effect) {
  if (int32_t s = CheckTrack()) return s;
  omfErr_t status = OM_ERR_NONE;
  // The effect must pass IsValidTranEffect, and a 1.x transition also gets the name "Fade".
  if (!IsValidTranEffect(file, effect, &status)) return OM_ERR_BAD_TRAN_EFFECT;
  omfCpntObj_t transition;
  if (omfErr_t s = omfiTransitionNew(file, currentTrack->dataKind, length, cutPoint, effect, &transition)) return s;
  if (Is1x())
    if (omfErr_t s = omfsWriteString(file, transition, kComponentName, "Fade")) return s;
  return omfiSequenceAppendCpnt(file, currentTrack->sequence, transition);
}

// Length and start offset go in edit units; the referenced track is the clip's channel plus
// mediaId[3].
int32_t OmfWriter::AppendClip(Source& source, Event& event) {
  const int64_t length = Units(event.length);
  omfSourceRef_t reference;
  reference.startTime = Units(event.sourceOffset);
  const omfUID_t sourceMob{static_cast<int32_t>(source.mediaId[0]), source.mediaId[1], source.mediaId[2]};
  const omfTrackID_t sourceTrack = event.sourceChannel + source.mediaId[3];
  // Comparing event.length with source.length first keeps source.length - event.length from
  // wrapping. A 300-sample clip at offset 800 of a 1000-sample source fails, since 800 exceeds
  // 700.
  if (embedMedia == 1) {
    // The embedded media hold what the host delivered; a clip beyond it
    // would play audio that is not in the file.
    if (event.length > source.length || event.sourceOffset > source.length - event.length)
      return WithDetail(kStatusHostAudioFailed, "The host delivered " + std::to_string(source.length) +
                                                    " frames of " + source.path + ", fewer than the clip \"" +
                                                    event.name + "\" plays.");
    reference.sourceID = sourceMob;
    reference.sourceTrackID = sourceTrack;
  } else {
    if (missingMedia.count(&source))
      return WithDetail(OM_ERR_MEDIA_FILE_MISSING, "The media file " + source.path + " of the clip \"" +
                                                           event.name + "\" does not exist.");
    // Each clip gets its own master mob, named after the event, whose track 1 points at the file
    // mob's track for its channel; the clip refers to that master track.
    omfMobObj_t master;
    if (omfErr_t s = omfmMasterMobNew(file, event.name.c_str(), true, &master)) return s;
    omfMobObj_t fileMob;
    omfErr_t status = OM_ERR_NONE;
    // The lookup's status, not its return value, decides failure.
    omfiIsMobInFile(file, sourceMob, &fileMob, &status);
    if (status) return status;
    if (omfErr_t s = omfmMobAddMasterTrack(file, master, soundKind, 1, sourceTrack, nullptr, fileMob)) return s;
    if (int32_t s = AddSourceComments(master)) return s;
    if (omfErr_t s = omfsReadUID(file, master, OMFI_MOBJ_MobID, &reference.sourceID)) return s;
    reference.sourceTrackID = 1;
  }
  return AppendSourceClip(length, reference, event.name);
}

int32_t OmfWriter::AppendSourceClip(int64_t length, const omfSourceRef_t& reference, const std::string& name) {
  if (int32_t s = CheckTrack()) return s;
  omfSegObj_t clip;
  if (omfErr_t s = omfiSourceClipNew(file, currentTrack->dataKind, length, reference, &clip)) return s;
  if (omfErr_t s = omfiSequenceAppendCpnt(file, currentTrack->sequence, clip)) return s;
  // A 1.x clip also carries the event's name.
  if (Is1x()) return omfsWriteString(file, clip, kComponentName, name.c_str());
  return 0;
}

}  // namespace tovak
