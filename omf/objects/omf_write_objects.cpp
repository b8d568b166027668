// Mobs, tracks, components and properties by number of the writing side.
#include <algorithm>
#include <random>

#include "omf/objects/omf_object_file.h"
#include "omf/objects/omf_write_file.h"
#include "omf/objects/omf_write_status.h"

namespace tovak::omf {
namespace {

// Effect IDs that IsValidTransitionEffect accepts for a 2.x transition's effect. The stored ID is
// compared only up to its first NUL byte.
const char* const kTransitionEffects[] = {
    "omfi:effect:MonoAudioDissolve",  "omfi:effect:SimpleMonoAudioDissolve",
    "omfi:effect:StereoAudioDissolve", "omfi:effect:VideoDissolve",
    "omfi:effect:SimpleVideoDissolve", "omfi:effect:SMPTEVideoWipe",
};
// Bounds the recursion of SetEditRateTree, so a sequence nested more than 64 deep, or one that
// contains itself, stops there instead of overflowing the stack.
constexpr int kMaxDepth = 64;

}  // namespace

// --- data kinds ------------------------------------------------------------------

omfErr_t OmfWriteFile::LookupDataKind(const std::string& name, omfDDefObj_t* kind) {
  // In 2.x the kind is whatever object id dataKinds_ maps the name to. In 1.x the id is computed
  // from a fixed table of five names, so no object is looked up.
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  Start();
  if (is2x()) {
    auto it = dataKinds_.find(name);
    if (it == dataKinds_.end()) return OM_ERR_DATAKIND_NOT_FOUND;
    kind->id = it->second;
    return OM_ERR_NONE;
  }
  static const std::pair<const char*, int16_t> k1x[] = {
      {"omfi:data:Picture", kTrackKindPicture}, {"omfi:data:Sound", kTrackKindSound},
      {"omfi:data:Timecode", kTrackKindTimecode}, {"omfi:data:Edgecode", kTrackKindEdgecode},
      {"omfi:data:StereoSound", kTrackKindStereoSound}};
  for (const auto& [n, k] : k1x)
    if (name == n) {
      // A 1.x kind id is kTrackKindIdBase plus the track kind. DataKindName and CheckKind subtract
      // the base again, so Sound round-trips as base+kTrackKindSound and back to kTrackKindSound.
      kind->id = kTrackKindIdBase + static_cast<uint32_t>(k);
      return OM_ERR_NONE;
    }
  return OM_ERR_DATAKIND_NOT_FOUND;
}

std::string OmfWriteFile::DataKindName(omfDDefObj_t kind) {
  // 2.x searches the map linearly by id. An empty result means the kind is unknown here, and
  // CheckKind treats it as not found.
  if (is2x()) {
    for (const auto& [name, id] : dataKinds_)
      if (id == kind.id) return name;
    return "";
  }
  switch (int(kind.id) - int(kTrackKindIdBase)) {
    case kTrackKindPicture: return "omfi:data:Picture";
    case kTrackKindSound: return "omfi:data:Sound";
    case kTrackKindTimecode: return "omfi:data:Timecode";
    case kTrackKindEdgecode: return "omfi:data:Edgecode";
    case kTrackKindStereoSound: return "omfi:data:StereoSound";
    default: return "";
  }
}

bool OmfWriteFile::IsSoundKind(omfDDefObj_t kind) {
  std::string n = DataKindName(kind);
  // Mono and stereo sound both count, in either version, because the check goes through the kind's
  // name.
  return n == "omfi:data:Sound" || n == "omfi:data:StereoSound";
}

// A data kind must be one this file defines; in 1.x it gives the track kind.
omfErr_t OmfWriteFile::CheckKind(omfDDefObj_t kind, int16_t* trackKind) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  Start();
  std::string name = DataKindName(kind);
  if (name.empty()) return OM_ERR_DATAKIND_NOT_FOUND;
  // 2.x has no numeric track kind, so 0 is reported there. Callers that only validate pass
  // nullptr.
  if (trackKind) *trackKind = is2x() ? 0 : static_cast<int16_t>(kind.id - kTrackKindIdBase);
  return OM_ERR_NONE;
}

void OmfWriteFile::SetKind(uint32_t object, omfDDefObj_t kind) {
  // 2.x stores a reference to the data-kind object. 1.x stores the 2-byte track kind recovered
  // from the id.
  if (is2x())
    PutRef(object, Prop(OMFI_CPNT_DataKind), kind.id);
  else
    PutInt(object, Prop(OMFI_CPNT_TrackKind), "omfi:TrackType", int64_t(kind.id - kTrackKindIdBase), 2);
}

// --- mobs ------------------------------------------------------------------------

omfUID_t OmfWriteFile::NextMobID() {
  // The counter is seeded once per file. Because of the |1 it can never be 0 afterwards, so later
  // calls skip this. For example, a random 0x0003 seeds 0x3001, and the first MobIDs then take
  // minors 0x3001, 0x3002, and so on.
  if (mobCounter_ == 0) {
    // Files made in the same second by the same product still get
    // different MobIDs.
    std::random_device rd;
    mobCounter_ = (rd() & 0xFFFF) << 12 | 1;
  }
  omfUID_t id;
  // A zero product ID is replaced by -1. The major part is the file's creation time, shared by
  // every mob this file makes.
  id.prefix = identification_.productID ? identification_.productID : -1;
  id.major = created_;
  id.minor = mobCounter_++;
  return id;
}

omfErr_t OmfWriteFile::NewMob(const char* tag2x, const std::string& name, int32_t usage,
                              bool primary, omfMobObj_t* mob) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!mob) return OM_ERR_NULL_PARAM;
  // 1.x has one mob class, so the 2.x tag only decides the list placement below.
  uint32_t m = NewObject(is2x() ? tag2x : "MOBJ");
  omfUID_t id = NextMobID();
  if (is2x()) {
    PutString(m, Prop(OMFI_MOBJ_Name), "omfi:String", name);
    PutTimeStamp(m, Prop(OMFI_MOBJ_LastModified), created_);
    PutTimeStamp(m, Prop(OMFI_MOBJ_CreationTime), created_);
    PutUID(m, Prop(OMFI_MOBJ_MobID), id);
    PutRefArray(m, Prop(OMFI_MOBJ_Slots), {});
  } else {
    PutString(m, Prop(OMFI_MOBJ_Name), "omfi:String", name);
    PutInt(m, Prop(OMFI_CPNT_TrackKind), "omfi:TrackType", kTrackKindNone, 2);
    PutInt(m, Prop(OMFI_TRKG_GroupLength), "omfi:Long", 0, 4);
    PutTimeStamp(m, Prop(OMFI_MOBJ_LastModified), created_);
    PutInt(m, Prop(OMFI_MOBJ_UsageCode), "omfi:UsageCodeType", usage, 4);
    PutUID(m, Prop(OMFI_MOBJ_MobID), id);
    PutRational(m, Prop(OMFI_CPNT_EditRate), "omfi:ExactEditRate", omfRational_t{1, 1});
    PutInt(m, Prop(OMFI_MOBJ_StartPosition), "omfi:Long", 0, 4);
    PutRefArray(m, Prop(OMFI_MOBJ_Slots), {});
  }
  mobs_.push_back(m);
  // 1.x lists master mobs with the compositions.
  if (!is2x() && std::string(tag2x) != "SMOB") compositionMobs_.push_back(m);
  if (primary && is2x()) primaryMobs_.push_back(m);
  // emplace keeps an existing entry, so if two mobs ever shared an id, FindMob would return the
  // first. DeleteObject relies on this by erasing only a matching entry.
  mobsById_.emplace(id, m);
  mob->id = m;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NewCompositionMob(const std::string& name, bool primary, omfMobObj_t* mob) {
  // Composition mobs pass usage 0 and master mobs pass 7. The usage is written only in 1.x.
  return NewMob("CMOB", name, 0, primary, mob);
}

omfErr_t OmfWriteFile::NewMasterMob(const std::string& name, bool primary, omfMobObj_t* mob) {
  return NewMob("MMOB", name, 7, primary, mob);
}

omfErr_t OmfWriteFile::MobID(omfMobObj_t mob, omfUID_t* id) {
  if (!IsA(mob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  return ReadUID(mob.id, OMFI_MOBJ_MobID, id);
}

omfErr_t OmfWriteFile::FindMob(const omfUID_t& id, omfMobObj_t* mob) {
  // Finds only mobs made through NewMob, since that is the only place mobsById_ is filled.
  auto it = mobsById_.find(id);
  if (it == mobsById_.end()) return OM_ERR_MOB_NOT_FOUND;
  mob->id = it->second;
  return OM_ERR_NONE;
}

// --- tracks ----------------------------------------------------------------------

const std::vector<OmfWriteFile::TrackRec>& OmfWriteFile::TracksOf(uint32_t mob) const {
  // trackListOf_ maps a user object id to an index into trackLists_, where 0 means no list yet.
  // Such mobs, and ids below kBentoFirstUserId, get trackLists_[0].
  const size_t at = mob - kBentoFirstUserId;
  return mob >= kBentoFirstUserId && at < trackListOf_.size() ? trackLists_[trackListOf_[at]] : trackLists_[0];
}

std::vector<OmfWriteFile::TrackRec>& OmfWriteFile::MutableTracksOf(uint32_t mob) {
  const size_t at = mob - kBentoFirstUserId;
  // A list is allocated lazily on first write, so trackLists_ grows only for mobs that actually
  // get tracks.
  if (at >= trackListOf_.size()) trackListOf_.resize(at + 1, 0);
  if (trackListOf_[at] == 0) {
    trackListOf_[at] = static_cast<uint32_t>(trackLists_.size());
    trackLists_.emplace_back();
  }
  return trackLists_[trackListOf_[at]];
}

const OmfWriteFile::TrackRec* OmfWriteFile::FindTrackRec(uint32_t mob, omfTrackID_t trackID, int16_t kind) const {
  for (const TrackRec& t : TracksOf(mob)) {
    // 1.x tracks are named by label within their track kind.
    if (is2x() ? t.trackID == trackID : (t.label == int32_t(trackID) && t.kind == kind)) return &t;
  }
  return nullptr;
}

omfErr_t OmfWriteFile::AppendTrack(omfMobObj_t mob, omfRational_t editRate, omfSegObj_t segment,
                                   omfPosition_t origin, omfTrackID_t trackID,
                                   const std::string& name, omfMSlotObj_t* track) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!IsA(mob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  if (!IsA(segment.id, "SEGM")) return OM_ERR_WRONG_CLASS;
  if (editRate.numerator <= 0 || editRate.denominator <= 0) return OM_ERR_ZERO_RATE;
  int16_t kind = 0;
  if (!is2x()) {
    int64_t k = 0;
    // The 1.x track kind comes from the segment itself, which SetKind gave it when it was created.
    if (omfErr_t s = ReadInteger(segment.id, OMFI_CPNT_TrackKind, &k)) return s;
    kind = static_cast<int16_t>(k);
    if (trackID > 0x7FFF) return OM_ERR_INT_OVERFLOW;  // a 16-bit label
    if (origin != 0) return OM_ERR_NOT_IMPLEMENTED;      // 1.x has no per-track origin
  }
  // All checks run before any object is created, so a refused track leaves nothing behind in the
  // file.
  if (FindTrackRec(mob.id, trackID, kind)) return OM_ERR_DUPLICATE_TRACK;
  uint32_t t;
  if (is2x()) {
    t = NewObject("MSLT");
    PutRational(t, Prop(OMFI_MSLT_EditRate), "omfi:Rational", editRate);
    PutRef(t, Prop(OMFI_MSLT_Segment), segment.id);
    uint32_t desc = NewObject("TRKD");
    // In 2.x, origin, track ID and the optional name live on a separate TRKD descriptor that the
    // MSLT slot references.
    PutLengthValue(desc, Prop(OMFI_TRKD_Origin), origin, true);
    PutInt(desc, Prop(OMFI_TRKD_TrackID), "omfi:UInt32", trackID, 4);
    if (!name.empty()) PutString(desc, Prop(OMFI_TRKD_TrackName), "omfi:String", name);
    PutRef(t, Prop(OMFI_MSLT_TrackDesc), desc);
  } else {
    t = NewObject("TRAK");
    PutInt(t, Prop(OMFI_TRAK_LabelNumber), "omfi:Short", trackID, 2);
    PutRef(t, Prop(OMFI_TRAK_TrackComponent), segment.id);
    // A 1.x mob has a single edit rate, taken from its first track. Later tracks still record
    // their own rate in the TrackRec and push it down their segment.
    if (TracksOf(mob.id).empty()) PutRational(mob.id, Prop(OMFI_CPNT_EditRate), "omfi:ExactEditRate", editRate);
    SetEditRateTree(segment.id, editRate, 0);
  }
  AppendRef(mob.id, Prop(OMFI_MOBJ_Slots), t);
  TrackRec rec;
  rec.mob = mob.id;
  rec.object = t;
  rec.segment = segment.id;
  rec.trackID = trackID;
  // The label is truncated to 16 bits. That is harmless in 1.x because of the 0x7FFF check above,
  // and 2.x matches on trackID instead.
  rec.label = static_cast<int16_t>(trackID);
  rec.kind = kind;
  rec.editRate = editRate;
  MutableTracksOf(mob.id).push_back(rec);
  if (track) track->id = t;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NumTracks(omfMobObj_t mob, int32_t* count) {
  if (!IsA(mob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  *count = static_cast<int32_t>(TracksOf(mob.id).size());
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::Tracks(omfMobObj_t mob, std::vector<uint32_t>* out) {
  // The output is cleared before the class check, so on failure the caller gets an empty list.
  out->clear();
  if (!IsA(mob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  for (const TrackRec& t : TracksOf(mob.id)) out->push_back(t.object);
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::TrackInfo(omfMobObj_t mob, omfMSlotObj_t track, omfRational_t* editRate,
                                 std::string* name, omfPosition_t* origin, omfTrackID_t* trackID,
                                 omfSegObj_t* segment) {
  // Tracks are matched by slot object within the given mob. A slot belonging to another mob yields
  // OM_ERR_TRACK_NOT_FOUND.
  const std::vector<TrackRec>& tracks = TracksOf(mob.id);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TrackRec& t = tracks[i];
    if (t.object != track.id) continue;
    if (editRate) *editRate = t.editRate;
    if (origin) *origin = 0;
    // 1.x tracks are identified by position, as the reading side numbers them.
    if (trackID) *trackID = is2x() ? t.trackID : static_cast<omfTrackID_t>(i + 1);
    if (segment) segment->id = t.segment;
    if (name) name->clear();
    uint32_t desc = 0;
    // The name and origin are read back from the 2.x descriptor. ReadInteger writes only on
    // success, so a missing origin leaves the 0 set above.
    if (is2x() && ReadObjRef(t.object, OMFI_MSLT_TrackDesc, &desc) == OM_ERR_NONE) {
      if (auto v = bento_.Value(desc, Prop(OMFI_TRKD_TrackName)); v && name)
        name->assign(v->substr(0, v->find('\0')));
      if (origin) ReadInteger(desc, OMFI_TRKD_Origin, origin);
    }
    return OM_ERR_NONE;
  }
  return OM_ERR_TRACK_NOT_FOUND;
}

void OmfWriteFile::SetEditRate(uint32_t component, const omfRational_t& rate) {
  PutRational(component, Prop(OMFI_CPNT_EditRate), "omfi:ExactEditRate", rate);
}

// 1.x components carry their track's edit rate; they learn it when their
// track or sequence does.
void OmfWriteFile::SetEditRateTree(uint32_t component, const omfRational_t& rate, int depth) {
  if (depth > kMaxDepth) return;
  SetEditRate(component, rate);
  // Only sequences are descended into. Any other component just takes the rate.
  if (ClassOf(component) != "SEQU") return;
  auto v = bento_.Value(component, Prop(OMFI_SEQU_Components));
  if (!v) return;
  // A view of a value does not outlast the setting of others: read the list first.
  std::vector<uint32_t> children;
  // The list value is read as a 2-byte prefix followed by 8-byte entries, with the child reference
  // in the first 4 bytes of each. An 18-byte value therefore yields two children, at offsets 2 and
  // 10.
  for (size_t at = 2; at + 8 <= v->size(); at += 8) children.push_back(DecodeC32(v->data() + at));
  for (uint32_t child : children) SetEditRateTree(child, rate, depth + 1);
}

// --- components --------------------------------------------------------------------

void OmfWriteFile::SetComponentLength(uint32_t object, int64_t length) {
  // 1.x transitions keep their length as the track group's length. 1.x sequences store none and
  // rely on sequenceLengths_.
  if (is2x()) PutLengthValue(object, Prop(OMFI_CPNT_Length), length, false);
  else if (ClassOf(object) == "TRAN") PutInt(object, Prop(OMFI_TRKG_GroupLength), "omfi:Long", length, 4);
  else if (ClassOf(object) != "SEQU") PutInt(object, Prop(OMFI_CPNT_Length), "omfi:Long", length, 4);
}

omfErr_t OmfWriteFile::NewSequence(omfDDefObj_t kind, omfSegObj_t* sequence) {
  if (!sequence) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = CheckKind(kind, nullptr)) return s;
  uint32_t q = NewObject("SEQU");
  SetKind(q, kind);
  if (is2x()) SetComponentLength(q, 0);
  PutRefArray(q, Prop(OMFI_SEQU_Components), {});
  // Registering here is what lets AppendToSequence accept this object and lets Length answer for
  // it without a stored property.
  sequenceLengths_[q] = 0;
  sequence->id = q;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::AppendToSequence(omfSegObj_t sequence, omfCpntObj_t component) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  auto it = sequenceLengths_.find(sequence.id);
  // Only sequences made by NewSequence are accepted, and a sequence cannot be appended to itself.
  if (it == sequenceLengths_.end() || ClassOf(sequence.id) != "SEQU") return OM_ERR_WRONG_CLASS;
  if (!IsA(component.id, "CPNT") || component.id == sequence.id) return OM_ERR_WRONG_CLASS;
  omfLength_t length = 0;
  if (omfErr_t s = Length(component, &length)) return s;
  // Transitions overlap their neighbours: the sequence gets shorter.
  int64_t total = it->second + (ClassOf(component.id) == "TRAN" ? -length : length);
  if (is2x()) SetComponentLength(sequence.id, total);
  it->second = total;
  AppendRef(sequence.id, Prop(OMFI_SEQU_Components), component.id);
  if (!is2x()) {
    // If the 1.x sequence already knows its rate, because its track was appended, the new
    // component takes it now. Otherwise it gets the rate later through SetEditRateTree when the
    // track is added.
    auto rate = bento_.Value(sequence.id, Prop(OMFI_CPNT_EditRate));
    if (rate && rate->size() == 8) {
      // The rate is stored as two 4-byte values, numerator then denominator.
      omfRational_t r{int32_t(DecodeO(rate->substr(0, 4))), int32_t(DecodeO(rate->substr(4, 4)))};
      SetEditRateTree(component.id, r, 0);
    }
  }
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NewSourceClip(omfDDefObj_t kind, omfLength_t length,
                                     const omfSourceRef_t& ref, omfSegObj_t* clip) {
  if (!clip) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = CheckKind(kind, nullptr)) return s;
  if (length < 0) return OM_ERR_BAD_VALUE;
  if (omfErr_t s = CheckLength(length)) return s;
  if (omfErr_t s = CheckLength(ref.startTime)) return s;
  // 1.x stores the source track as a 2-byte Short, so IDs above 0x7FFF are refused before any
  // object is made.
  if (!is2x() && ref.sourceTrackID > 0x7FFF) return OM_ERR_INT_OVERFLOW;
  uint32_t c = NewObject("SCLP");
  SetKind(c, kind);
  SetComponentLength(c, length);
  PutUID(c, Prop(OMFI_SCLP_SourceID), ref.sourceID);
  if (is2x()) {
    PutInt(c, Prop(OMFI_SCLP_SourceTrackID), "omfi:UInt32", ref.sourceTrackID, 4);
    PutLengthValue(c, Prop(OMFI_SCLP_StartTime), ref.startTime, true);
  } else {
    PutInt(c, Prop(OMFI_SCLP_SourceTrackID), "omfi:Short", ref.sourceTrackID, 2);
    PutInt(c, Prop(OMFI_SCLP_StartTime), "omfi:Long", ref.startTime, 4);
  }
  clip->id = c;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NewFiller(omfDDefObj_t kind, omfLength_t length, omfSegObj_t* filler) {
  if (!filler) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = CheckKind(kind, nullptr)) return s;
  if (length < 0) return OM_ERR_BAD_VALUE;
  if (omfErr_t s = CheckLength(length)) return s;
  uint32_t f = NewObject("FILL");
  SetKind(f, kind);
  SetComponentLength(f, length);
  filler->id = f;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NewDissolveEffect(omfLength_t length, omfEffObj_t* effect) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!effect) return OM_ERR_NULL_PARAM;
  if (length < 0) return OM_ERR_BAD_VALUE;
  Start();
  // In 1.x the length is not stored, since the effect object holds no properties. Membership in
  // effects1x_ is what marks it as a valid transition effect.
  if (!is2x()) {
    // 1.x transitions name their effect; this object only carries the name
    // to the transition and is dropped at Close if not deleted before.
    uint32_t e = NewObject("EFFE");
    effects1x_.insert(e);
    effect->id = e;
    return OM_ERR_NONE;
  }
  // One effect definition is created lazily and shared by every 2.x dissolve. It is listed in
  // definitions_ so DeleteObject can remove it from that list.
  if (!dissolveDef_) {
    dissolveDef_ = NewObject("EDEF");
    PutString(dissolveDef_, Prop(OMFI_EDEF_EffectID), "omfi:UniqueName", "omfi:effect:MonoAudioDissolve");
    PutString(dissolveDef_, Prop(OMFI_EDEF_EffectName), "omfi:String", "Mono Audio Dissolve");
    PutString(dissolveDef_, Prop(OMFI_EDEF_EffectDescription), "omfi:String",
              "Combines two mono audio streams");
    PutInt(dissolveDef_, Prop(OMFI_EDEF_IsTimeWarp), "omfi:Boolean", 0, 1);
    definitions_.push_back(dissolveDef_);
  }
  uint32_t e = NewObject("EFFE");
  // A 2.x dissolve is always given the Sound data kind, whatever the transition it is used in.
  PutRef(e, Prop(OMFI_CPNT_DataKind), dataKinds_["omfi:data:Sound"]);
  SetComponentLength(e, length);
  PutRef(e, Prop(OMFI_EFFE_EffectKind), dissolveDef_);
  effect->id = e;
  return OM_ERR_NONE;
}

bool OmfWriteFile::IsValidTransitionEffect(omfEffObj_t effect) {
  // A 1.x effect is valid only if it came from NewDissolveEffect and has not been deleted.
  if (!is2x()) return effects1x_.count(effect.id) != 0;
  if (ClassOf(effect.id) != "EFFE") return false;
  uint32_t def = 0;
  // ReadObjRef returns a nonzero error when the reference is missing or malformed, and that makes
  // the effect invalid.
  if (ReadObjRef(effect.id, OMFI_EFFE_EffectKind, &def)) return false;
  auto id = bento_.Value(def, Prop(OMFI_EDEF_EffectID));
  if (!id) return false;
  for (const char* t : kTransitionEffects)
    if (id->substr(0, id->find('\0')) == t) return true;
  return false;
}

omfErr_t OmfWriteFile::NewTransition(omfDDefObj_t kind, omfLength_t length, omfPosition_t cutPoint,
                                     omfEffObj_t effect, omfCpntObj_t* transition) {
  if (!transition) return OM_ERR_NULL_PARAM;
  if (omfErr_t s = CheckKind(kind, nullptr)) return s;
  if (length < 0) return OM_ERR_BAD_VALUE;
  if (omfErr_t s = CheckLength(length)) return s;
  if (omfErr_t s = CheckLength(cutPoint)) return s;
  // The effect is checked only when semanticCheck is set. Otherwise any effect handle is accepted
  // and, in 1.x, not referenced at all.
  if (semanticCheck && !IsValidTransitionEffect(effect)) return OM_ERR_BAD_TRAN_EFFECT;
  uint32_t t = NewObject("TRAN");
  SetKind(t, kind);
  SetComponentLength(t, length);
  if (is2x()) {
    PutLengthValue(t, Prop(OMFI_TRAN_CutPoint), cutPoint, true);
    if (effect) PutRef(t, Prop(OMFI_TRAN_Effect), effect.id);
  } else {
    PutInt(t, Prop(OMFI_TRAN_CutPoint), "omfi:Long", cutPoint, 4);
    // In 1.x the effect is named by a fixed string on the transition. The effect object passed in
    // is not linked.
    PutString(t, Prop(OMFI_CPNT_EffectID), "omfi:String", "Blend:Dissolve");
    // A 1.x transition is a track group of two empty tracks.
    std::vector<uint32_t> inputs;
    // The two input tracks get labels 1 and 2 and carry no component.
    for (int label = 1; label <= 2; ++label) {
      uint32_t trak = NewObject("TRAK");
      PutInt(trak, Prop(OMFI_TRAK_LabelNumber), "omfi:Short", label, 2);
      inputs.push_back(trak);
    }
    PutRefArray(t, Prop(OMFI_TRKG_Tracks), inputs);
  }
  transition->id = t;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::NewTimecode(omfLength_t length, const omfTimecode_t& tc, omfSegObj_t* clip) {
  if (!clip) return OM_ERR_NULL_PARAM;
  omfDDefObj_t kind;
  // Timecode is found by name, so in 2.x the file must already define that data kind or this
  // fails.
  if (omfErr_t s = LookupDataKind("omfi:data:Timecode", &kind)) return s;
  if (length < 0) return OM_ERR_BAD_VALUE;
  if (omfErr_t s = CheckLength(length)) return s;
  if (omfErr_t s = CheckLength(tc.startFrame)) return s;
  uint32_t c = NewObject("TCCP");
  SetKind(c, kind);
  SetComponentLength(c, length);
  if (is2x()) {
    PutLengthValue(c, Prop(OMFI_TCCP_Start), tc.startFrame, true);
    PutInt(c, Prop(OMFI_TCCP_FPS), "omfi:UInt16", tc.fps, 2);
    // The drop flag is a 1-byte Boolean in 2.x but a 4-byte Long in 1.x.
    PutInt(c, Prop(OMFI_TCCP_Drop), "omfi:Boolean", tc.drop == kOmfTcDrop ? 1 : 0, 1);
  } else {
    PutInt(c, Prop(OMFI_TCCP_Start), "omfi:Long", tc.startFrame, 4);
    PutInt(c, Prop(OMFI_TCCP_FPS), "omfi:Short", tc.fps, 2);
    PutInt(c, Prop(OMFI_TCCP_Drop), "omfi:Long", tc.drop == kOmfTcDrop ? 1 : 0, 4);
  }
  clip->id = c;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::Length(omfCpntObj_t component, omfLength_t* length) {
  // Sequences are answered from the running total first, which covers 1.x sequences that store no
  // length.
  auto it = sequenceLengths_.find(component.id);
  if (it != sequenceLengths_.end()) {
    *length = it->second;
    return OM_ERR_NONE;
  }
  if (!IsA(component.id, "CPNT")) return OM_ERR_WRONG_CLASS;
  // This matches SetComponentLength, which writes a 1.x transition's length as the group length.
  if (!is2x() && ClassOf(component.id) == "TRAN")
    return ReadInteger(component.id, OMFI_TRKG_GroupLength, length);
  return ReadInteger(component.id, OMFI_CPNT_Length, length);
}

omfErr_t OmfWriteFile::DeleteObject(uint32_t object) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  // Object 1 and objects without a class tag are refused. A second delete of the same object fails
  // here because HasObject is then false.
  if (object == 1 || !bento_.HasObject(object) || ClassOf(object).empty()) return OM_ERR_BAD_OBJECT;
  // The objects of a media write still in progress cannot be deleted until that write is finished.
  if (media_.active && (object == media_.data || object == media_.fileMob || object == media_.master))
    return OM_ERR_WRONG_ORDER;
  // Only mobs, media data and definitions are listed by the header: the
  // lists are searched for those alone, so that deleting the many 1.x
  // dissolve effects stays cheap in a file of many mobs.
  const std::string cls = ClassOf(object);
  const bool mob = IsA(object, "MOBJ");
  const bool listed = mob || cls == "DDEF" || cls == "EDEF" || IsA(object, "MDAT");
  omfUID_t id;
  // The class and MobID are read before RemoveObject, since neither can be read afterwards.
  const bool hasId = mob && ReadUID(object, OMFI_MOBJ_MobID, &id) == OM_ERR_NONE;
  bento_.RemoveObject(object);
  // Clearing the tag makes ClassOf return empty for this id.
  classTags_[object - kBentoFirstUserId] = 0;
  effects1x_.erase(object);
  sequenceLengths_.erase(object);
  // The check avoids MutableTracksOf allocating a list for an object that never had one. swap
  // releases the memory rather than just clearing it.
  if (!TracksOf(object).empty()) std::vector<TrackRec>().swap(MutableTracksOf(object));
  fileMobs_.erase(object);
  if (listed) {
    for (auto* list : {&mobs_, &primaryMobs_, &compositionMobs_, &sourceMobs_, &mediaData_, &definitions_})
      std::erase(*list, object);
  }
  if (hasId) {
    auto it = mobsById_.find(id);
    // The entry is removed only if it points at this object, since emplace may have kept another
    // mob under the same id.
    if (it != mobsById_.end() && it->second == object) mobsById_.erase(it);
  }
  return OM_ERR_NONE;
}

// --- properties by number ------------------------------------------------------------

omfErr_t OmfWriteFile::WriteString(uint32_t object, omfProperty_t property, const std::string& value) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  uint32_t p = Prop(property);
  // A property number that Prop cannot map gives 0, reported as not implemented.
  if (!p) return OM_ERR_NOT_IMPLEMENTED;
  PutString(object, p, "omfi:String", value);
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::WriteInteger(uint32_t object, omfProperty_t property, int64_t value, int size) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  uint32_t p = Prop(property);
  if (!p) return OM_ERR_NOT_IMPLEMENTED;
  // A property written before keeps its type when the width agrees.
  uint32_t type = 0;
  // For example, rewriting a 2-byte omfi:UInt16 with size 2 keeps the UInt16 type, so ReadInteger
  // still reads it unsigned. A different width replaces both type and value.
  auto old = bento_.Value(object, p, &type);
  if (old && old->size() == size_t(size)) {
    bento_.SetValue(object, p, type, size == 2 ? O16(uint32_t(value)) : O32(uint32_t(value)));
    return OM_ERR_NONE;
  }
  // Any size other than 2 is written as a 4-byte integer.
  const char* t = size == 2 ? (is2x() ? "omfi:Int16" : "omfi:Short") : (is2x() ? "omfi:Int32" : "omfi:Long");
  PutInt(object, p, t, value, size);
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::WriteLength(uint32_t object, omfProperty_t property, int64_t value) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  if (value < 0) return OM_ERR_BAD_VALUE;
  if (omfErr_t s = CheckLength(value)) return s;
  uint32_t p = Prop(property);
  if (!p) return OM_ERR_NOT_IMPLEMENTED;
  PutLengthValue(object, p, value, false);
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::ReadInteger(uint32_t object, omfProperty_t property, int64_t* value) {
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  uint32_t p = Prop(property);
  uint32_t type = 0;
  // A property number that Prop cannot map reads as absent.
  auto v = p ? bento_.Value(object, p, &type) : std::nullopt;
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  size_t n = v->size();
  if (n != 1 && n != 2 && n != 4 && n != 8) return OM_ERR_BAD_VALUE;
  uint64_t u = DecodeO(*v);
  const std::string& tn = bento_.NameOf(type);
  bool isUnsigned = tn == "omfi:UInt32" || tn == "omfi:UInt16" || tn == "omfi:Length32" ||
                    tn == "omfi:Boolean" || tn == "omfi:UInt8";
  // Signed types are sign-extended from their width. A 2-byte 0xFFFE reads as -2 as omfi:Short,
  // but as 65534 as omfi:UInt16.
  if (!isUnsigned && n < 8 && (u >> (8 * n - 1)) & 1) u |= ~uint64_t{0} << (8 * n);  // sign
  *value = static_cast<int64_t>(u);
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::ReadUID(uint32_t object, omfProperty_t property, omfUID_t* value) {
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  uint32_t p = Prop(property);
  auto v = p ? bento_.Value(object, p) : std::nullopt;
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  // A UID is 12 bytes: prefix, major and minor, 4 bytes each.
  if (v->size() != 12) return OM_ERR_BAD_VALUE;
  value->prefix = static_cast<int32_t>(DecodeO(v->substr(0, 4)));
  value->major = static_cast<uint32_t>(DecodeO(v->substr(4, 4)));
  value->minor = static_cast<uint32_t>(DecodeO(v->substr(8, 4)));
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::ReadObjRef(uint32_t object, omfProperty_t property, uint32_t* value) {
  if (!bento_.HasObject(object)) return OM_ERR_BAD_OBJECT;
  uint32_t p = Prop(property);
  auto v = p ? bento_.Value(object, p) : std::nullopt;
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  // Both 4- and 8-byte values are accepted, and the reference is taken from the first 4 bytes, as
  // with sequence entries.
  if (v->size() != 4 && v->size() != 8) return OM_ERR_BAD_TYPE;
  *value = DecodeC32(v->data());
  return OM_ERR_NONE;
}

}  // namespace tovak::omf
