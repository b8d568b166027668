// Object data calls.
#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"
#include "omf/objects/bento_status_map.h"
#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/toolkit/omf_toolkit.h"

using namespace tovak::omf;
using tovak::LoadU16;
using tovak::LoadU32;

namespace {

// Mob-to-mob hops followed before a source chain is taken for a loop.
constexpr int kMaxChainHops = 32;

// Copies text truncated to size - 1 bytes and always ends it with a NUL; "Dialog" with size 4
// yields "Dia". A null out or a size of 0 or less writes nothing, so callers can pass optional
// name buffers straight through.
void CopyText(const std::string& text, int32_t size, char* out) {
  if (!out || size <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Reads a value's bytes as numbers of the OMF byte order into this
// machine's: 8 bytes as two int32 (a rational), 4 as one, others raw.
omfErr_t CopyValue(OmfObjectFile* r, const BentoValue* v, int32_t size, int32_t* bytesRead, void* out) {
  // The checks run in order: a missing value, then a size that differs from the stored length,
  // then a null output. The caller must ask for exactly the stored size.
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  if (size < 0 || v->length != static_cast<uint64_t>(size)) return OM_ERR_DATA_SIZE;
  if (!out) return OM_ERR_NULL_PARAM;
  std::vector<uint8_t> b;
  if (BentoStatus s = r->container().ReadValueBytes(*v, static_cast<size_t>(size), &b)) return OmfStatusOf(s);
  // Any size that is a multiple of 4 is converted word by word. An 8-byte rational becomes two
  // int32, and a 12-byte value becomes three words.
  if (size % 4 == 0) {
    for (int32_t i = 0; i < size; i += 4) {
      uint32_t w = LoadU32(b.data() + i, r->omfBigEndian());
      std::memcpy(static_cast<uint8_t*>(out) + i, &w, 4);
    }
  } else if (size == 2) {
    uint16_t w = LoadU16(b.data(), r->omfBigEndian());
    std::memcpy(out, &w, 2);
  } else {
    // Sizes that are neither a multiple of 4 nor 2, such as 1 or 3 bytes, are copied unconverted.
    std::memcpy(out, b.data(), b.size());
  }
  if (bytesRead) *bytesRead = size;
  return OM_ERR_NONE;
}

// The clip's reference. A 1.x file names the track by its label among the
// tracks of the clip's own kind; with labelToID that label is turned into
// the track's position-based ID when the referenced mob is here.
omfErr_t ClipReference(OmfObjectFile* r, uint32_t clip, omfSourceRef_t* ref, bool labelToID = true) {
  *ref = omfSourceRef_t();
  // A missing SourceID leaves the zeroed UID, which omfiMobFindSource treats as the end of a
  // chain.
  omfErr_t s = r->ReadUID(clip, OMFI_SCLP_SourceID, &ref->sourceID);
  if (s && s != OM_ERR_PROP_NOT_PRESENT) return s;  // optional in 1.x: 0-0-0
  int64_t v = 0;
  // A missing track ID or start time keeps the default from the reset above.
  if (r->ReadInteger(clip, OMFI_SCLP_SourceTrackID, &v) == OM_ERR_NONE) ref->sourceTrackID = static_cast<omfTrackID_t>(v);
  if (r->ReadInteger(clip, OMFI_SCLP_StartTime, &v) == OM_ERR_NONE) ref->startTime = v;
  // omfiSourceClipGetInfo passes labelToID false, so its caller sees the 1.x label exactly as
  // stored.
  if (!r->is2x() && labelToID) {
    int64_t kind = 0;
    const auto& mobs = r->MobsWithID(ref->sourceID);
    omfTrackID_t id = 0;
    // The label is converted only when the mob exists, the clip has a TrackKind, and a track of
    // that kind carries the label. Otherwise the label stays in sourceTrackID.
    if (!mobs.empty() && r->ReadInteger(clip, OMFI_CPNT_TrackKind, &kind) == OM_ERR_NONE &&
        r->TrackIDForLabel(mobs.front(), static_cast<int16_t>(kind), static_cast<int16_t>(ref->sourceTrackID), &id) == OM_ERR_NONE)
      ref->sourceTrackID = id;
  }
  return OM_ERR_NONE;
}

// 1.x: the position-based ID of the first track of mob with that label and,
// unless trackKind is 0, that track kind.
omfErr_t TrackForLabel(OmfObjectFile* r, uint32_t mob, omfTrackType_t trackKind, omfTrackID_t label, omfTrackID_t* id) {
  // Labels are compared as int16, so a larger value can never match.
  if (label > static_cast<omfTrackID_t>(INT16_MAX)) return OM_ERR_TRACK_NOT_FOUND;
  std::vector<uint32_t> tracks;
  if (omfErr_t s = r->Tracks(mob, &tracks)) return s;
  TrackInfo info;
  for (uint32_t t : tracks) {
    // A track whose info cannot be read is skipped rather than failing the search.
    if (r->GetTrackInfo(mob, t, &info) != OM_ERR_NONE) continue;
    if (info.label == static_cast<int16_t>(label) && (trackKind == 0 || info.trackKind == trackKind)) {
      *id = info.trackID;
      return OM_ERR_NONE;
    }
  }
  return OM_ERR_TRACK_NOT_FOUND;
}

// The first source clip a track's segment plays: the segment itself, or
// the first clip of a sequence.
uint32_t FirstClip(OmfObjectFile* r, uint32_t segment) {
  // Returns 0 when the segment is neither a clip nor a sequence holding one.
  if (r->IsA(segment, "SCLP")) return segment;
  std::vector<uint32_t> parts;
  if (r->IsA(segment, "SEQU") && r->SequenceComponents(segment, &parts) == OM_ERR_NONE)
    for (uint32_t c : parts)
      if (r->IsA(c, "SCLP")) return c;
  return 0;
}

}  // namespace

omfErr_t omfiMobGetInfo(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID, int32_t nameSize, char* name,
                        omfTimeStamp_t* lastModified, omfTimeStamp_t* creationTime) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  // A 1.x component is named by the property that names a 1.x mob, so the
  // name of a clip reads here as well; nothing else a mob has.
  const bool named1xComponent =
      !r->is2x() && !mobID && !lastModified && !creationTime && r->IsA(mob.id, "CPNT");
  if (!named1xComponent && !r->IsA(mob.id, "MOBJ")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a mob");
  if (mobID) {
    if (omfErr_t s = r->MobID(mob.id, mobID)) return Fail(file, s, "reading a MobID");
  }
  if (name) {
    std::string text;
    // A read failure is ignored, so a missing name gives an empty string.
    r->ReadString(mob.id, OMFI_MOBJ_Name, &text);  // a mob without a name has an empty one
    CopyText(text, nameSize, name);
  }
  // A failed read leaves *lastModified as the caller set it.
  if (lastModified) r->ReadTimeStamp(mob.id, OMFI_MOBJ_LastModified, lastModified);
  // A missing creation time falls back to the last-modified time.
  if (creationTime && r->ReadTimeStamp(mob.id, OMFI_MOBJ_CreationTime, creationTime) != OM_ERR_NONE)
    r->ReadTimeStamp(mob.id, OMFI_MOBJ_LastModified, creationTime);
  return OM_ERR_NONE;
}

omfErr_t omfiMobGetMobID(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID) {
  // Handles opened for writing are answered by the writer side.
  if (IsWriteFile(file)) return WriterMobGetMobID(file, mob, mobID);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!mobID) return OM_ERR_NULL_PARAM;
  if (!r->IsA(mob.id, "MOBJ")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a mob");
  return Fail(file, r->MobID(mob.id, mobID), "reading a MobID");
}

omfErr_t omfiTrackGetInfo(omfHdl_t file, omfMobObj_t mob, omfMSlotObj_t track, omfRational_t* editRate,
                          int32_t nameSize, char* name, omfPosition_t* origin, omfTrackID_t* trackID,
                          omfSegObj_t* segment) {
  if (IsWriteFile(file)) return WriterTrackGetInfo(file, mob, track, editRate, nameSize, name, origin, trackID, segment);
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  TrackInfo info;
  if (omfErr_t s = r->GetTrackInfo(mob.id, track.id, &info)) return Fail(file, s, "reading a track");
  if (editRate) *editRate = info.editRate;
  // CopyText tolerates a null name, so no check is needed here.
  CopyText(info.name, nameSize, name);
  if (origin) *origin = info.origin;
  if (trackID) *trackID = info.trackID;
  if (segment) segment->id = info.segment;
  return OM_ERR_NONE;
}

omfErr_t omfiComponentGetInfo(omfHdl_t file, omfCpntObj_t component, omfDDefObj_t* dataKind, omfLength_t* length) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(component.id, "CPNT")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a component");
  if (dataKind) {
    dataKind->id = 0;
    // The kind is zeroed first, so a caller that ignores the error does not keep an old object ID.
    if (omfErr_t s = r->DataKindOf(component.id, &dataKind->id)) return Fail(file, s, "reading a data kind");
  }
  if (length) {
    int64_t l = 0;
    if (omfErr_t s = r->LengthOf(component.id, &l)) return Fail(file, s, "reading a component length");
    *length = l;
  }
  return OM_ERR_NONE;
}

omfErr_t omfiSourceClipGetInfo(omfHdl_t file, omfSegObj_t clip, omfDDefObj_t* dataKind, omfLength_t* length,
                               omfSourceRef_t* reference) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(clip.id, "SCLP")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a source clip");
  // omfiComponentGetInfo reports its own failures, so its status is passed back without another
  // Fail.
  if (omfErr_t s = omfiComponentGetInfo(file, clip, dataKind, length)) return s;
  if (reference) {
    if (omfErr_t s = ClipReference(r, clip.id, reference, false)) return Fail(file, s, "reading a source reference");
  }
  return OM_ERR_NONE;
}

omfErr_t omfiSourceClipResolveRef(omfHdl_t file, omfSegObj_t clip, omfMobObj_t* mob) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!mob) return OM_ERR_NULL_PARAM;
  if (!r->IsA(clip.id, "SCLP")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a source clip");
  omfUID_t id;
  // A clip without a SourceID is reported as naming no mob rather than as a missing property.
  if (omfErr_t s = r->ReadUID(clip.id, OMFI_SCLP_SourceID, &id)) return Fail(file, s == OM_ERR_PROP_NOT_PRESENT ? OM_ERR_MOB_NOT_FOUND : s, "the clip names no source mob");
  const auto& mobs = r->MobsWithID(id);
  if (mobs.empty()) return Fail(file, OM_ERR_MOB_NOT_FOUND, "a source clip names a mob that is not in the file");
  // The first mob with that ID is returned whatever its kind.
  mob->id = mobs.front();
  return OM_ERR_NONE;
}

// Follows source clips from the given track until a mob matching kind is reached. It reports that
// mob, its track, and the offset converted to that track's edit rate. The starting mob is never
// returned itself, because a match is checked only after at least one hop.
omfErr_t omfiMobFindSource(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID, omfPosition_t offset,
                           omfMobKind_t kind, omfFindSourceInfo_t* found, omfTrackType_t trackKind) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!found) return OM_ERR_NULL_PARAM;
  uint32_t current = mob.id;
  omfTrackID_t track = trackID;
  // In 1.x trackID is a label and trackKind narrows it; a trackKind of 0 matches a track of any
  // kind.
  if (!r->is2x()) {
    if (omfErr_t s = TrackForLabel(r, mob.id, trackKind, trackID, &track)) return Fail(file, s, "finding a track by its label");
  }
  omfPosition_t position = offset;
  for (int hop = 0; hop < kMaxChainHops; ++hop) {
    TrackInfo info;
    if (omfErr_t s = r->FindTrack(current, track, &info)) return Fail(file, s, "following a source chain");
    // Each hop follows only the first clip of the track, not the clip under the offset.
    uint32_t clip = FirstClip(r, info.segment);
    if (!clip) return Fail(file, OM_ERR_TRACK_NOT_FOUND, "a source track holds no source clip");
    omfSourceRef_t ref;
    if (omfErr_t s = ClipReference(r, clip, &ref)) return Fail(file, s, "reading a source reference");
    if (ref.sourceID == omfUID_t()) return Fail(file, OM_ERR_MOB_NOT_FOUND, "the source chain ends before a mob of that kind");
    uint32_t next = 0;
    // The first mob with the ID is taken; a later one that matches kind replaces it. The result is
    // the last matching mob, or the first mob when none matches.
    for (uint32_t m : r->MobsWithID(ref.sourceID))
      if (!next || r->MatchesKind(m, kind)) next = m;
    if (!next) return Fail(file, OM_ERR_MOB_NOT_FOUND, "a source clip names a mob that is not in the file");
    TrackInfo target;
    if (omfErr_t s = r->FindTrack(next, ref.sourceTrackID, &target)) return Fail(file, s, "following a source chain");
    omfPosition_t converted = 0;
    // The offset moves from this track's rate to the target's, rounded down. Start 0 plus position
    // 30 at 30/1 becomes 48000 at 48000/1. If the conversion fails, the sum is kept unscaled.
    if (omfiConvertEditRate(info.editRate, ref.startTime + position, target.editRate, kOmfRoundFloor, &converted) != OM_ERR_NONE)
      converted = ref.startTime + position;
    current = next;
    // The clip's reference, converted from a label in 1.x, becomes the track searched on the next
    // hop.
    track = ref.sourceTrackID;
    position = converted;
    if (r->MatchesKind(current, kind)) {
      found->mob.id = current;
      found->trackID = track;
      found->position = position;
      found->editRate = target.editRate;
      return OM_ERR_NONE;
    }
  }
  return Fail(file, OM_ERR_REF_CYCLE, "a source chain loops");
}

omfErr_t omfiTimecodeGetInfo(omfHdl_t file, omfSegObj_t tc, omfDDefObj_t* dataKind, omfLength_t* length,
                             omfTimecode_t* timecode) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(tc.id, "TCCP")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a timecode clip");
  if (omfErr_t s = omfiComponentGetInfo(file, tc, dataKind, length)) return s;
  if (timecode) {
    int64_t start = 0, fps = 0, drop = 0;
    if (omfErr_t s = r->ReadInteger(tc.id, OMFI_TCCP_Start, &start)) return Fail(file, s, "reading a timecode start");
    if (omfErr_t s = r->ReadInteger(tc.id, OMFI_TCCP_FPS, &fps)) return Fail(file, s, "reading a timecode rate");
    // Drop is optional; a missing one gives non-drop timecode.
    r->ReadInteger(tc.id, OMFI_TCCP_Drop, &drop);
    timecode->startFrame = start;
    // The rate is truncated to 16 bits.
    timecode->fps = static_cast<uint16_t>(fps);
    timecode->drop = drop ? kOmfTcDrop : kOmfTcNonDrop;
  }
  return OM_ERR_NONE;
}

omfErr_t omfiEffectGetInfo(omfHdl_t file, omfEffObj_t effect, omfDDefObj_t* dataKind, omfLength_t* length,
                           omfEDefObj_t* effectDef) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(effect.id, "EFFE")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not an effect");
  if (omfErr_t s = omfiComponentGetInfo(file, effect, dataKind, length)) return s;
  if (effectDef) {
    if (omfErr_t s = r->ReadObjRef(effect.id, OMFI_EFFE_EffectKind, &effectDef->id)) return Fail(file, s, "reading an effect kind");
  }
  return OM_ERR_NONE;
}

omfErr_t omfiEffectDefGetInfo(omfHdl_t file, omfEDefObj_t def, int32_t idSize, char* effectID, int32_t nameSize,
                              char* name, int32_t descSize, char* description, omfArgIDType_t* bypass,
                              omfBool* isTimeWarp) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(def.id, "EDEF")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not an effect definition");
  std::string text;
  if (effectID) {
    // Only the effect ID is required when asked for. A missing name or description gives an empty
    // string.
    if (omfErr_t s = r->ReadString(def.id, OMFI_EDEF_EffectID, &text)) return Fail(file, s, "reading an effect ID");
    CopyText(text, idSize, effectID);
  }
  if (name) {
    text.clear();
    r->ReadString(def.id, OMFI_EDEF_EffectName, &text);
    CopyText(text, nameSize, name);
  }
  if (description) {
    text.clear();
    r->ReadString(def.id, OMFI_EDEF_EffectDescription, &text);
    CopyText(text, descSize, description);
  }
  int64_t v = 0;
  // A missing bypass gives 0 and a missing time-warp flag gives false.
  if (bypass) *bypass = r->ReadInteger(def.id, OMFI_EDEF_Bypass, &v) == OM_ERR_NONE ? static_cast<omfArgIDType_t>(v) : 0;
  if (isTimeWarp) {
    bool b = false;
    r->ReadBoolean(def.id, OMFI_EDEF_IsTimeWarp, &b);
    *isTimeWarp = b;
  }
  return OM_ERR_NONE;
}

omfErr_t omfiEffectSlotGetInfo(omfHdl_t file, omfESlotObj_t slot, omfArgIDType_t* argID, omfSegObj_t* value) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(slot.id, "ESLT")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not an effect slot");
  int64_t v = 0;
  if (argID) {
    if (omfErr_t s = r->ReadInteger(slot.id, OMFI_ESLT_ArgID, &v)) return Fail(file, s, "reading an effect slot");
    *argID = static_cast<omfArgIDType_t>(v);
  }
  if (value) {
    if (omfErr_t s = r->ReadObjRef(slot.id, OMFI_ESLT_ArgValue, &value->id)) return Fail(file, s, "reading an effect slot");
  }
  return OM_ERR_NONE;
}

omfErr_t omfeMonoAudioGainGetInfo(omfHdl_t file, omfEffObj_t effect, omfLength_t* length, omfSegObj_t* inputSegment,
                                  omfSegObj_t* multiplier) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  std::string id;
  // The effect is accepted only when its effect ID string matches exactly.
  if (!r->IsA(effect.id, "EFFE") || r->EffectID(effect.id, &id) != OM_ERR_NONE || id != "omfi:effect:MonoAudioGain")
    return Fail(file, OM_ERR_EFFECT_MISMATCH, "the effect is not a mono audio gain");
  if (length) {
    int64_t l = 0;
    if (omfErr_t s = r->LengthOf(effect.id, &l)) return Fail(file, s, "reading an effect length");
    *length = l;
  }
  std::vector<uint32_t> slots;
  if (omfErr_t s = r->ReadObjRefArray(effect.id, OMFI_EFFE_EffectSlots, &slots)) return Fail(file, s, "reading effect slots");
  uint32_t input = 0, level = 0;
  // Argument -1 is taken as the input and 1 as the multiplier; the first slot of each wins. Slots
  // missing either property are skipped.
  for (uint32_t sl : slots) {
    int64_t arg = 0;
    uint32_t value = 0;
    if (r->ReadInteger(sl, OMFI_ESLT_ArgID, &arg) != OM_ERR_NONE) continue;
    if (r->ReadObjRef(sl, OMFI_ESLT_ArgValue, &value) != OM_ERR_NONE) continue;
    if (arg == -1 && !input) input = value;
    if (arg == 1 && !level) level = value;
  }
  // Only the multiplier is required; the input may be returned as 0.
  if (!level) return Fail(file, OM_ERR_EFFECT_MISMATCH, "the gain effect has no multiplier");
  if (inputSegment) inputSegment->id = input;
  if (multiplier) multiplier->id = level;
  return OM_ERR_NONE;
}

omfErr_t omfiConstValueGetInfo(omfHdl_t file, omfSegObj_t value, omfDDefObj_t* dataKind, omfLength_t* length,
                               int32_t valueSize, int32_t* bytesRead, void* valueData) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(value.id, "CVAL")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a constant value");
  if (omfErr_t s = omfiComponentGetInfo(file, value, dataKind, length)) return s;
  // bytesRead is zeroed first and set only when the copy succeeds.
  if (bytesRead) *bytesRead = 0;
  // Without a value buffer, only the component fields are read.
  if (!valueData) return OM_ERR_NONE;
  // valueSize must equal the stored value's length exactly; see CopyValue.
  return Fail(file, CopyValue(r, r->Find(value.id, OMFI_CVAL_Value), valueSize, bytesRead, valueData), "reading a constant value");
}

omfErr_t omfiVaryValueGetInfo(omfHdl_t file, omfSegObj_t value, omfDDefObj_t* dataKind, omfLength_t* length,
                              omfInterpKind_t* interpolation) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(value.id, "VVAL")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a varying value");
  if (omfErr_t s = omfiComponentGetInfo(file, value, dataKind, length)) return s;
  if (interpolation) {
    int64_t v = 0;
    if (omfErr_t s = r->ReadInteger(value.id, OMFI_VVAL_Interpolation, &v)) return Fail(file, s, "reading an interpolation");
    *interpolation = static_cast<omfInterpKind_t>(v);
  }
  return OM_ERR_NONE;
}

omfErr_t omfiControlPtGetInfo(omfHdl_t file, omfCtlPtObj_t point, omfRational_t* time, omfEditHint_t* editHint,
                              omfDDefObj_t* dataKind, int32_t valueSize, int32_t* bytesRead, void* valueData) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!r->IsA(point.id, "CTLP")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a control point");
  if (time) {
    if (omfErr_t s = r->ReadRational(point.id, OMFI_CTLP_Time, time)) return Fail(file, s, "reading a control point time");
  }
  int64_t v = 0;
  // A missing edit hint gives 0 and a missing data kind gives object 0; only the time is required
  // when asked for.
  if (editHint) *editHint = r->ReadInteger(point.id, OMFI_CTLP_EditHint, &v) == OM_ERR_NONE ? static_cast<omfEditHint_t>(v) : 0;
  if (dataKind) {
    dataKind->id = 0;
    r->ReadObjRef(point.id, OMFI_CTLP_DataKind, &dataKind->id);
  }
  if (bytesRead) *bytesRead = 0;
  if (!valueData) return OM_ERR_NONE;
  return Fail(file, CopyValue(r, r->Find(point.id, OMFI_CTLP_Value), valueSize, bytesRead, valueData), "reading a control point value");
}

omfErr_t omfiGetPropertyName(omfHdl_t file, omfProperty_t property, int32_t nameSize, char* name) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!name || nameSize <= 0) return OM_ERR_NULL_PARAM;
  std::string text = r->PropertyName(property);
  // An empty name is reported as the property having none.
  if (text.empty()) return Fail(file, OM_ERR_PROP_NOT_PRESENT, "the property has no name in this file");
  CopyText(text, nameSize, name);
  return OM_ERR_NONE;
}

omfErr_t omfmLocatorGetInfo(omfHdl_t file, omfLocatorObj_t locator, omfClassID_t type, int32_t pathSize, char* path) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  const std::string& cls = r->ClassOf(locator.id);
  if (!r->ClassIsA(cls, "LOCR")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a locator");
  // Four characters with no terminator.
  if (type) std::memcpy(type, cls.data(), 4);
  if (!path) return OM_ERR_NONE;
  // Subclasses are tested in this order. Any other locator class is read through OMFI_TXTL_Name.
  omfProperty_t p = r->ClassIsA(cls, "NETL")   ? OMFI_NETL_URLString
                    : r->ClassIsA(cls, "DOSL") ? OMFI_DOSL_PathName
                    : r->ClassIsA(cls, "UNXL") ? OMFI_UNXL_PathName
                    : r->ClassIsA(cls, "WINL") ? OMFI_WINL_PathName
                    : r->ClassIsA(cls, "MACL") ? OMFI_MACL_FileName
                                               : OMFI_TXTL_Name;
  std::string text;
  omfErr_t s = r->ReadString(locator.id, p, &text);
  // A locator without its path property yields an empty string.
  if (s && s != OM_ERR_PROP_NOT_PRESENT) return Fail(file, s, "reading a locator");
  CopyText(text, pathSize, path);
  return OM_ERR_NONE;
}

omfErr_t omfmMobGetMediaDescription(omfHdl_t file, omfMobObj_t mob, omfMDesObj_t* descriptor) {
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!descriptor) return OM_ERR_NULL_PARAM;
  if (!r->IsA(mob.id, "MOBJ")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a mob");
  return Fail(file, r->MediaDescriptor(mob.id, &descriptor->id), "the mob has no media descriptor");
}

omfBool omfmIsMediaDataPresent(omfHdl_t file, omfUID_t fileMobID, omfFileFormat_t format, omfErr_t* status) {
  OmfObjectFile* r = Reader(file);
  if (status) *status = r ? OM_ERR_NONE : OM_ERR_FILE_NOT_OPEN;
  // Only embedded media counts as present. When the file is open, status stays OM_ERR_NONE even if
  // no data is found.
  return r && format == kOmfiMedia && r->FindMediaData(fileMobID) != 0;
}
