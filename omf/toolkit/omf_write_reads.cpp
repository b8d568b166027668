/*
 * Answers toolkit read calls for a file created for writing by forwarding them to its
 * OmfWriteFile, which holds that file's objects in memory. IsWriteFile only asks whether a writer
 * is attached, while W also requires it to be open. So after a file is finished, calls are still
 * routed here but return OM_ERR_FILE_NOT_OPEN. Each function checks the writer and its output
 * pointers before asking the writer. Apart from the two close functions, failures are returned
 * without being recorded through Fail. Track iteration keeps the mob's track list in the iterator
 * between calls.
 */
#include "omf/toolkit/omf_write_reads.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "omf/toolkit/omf_handles.h"
#include "omf/objects/omf_write_file.h"

namespace tovak::omf {
namespace {

// Null when there is no file, no writer, or a writer that is no longer open.
OmfWriteFile* W(omfHdl_t file) {
  return file && file->writer && file->writer->IsOpen() ? file->writer.get() : nullptr;
}

}  // namespace

bool IsWriteFile(omfHdl_t file) { return file && file->writer; }

bool IsWriteMedia(omfMediaHdl_t media) { return media && IsWriteFile(media->file); }

// Called for every file being closed. A file with no open writer returns OM_ERR_NONE, so closing a
// read file does no writing.
omfErr_t WriterCloseFile(omfHdl_t file) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_NONE;  // finished or discarded already
  if (omfErr_t s = w->Close()) return Fail(file, s, "finishing " + file->path);
  return OM_ERR_NONE;
}

// media must be non-null. The media handle is deleted whether or not the writer ends the audio
// cleanly.
omfErr_t WriterMediaClose(omfMediaHdl_t media) {
  OmfWriteFile* w = W(media->file);
  omfErr_t s = w ? w->EndAudioMedia() : OM_ERR_FILE_NOT_OPEN;
  if (s) Fail(media->file, s, "closing media");
  delete media;
  return s;
}

// Dereferences the writer without checking it, so callers route here only after IsWriteFile.
omfErr_t WriterFileGetRev(omfHdl_t file, omfFileRev_t* revision) {
  if (!revision) return OM_ERR_NULL_PARAM;
  *revision = file->writer->revision();
  return OM_ERR_NONE;
}

omfErr_t WriterReadUID(omfHdl_t file, omfObject_t object, omfProperty_t property, omfUID_t* data) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  return w->ReadUID(object.id, property, data);
}

omfErr_t WriterReadObjRef(omfHdl_t file, omfObject_t object, omfProperty_t property, omfObject_t* data) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  return w->ReadObjRef(object.id, property, &data->id);
}

omfErr_t WriterReadInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t* data) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  int64_t v = 0;
  if (omfErr_t s = w->ReadInteger(object.id, property, &v)) return s;
  // Unlike omfsReadInt16 on a read file, values above INT16_MAX fail here.
  if (v < INT16_MIN || v > INT16_MAX) return OM_ERR_INT_OVERFLOW;
  *data = static_cast<int16_t>(v);
  return OM_ERR_NONE;
}

omfErr_t WriterReadTrackType(omfHdl_t file, omfObject_t object, omfProperty_t property,
                             omfTrackType_t* data) {
  return WriterReadInt16(file, object, property, data);
}

omfErr_t WriterReadInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t* data) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!data) return OM_ERR_NULL_PARAM;
  int64_t v = 0;
  if (omfErr_t s = w->ReadInteger(object.id, property, &v)) return s;
  // Values from INT32_MAX + 1 to UINT32_MAX keep their bits in the int32_t, as on the read side.
  if (v < INT32_MIN || v > UINT32_MAX) return OM_ERR_INT_OVERFLOW;
  *data = static_cast<int32_t>(v);
  return OM_ERR_NONE;
}

omfErr_t WriterMobGetMobID(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!mobID) return OM_ERR_NULL_PARAM;
  return w->MobID(mob, mobID);
}

omfErr_t WriterMobGetNumTracks(omfHdl_t file, omfMobObj_t mob, omfNumTracks_t* count) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  return w->NumTracks(mob, count);
}

omfErr_t WriterMobGetNextTrack(omfIterHdl_t it, omfMobObj_t mob, omfMSlotObj_t* track) {
  if (!it || !track) return OM_ERR_NULL_PARAM;
  OmfWriteFile* w = W(it->file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  // A new walk starts when the iterator was last used for another kind of walk or another mob. The
  // mob's track IDs are then loaded once and handed out one per call.
  if (it->walk != IteratorWalk::Tracks || it->owner != mob.id) {
    it->walk = IteratorWalk::Tracks;
    it->owner = mob.id;
    it->next = 0;
    if (omfErr_t s = w->Tracks(mob, &it->items)) {
      // Marking the walk as None makes the next call load the list again instead of walking a list
      // that failed to load.
      it->walk = IteratorWalk::None;
      return s;
    }
  }
  if (it->next >= it->items.size()) return OM_ERR_NO_MORE_OBJECTS;
  track->id = it->items[it->next++];
  return OM_ERR_NONE;
}

omfErr_t WriterTrackGetInfo(omfHdl_t file, omfMobObj_t mob, omfMSlotObj_t track,
                            omfRational_t* editRate, int32_t nameSize, char* name,
                            omfPosition_t* origin, omfTrackID_t* trackID, omfSegObj_t* segment) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  std::string text;
  if (omfErr_t s = w->TrackInfo(mob, track, editRate, &text, origin, trackID, segment)) return s;
  // A null name or a nonpositive nameSize skips the name. Otherwise the name is cut to nameSize -
  // 1 characters and terminated.
  if (name && nameSize > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(nameSize) - 1);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
  }
  return OM_ERR_NONE;
}

omfErr_t WriterCvtTrackNumtoID(omfHdl_t file, omfUID_t mobID, int16_t trackLabel,
                               omfTrackType_t trackKind, omfTrackID_t* trackID) {
  OmfWriteFile* w = W(file);
  if (!w) return OM_ERR_FILE_NOT_OPEN;
  if (!trackID) return OM_ERR_NULL_PARAM;
  if (w->is2x()) {
    *trackID = static_cast<omfTrackID_t>(trackLabel);
    return OM_ERR_NONE;
  }
  omfMobObj_t mob;
  if (omfErr_t s = w->FindMob(mobID, &mob)) return s;
  std::vector<uint32_t> tracks;
  if (omfErr_t s = w->Tracks(mob, &tracks)) return s;
  // The position of the track with that label among those of its kind.
  for (size_t i = 0; i < tracks.size(); ++i) {
    // A track whose label, segment or kind cannot be read is skipped rather than failing the
    // search. The ID returned is the 1-based position in the mob's whole track list, so a match at
    // the third entry gives 3.
    int64_t label = 0, kind = 0;
    omfSegObj_t segment;
    if (w->ReadInteger(tracks[i], OMFI_TRAK_LabelNumber, &label)) continue;
    if (w->TrackInfo(mob, omfMSlotObj_t{tracks[i]}, nullptr, nullptr, nullptr, nullptr, &segment)) continue;
    if (w->ReadInteger(segment.id, OMFI_CPNT_TrackKind, &kind)) continue;
    if (label == trackLabel && kind == trackKind) {
      *trackID = static_cast<omfTrackID_t>(i + 1);
      return OM_ERR_NONE;
    }
  }
  return OM_ERR_TRACK_NOT_FOUND;
}

omfBool WriterIsSoundKind(omfHdl_t file, omfDDefObj_t dataKind, omfErr_t* status) {
  omfErr_t scratch;
  // A null status is pointed at scratch so that status can be written on every path; the same
  // pattern recurs in the two functions below.
  if (!status) status = &scratch;
  OmfWriteFile* w = W(file);
  if (!w) return (*status = OM_ERR_FILE_NOT_OPEN), false;
  *status = OM_ERR_NONE;
  return w->IsSoundKind(dataKind);
}

omfBool WriterIsMobInFile(omfHdl_t file, omfUID_t mobID, omfMobObj_t* mob, omfErr_t* status) {
  omfErr_t scratch;
  if (!status) status = &scratch;
  OmfWriteFile* w = W(file);
  if (!w) return (*status = OM_ERR_FILE_NOT_OPEN), false;
  *status = OM_ERR_NONE;
  omfMobObj_t found;
  bool in = w->FindMob(mobID, &found) == OM_ERR_NONE;
  // The mob output is reset to an empty handle when the MobID is not found.
  if (mob) *mob = in ? found : omfMobObj_t{};
  return in;
}

omfBool WriterIsTypeOf(omfHdl_t file, omfObject_t object, const char* classID, omfErr_t* status) {
  omfErr_t scratch;
  if (!status) status = &scratch;
  OmfWriteFile* w = W(file);
  if (!w) return (*status = OM_ERR_FILE_NOT_OPEN), false;
  // classID must hold at least four characters.
  if (!classID || std::strlen(classID) < 4) return (*status = OM_ERR_NULL_PARAM), false;
  *status = OM_ERR_NONE;
  return w->IsA(object.id, classID);
}

}  // namespace tovak::omf
