// Classes, mobs, tracks, components and media data of the object level.
#include <algorithm>
#include <unordered_set>

#include "omf/objects/omf_classes.h"
#include "omf/objects/omf_object_file.h"

namespace tovak::omf {
namespace {

// Returned by reference for objects without a class; being a namespace-level constant, the
// reference stays valid after the call returns.
const std::string kNoClass;
// Class chains and reference walks longer than this are loops or hostile.
constexpr int kMaxDepth = 64;

// Indexed by 1.x track kind number. DataKindName subtracts kTrackKindIdBase from a pseudo id to
// get the index, so pseudo id 0x102 maps to index 2, "omfi:data:Sound".
const char* const kTrackKindNames[] = {
    "omfi:data:NoDatakind", "omfi:data:Picture",    "omfi:data:Sound",
    "omfi:data:Timecode",   "omfi:data:Edgecode",   "omfi:data:Attribute",
    "omfi:data:EffectData", "omfi:data:MARKER",     "omfi:data:StereoSound",
};

}  // namespace

// --- classes -----------------------------------------------------------------

void OmfObjectFile::BuildClassDictionary() {
  // Links each dictionary entry's class tag to its parent's tag. An entry whose tag, parent
  // reference or parent tag cannot be read is skipped. For a repeated tag, emplace keeps the first
  // parent. Without a dictionary, ClassChain uses only standard and vendor parents.
  std::vector<uint32_t> entries;
  if (ReadObjRefArray(kBentoTocObject, OMFI_HEAD_ClassDictionary, &entries) != OM_ERR_NONE) return;
  for (uint32_t e : entries) {
    char tag[4], parentTag[4];
    if (ReadClassID(e, OMFI_CLSD_Class, tag) != OM_ERR_NONE) continue;
    uint32_t parent = 0;
    if (ReadObjRef(e, OMFI_CLSD_ParentClass, &parent) != OM_ERR_NONE) continue;
    if (ReadClassID(parent, OMFI_CLSD_Class, parentTag) != OM_ERR_NONE) continue;
    dictionaryParents_.emplace(std::string(tag, 4), std::string(parentTag, 4));
  }
}

// The object's position comes from a binary search, so objectIds() must be sorted ascending. Ids
// the container does not hold get kNoClass.
const std::string& OmfObjectFile::ClassOf(uint32_t object) {
  const std::vector<uint32_t>& ids = bento_.objectIds();
  auto at = std::lower_bound(ids.begin(), ids.end(), object);
  if (at == ids.end() || *at != object) return kNoClass;
  const size_t position = static_cast<size_t>(at - ids.begin());
  // A change in the number of container ids makes the stored positions meaningless, so the whole
  // cache is reset to 0 (unread).
  if (objectClasses_.size() != ids.size()) objectClasses_.assign(ids.size(), 0);
  if (uint16_t known = objectClasses_[position]; known != 0) return classTags_[known - 1];
  char tag[4];
  // 2.x files store the class in ObjClass and 1.x files in ObjID.
  omfProperty_t p = is2x() ? OMFI_OOBJ_ObjClass : OMFI_ObjID;
  // A failed read is not cached, so the object is read again on the next call.
  if (ReadClassID(object, p, tag) != OM_ERR_NONE) return kNoClass;
  std::string text(tag, 4);
  auto found = classTagNumbers_.find(text);
  if (found == classTagNumbers_.end()) {
    // A file naming more classes than this is no OMF file; its objects
    // simply stay unclassified.
    if (classTags_.size() >= 0xFFFE) return kNoClass;
    classTags_.push_back(text);
    // The number is the deque's new size, which is the index plus one. The first tag gets 1 and
    // its text sits at classTags_[0].
    found = classTagNumbers_.emplace(text, static_cast<uint16_t>(classTags_.size())).first;
  }
  objectClasses_[position] = found->second;
  // A deque keeps its elements in place on push_back, so references returned earlier stay valid as
  // new tags are added.
  return classTags_[found->second - 1];
}

// Returns the tag followed by each ancestor and caches the result per tag. The walk stops at
// kMaxDepth, at a repeated tag, at an empty parent, or at a class with no known parent.
std::vector<std::string> OmfObjectFile::ClassChain(const std::string& tag) {
  auto it = classChains_.find(tag);
  if (it != classChains_.end()) return it->second;
  std::vector<std::string> chain;
  std::string cur = tag, parent;
  for (int depth = 0; depth < kMaxDepth && !cur.empty(); ++depth) {
    if (std::find(chain.begin(), chain.end(), cur) != chain.end()) break;  // a loop
    chain.push_back(cur);
    // Standard parents are checked before the dictionary, so a file's dictionary cannot re-parent
    // a standard class.
    if (StandardClassParent(cur, is2x(), &parent)) {
      cur = parent;
      continue;
    }
    // Private classes through the file's dictionary; vendor classes only
    // when the dictionary is silent about them.
    auto d = dictionaryParents_.find(cur);
    if (d != dictionaryParents_.end()) {
      cur = d->second;
    } else if (VendorClassParent(cur, is2x(), &parent)) {
      cur = parent;
    } else {
      break;
    }
  }
  classChains_.emplace(tag, chain);
  return chain;
}

// Compares only the first four characters, so tag must point to at least four. The direct
// comparison avoids building a chain for an exact match.
bool OmfObjectFile::ClassIsA(const std::string& cls, const char* tag) {
  if (cls.empty()) return false;
  if (cls.compare(0, 4, tag, 4) == 0) return true;
  for (const std::string& c : ClassChain(cls))
    if (c.compare(0, 4, tag, 4) == 0) return true;
  return false;
}

bool OmfObjectFile::IsA(uint32_t object, const char* tag) { return ClassIsA(ClassOf(object), tag); }

// --- mobs --------------------------------------------------------------------

void OmfObjectFile::BuildMobLists() {
  // The flag is set before any work, so the lists are built once per file even if reads fail;
  // nothing is retried.
  if (mobListsBuilt_) return;
  mobListsBuilt_ = true;
  std::vector<uint32_t> listed;
  if (is2x()) {
    // Read errors are ignored; an absent array leaves the list empty.
    ReadObjRefArray(kBentoTocObject, OMFI_HEAD_Mobs, &listed);
    ReadObjRefArray(kBentoTocObject, OMFI_HEAD_PrimaryMobs, &primaryMobs_);
  } else {
    ReadObjRefArray(kBentoTocObject, OMFI_HEAD_ObjectSpine, &listed);
    // Only when the 1.x spine is empty are the composition and source mob indexes merged, with
    // composition mobs first.
    if (listed.empty()) {
      std::vector<std::pair<omfUID_t, uint32_t>> index;
      ReadMobIndex(kBentoTocObject, OMFI_HEAD_CompositionMobs, &index);
      for (auto& e : index) listed.push_back(e.second);
      ReadMobIndex(kBentoTocObject, OMFI_HEAD_SourceMobs, &index);
      for (auto& e : index) listed.push_back(e.second);
    }
  }
  // Only entries that came from a header index produce "not a mob" warnings; a full scan meets
  // many non-mob objects.
  bool fromHeader = !listed.empty();
  if (!fromHeader) {
    // No index (a private registration file has none): every mob object.
    listed = bento_.objectIds();
    // The warning appears only when the header lacks the property. A present but empty list leads
    // to a scan without a warning.
    if (!Find(kBentoTocObject, is2x() ? OMFI_HEAD_Mobs : OMFI_HEAD_ObjectSpine))
      warnings_.push_back("the header lists no mobs; mobs were found by scanning all objects");
  }
  std::unordered_set<uint32_t> seen;
  for (uint32_t id : listed) {
    if (!IsA(id, "MOBJ")) {
      // 1.x spines also list media data; other entries are faults.
      if (fromHeader && !IsA(id, "MDAT"))
        warnings_.push_back("the header lists object " + std::to_string(id) + ", which is not a mob");
      continue;
    }
    // A mob listed twice keeps its first position only.
    if (!seen.insert(id).second) continue;
    mobs_.push_back(id);
  }
  // Primary mobs that were not accepted as mobs are dropped, so PrimaryMobs() holds only entries
  // that are also in Mobs().
  std::erase_if(primaryMobs_, [&](uint32_t id) { return !seen.count(id); });
  // Mobs whose MobID cannot be read are left out of mobsById_. The duplicate warning fires once
  // per MobID, when its second mob is added.
  for (uint32_t m : mobs_) {
    omfUID_t uid;
    if (MobID(m, &uid) != OM_ERR_NONE) continue;
    auto& v = mobsById_[uid];
    v.push_back(m);
    if (v.size() == 2)
      warnings_.push_back("more than one mob carries the MobID " + std::to_string(uid.prefix) + "." +
                          std::to_string(uid.major) + "." + std::to_string(uid.minor));
  }
}

const std::vector<uint32_t>& OmfObjectFile::Mobs() {
  BuildMobLists();
  return mobs_;
}

const std::vector<uint32_t>& OmfObjectFile::PrimaryMobs() {
  BuildMobLists();
  return primaryMobs_;
}

const std::vector<uint32_t>& OmfObjectFile::MobsWithID(const omfUID_t& id) {
  // A static empty vector lets an unknown id still return a reference.
  static const std::vector<uint32_t> kNone;
  BuildMobLists();
  auto it = mobsById_.find(id);
  return it == mobsById_.end() ? kNone : it->second;
}

omfErr_t OmfObjectFile::MediaDescriptor(uint32_t mob, uint32_t* descriptor) {
  // 2.x source mobs point to a MediaDescription; 1.x mobs point to PhysicalMedia.
  return ReadObjRef(mob, is2x() ? OMFI_SMOB_MediaDescription : OMFI_MOBJ_PhysicalMedia, descriptor);
}

// Cached per mob. In 2.x a mob is a source if its class is SMOB. In 1.x any MOBJ with a readable
// physical media reference is a source.
omfMobKind_t OmfObjectFile::MobKindOf(uint32_t mob) {
  auto it = mobKinds_.find(mob);
  if (it != mobKinds_.end()) return it->second;
  omfMobKind_t kind = kOmfAllMob;
  uint32_t mdes = 0;
  bool isSource = is2x() ? IsA(mob, "SMOB") : (IsA(mob, "MOBJ") && MediaDescriptor(mob, &mdes) == OM_ERR_NONE);
  // In 2.x a failed descriptor read leaves mdes at 0, so the checks below fall through to
  // kOmfAllMob.
  if (is2x() && isSource) MediaDescriptor(mob, &mdes);
  if (isSource) {
    if (mdes && IsA(mdes, "MDFL")) {
      kind = kOmfFileMob;
    } else if (mdes && IsA(mdes, "MDFM")) {
      kind = kOmfFilmMob;
    } else if (is2x()) {
      // Some writers describe a tape by a generic film descriptor.
      kind = mdes && (IsA(mdes, "MDTP") || IsA(mdes, "GMFL")) ? kOmfTapeMob : kOmfAllMob;
    } else {
      // A MobKind of 1 gives a file mob and 3 gives a film mob. Any other value, including 0 left
      // by a failed read, gives a tape mob.
      int64_t mk = 0;
      ReadInteger(mdes, OMFI_MDES_MobKind, &mk);
      kind = mk == 1 ? kOmfFileMob : mk == 3 ? kOmfFilmMob : kOmfTapeMob;
    }
  } else if (is2x()) {
    // Other 2.x mobs are composition or master by class; the rest stay kOmfAllMob.
    if (IsA(mob, "CMOB")) kind = kOmfCompMob;
    else if (IsA(mob, "MMOB")) kind = kOmfMasterMob;
  } else if (IsA(mob, "MOBJ")) {
    // A UsageCode of 7 marks a master mob. Any other value, or an unreadable code left at 0, gives
    // a composition mob.
    int64_t usage = 0;
    ReadInteger(mob, OMFI_MOBJ_UsageCode, &usage);
    kind = usage == 7 ? kOmfMasterMob : kOmfCompMob;
  }
  mobKinds_.emplace(mob, kind);
  return kind;
}

bool OmfObjectFile::MatchesKind(uint32_t mob, omfMobKind_t kind) {
  switch (kind) {
    // kOmfAllMob matches every mob. Primary membership is a linear search of the primary list.
    case kOmfAllMob: return true;
    case kOmfPrimaryMob: {
      const auto& p = PrimaryMobs();
      return std::find(p.begin(), p.end(), mob) != p.end();
    }
    default: return MobKindOf(mob) == kind;
  }
}

// --- tracks ------------------------------------------------------------------

omfErr_t OmfObjectFile::Tracks(uint32_t mob, std::vector<uint32_t>* tracks) {
  // Both mobs and track groups own tracks, in either revision.
  if (!IsA(mob, "MOBJ") && !IsA(mob, "TRKG")) return OM_ERR_WRONG_CLASS;
  return ReadObjRefArray(mob, is2x() ? OMFI_MOBJ_Slots : OMFI_TRKG_Tracks, tracks);
}

omfErr_t OmfObjectFile::GetTrackInfo(uint32_t mob, uint32_t track, TrackInfo* info) {
  *info = TrackInfo();
  info->object = track;
  if (is2x()) {
    if (!IsA(track, "MSLT")) return OM_ERR_WRONG_CLASS;
    // In 2.x only the edit rate is required; the segment and the track description are optional.
    if (omfErr_t s = ReadRational(track, OMFI_MSLT_EditRate, &info->editRate)) return s;
    ReadObjRef(track, OMFI_MSLT_Segment, &info->segment);
    uint32_t desc = 0;
    if (ReadObjRef(track, OMFI_MSLT_TrackDesc, &desc) == OM_ERR_NONE) {
      int64_t v = 0;
      // Each description field is read separately, so one missing field does not hide the others.
      if (ReadInteger(desc, OMFI_TRKD_TrackID, &v) == OM_ERR_NONE) info->trackID = static_cast<omfTrackID_t>(v);
      if (ReadInteger(desc, OMFI_TRKD_Origin, &v) == OM_ERR_NONE) info->origin = v;
      if (ReadInteger(desc, OMFI_TRKD_PhysicalTrack, &v) == OM_ERR_NONE) info->physicalTrack = static_cast<uint32_t>(v);
      ReadString(desc, OMFI_TRKD_TrackName, &info->name);
    }
    return OM_ERR_NONE;
  }
  // 1.x tracks have no stored ID. The ID is the 1-based position in the owner's track list, so the
  // third track gets 3.
  if (!IsA(track, "TRAK")) return OM_ERR_WRONG_CLASS;
  std::vector<uint32_t> all;
  if (omfErr_t s = Tracks(mob, &all)) return s;
  auto pos = std::find(all.begin(), all.end(), track);
  if (pos == all.end()) return OM_ERR_TRACK_NOT_FOUND;
  info->trackID = static_cast<omfTrackID_t>(pos - all.begin() + 1);
  int64_t v = 0;
  if (ReadInteger(track, OMFI_TRAK_LabelNumber, &v) == OM_ERR_NONE) info->label = static_cast<int16_t>(v);
  ReadObjRef(track, OMFI_TRAK_TrackComponent, &info->segment);
  // The 1.x track kind is read from the track's component, not from the track itself.
  if (info->segment && ReadInteger(info->segment, OMFI_CPNT_TrackKind, &v) == OM_ERR_NONE)
    info->trackKind = static_cast<int16_t>(v);
  // The edit rate is on every 1.x component; the mob's own serves a track
  // without one.
  if ((!info->segment || ReadRational(info->segment, OMFI_CPNT_EditRate, &info->editRate)) &&
      ReadRational(mob, OMFI_CPNT_EditRate, &info->editRate))
    info->editRate = omfRational_t{};
  // The origin comes from the mob's StartPosition, so every 1.x track of a mob shares it.
  if (ReadInteger(mob, OMFI_MOBJ_StartPosition, &v) == OM_ERR_NONE) info->origin = v;
  return OM_ERR_NONE;
}

// Returns the first track whose ID matches. In 1.x each GetTrackInfo call rereads the track list.
// On failure, info holds whatever the last track read left in it.
omfErr_t OmfObjectFile::FindTrack(uint32_t mob, omfTrackID_t trackID, TrackInfo* info) {
  std::vector<uint32_t> all;
  if (omfErr_t s = Tracks(mob, &all)) return s;
  for (uint32_t t : all)
    if (GetTrackInfo(mob, t, info) == OM_ERR_NONE && info->trackID == trackID) return OM_ERR_NONE;
  return OM_ERR_TRACK_NOT_FOUND;
}

// Returns the first track matching both label and kind. Tracks without a readable label keep label
// 0, so label 0 also matches them.
omfErr_t OmfObjectFile::TrackIDForLabel(uint32_t mob, int16_t trackKind, int16_t label, omfTrackID_t* id) {
  std::vector<uint32_t> all;
  if (omfErr_t s = Tracks(mob, &all)) return s;
  TrackInfo info;
  for (uint32_t t : all) {
    if (GetTrackInfo(mob, t, &info) != OM_ERR_NONE) continue;
    if (info.label == label && info.trackKind == trackKind) {
      *id = info.trackID;
      return OM_ERR_NONE;
    }
  }
  return OM_ERR_TRACK_NOT_FOUND;
}

// --- components --------------------------------------------------------------

omfErr_t OmfObjectFile::DataKindOf(uint32_t component, uint32_t* dataKind) {
  // 2.x gives a reference to a data definition object. 1.x gives a pseudo id: kind 2 becomes
  // 0x102. The range check keeps such ids within 0x100–0x1FF.
  if (is2x()) return ReadObjRef(component, OMFI_CPNT_DataKind, dataKind);
  int64_t kind = 0;
  if (omfErr_t s = ReadInteger(component, OMFI_CPNT_TrackKind, &kind)) return s;
  if (kind < 0 || kind > 0xFF) return OM_ERR_BAD_VALUE;
  *dataKind = kTrackKindIdBase + static_cast<uint32_t>(kind);
  return OM_ERR_NONE;
}

std::string OmfObjectFile::DataKindName(uint32_t dataKind) {
  if (!is2x()) {
    // Unsigned subtraction wraps for ids below the base, which is why dataKind is also compared
    // directly.
    uint32_t k = dataKind - kTrackKindIdBase;
    if (dataKind < kTrackKindIdBase || k >= std::size(kTrackKindNames)) return "";
    return kTrackKindNames[k];
  }
  std::string name;
  // Read errors are ignored, and the string holds whatever the read left in it.
  ReadString(dataKind, OMFI_DDEF_DataKindID, &name);
  return name;
}

omfErr_t OmfObjectFile::SequenceComponents(uint32_t sequence, std::vector<uint32_t>* out) {
  if (!IsA(sequence, "SEQU")) return OM_ERR_WRONG_CLASS;
  return ReadObjRefArray(sequence, OMFI_SEQU_Components, out);
}

omfErr_t OmfObjectFile::LengthOf(uint32_t component, int64_t* length) {
  return LengthOfDepth(component, length, 0);
}

omfErr_t OmfObjectFile::LengthOfDepth(uint32_t component, int64_t* length, int depth) {
  // The depth limit bounds recursion through nested 1.x sequences.
  if (depth > kMaxDepth) return OM_ERR_REF_CYCLE;
  if (is2x()) return ReadInteger(component, OMFI_CPNT_Length, length);
  if (IsA(component, "TRKG")) return ReadInteger(component, OMFI_TRKG_GroupLength, length);
  if (!IsA(component, "SEQU")) return ReadInteger(component, OMFI_CPNT_Length, length);
  // A 1.x sequence stores no length: its segments less its transitions.
  std::vector<uint32_t> parts;
  if (omfErr_t s = SequenceComponents(component, &parts)) return s;
  int64_t total = 0;
  for (uint32_t c : parts) {
    // A sequence that lists itself is caught here; longer loops are caught by the depth limit.
    if (c == component) return OM_ERR_REF_CYCLE;
    int64_t l = 0;
    if (omfErr_t s = LengthOfDepth(c, &l, depth + 1)) return s;
    // Transitions overlap their neighbours, so their length is subtracted. Segments of 100 and 50
    // with a 10-long transition give 140.
    total += IsA(c, "TRAN") ? -l : l;
  }
  *length = total;
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::EffectID(uint32_t effect, std::string* id) {
  // In 1.x the ID is a string on the effect itself. In 2.x it is found through the EffectKind
  // definition object.
  if (!is2x()) return ReadString(effect, OMFI_CPNT_EffectID, id);
  uint32_t def = 0;
  if (omfErr_t s = ReadObjRef(effect, OMFI_EFFE_EffectKind, &def)) return s;
  return ReadString(def, OMFI_EDEF_EffectID, id);
}

// --- media data ----------------------------------------------------------------

void OmfObjectFile::BuildMediaIndex() {
  if (mediaIndexBuilt_) return;
  mediaIndexBuilt_ = true;
  // emplace never overwrites, so the first object added for a MobID wins. Header entries therefore
  // take precedence over the scan below.
  auto add = [&](const omfUID_t& id, uint32_t object) { mediaById_.emplace(id, object); };
  // The object's own MobID first; a 1.x index entry names objects without one.
  auto ownId = [&](uint32_t object, omfUID_t* id) {
    // The three MobID properties are tried in order, and the first readable one is used.
    return ReadUID(object, OMFI_MDAT_MobID, id) == OM_ERR_NONE ||
           ReadUID(object, OMFI_WAVE_MobID, id) == OM_ERR_NONE ||
           ReadUID(object, OMFI_AIFC_MobID, id) == OM_ERR_NONE;
  };
  if (is2x()) {
    std::vector<uint32_t> list;
    ReadObjRefArray(kBentoTocObject, OMFI_HEAD_MediaData, &list);
    for (uint32_t o : list) {
      omfUID_t id;
      // 2.x header entries that are not MDAT or that lack their own MobID are skipped.
      if (IsA(o, "MDAT") && ownId(o, &id)) add(id, o);
    }
  } else {
    std::vector<std::pair<omfUID_t, uint32_t>> index;
    ReadMobIndex(kBentoTocObject, OMFI_HEAD_MediaData, &index);
    for (auto& [indexId, o] : index) {
      omfUID_t id;
      // 1.x entries prefer the object's own MobID and fall back to the index's MobID.
      if (IsA(o, "MDAT")) add(ownId(o, &id) ? id : indexId, o);
    }
  }
  // Media data left out of the header's index.
  for (uint32_t o : bento_.objectIds()) {
    if (!IsA(o, "WAVE") && !IsA(o, "AIFC")) continue;
    omfUID_t id;
    if (ownId(o, &id)) add(id, o);
  }
}

uint32_t OmfObjectFile::FindMediaData(const omfUID_t& fileMobID) {
  BuildMediaIndex();
  auto it = mediaById_.find(fileMobID);
  // 0 signals that no media data was found for the MobID.
  return it == mediaById_.end() ? 0 : it->second;
}

const BentoValue* OmfObjectFile::MediaDataValue(uint32_t mediaData) {
  // Only WAVE and AIFC objects have an audio data property here. Other media data gives nullptr.
  if (IsA(mediaData, "WAVE")) return Find(mediaData, OMFI_WAVE_AudioData);
  if (IsA(mediaData, "AIFC")) return Find(mediaData, OMFI_AIFC_AudioData);
  return nullptr;
}

}  // namespace tovak::omf
