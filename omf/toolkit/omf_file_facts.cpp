/*
 * Gathers what the inspection shows of an OMF file into the plain records of omf_file_facts.h, and
 * formats a few texts the listings share. InspectOmf opens the file in a toolkit session and runs
 * one Gatherer over it. The Gatherer reads the file facts and identifications, then each mob with
 * its descriptor, locators and embedded media, then each track's segment tree, depth first. For
 * clips of composition and master mobs, it follows the source to a file mob, and from there to
 * embedded data or to an external file located through the finder; both lookups are cached. Text
 * read from the file passes through EscapeInvalidUtf8 before it is stored, apart from the raw
 * locator paths the finder needs.
 */
#include "omf/toolkit/omf_file_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "bytes/utf8_text.h"
#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_toolkit.h"
#include "time/frame_timecode.h"

namespace tovak {
namespace {

using omf::OmfObjectFile;

// Deeper component trees are cut off, and so are segments past a number
// for the whole file (a hostile file can share one object many times over);
// half a million covers compositions of hundreds of thousands of clips.
constexpr int kMaxTreeDepth = 24;
// nodes_ is never reset between mobs or tracks, so once the cap is reached, every later segment in
// the file is cut off.
constexpr int kMaxNodes = 500000;

// Unknown kinds get an empty name, which is what OmfInspectedMob.kind expects.
const char* KindName(omfMobKind_t kind) {
  switch (kind) {
    case kOmfCompMob: return "composition";
    case kOmfMasterMob: return "master";
    case kOmfFileMob: return "file";
    case kOmfTapeMob: return "tape";
    case kOmfFilmMob: return "film";
    default: return "";
  }
}

// One Gatherer serves one open file and one File call. Its caches and node count carry over from
// mob to mob, and mobKind_ holds the kind of the mob whose tracks are being walked.
class Gatherer {
 public:
  Gatherer(omfHdl_t file, const MediaFileFinder& finder) : file_(file), r_(file->reader.get()), finder_(finder) {}

  void File(OmfInspection& out) {
    const auto& label = r_->container().label();
    out.is2x = r_->is2x();
    out.revisionCode = r_->revision();
    // A label major version of 1 is shown as 1.0d4, and any other as 1.0d5.
    out.bentoVersion = label.majorVersion == 1 ? "1.0d4" : "1.0d5";
    out.extendedLabel = label.extended;
    out.containerBigEndian = label.bigEndian;
    out.omfBigEndian = r_->omfBigEndian();
    out.objects = r_->container().objectIds().size();
    out.values = r_->container().valueCount();
    std::vector<uint32_t> idents;
    // Object 1 is read as the file's header; a failed read leaves the list empty.
    r_->ReadObjRefArray(1, OMFI_HEAD_IdentificationList, &idents);
    for (uint32_t i : idents) {
      OmfIdentification id;
      r_->ReadString(i, OMFI_IDNT_CompanyName, &id.company);
      r_->ReadString(i, OMFI_IDNT_ProductName, &id.product);
      r_->ReadString(i, OMFI_IDNT_ProductVersionString, &id.version);
      r_->ReadString(i, OMFI_IDNT_Platform, &id.platform);
      for (std::string* text : {&id.company, &id.product, &id.version, &id.platform}) *text = EscapeInvalidUtf8(*text);
      out.identifications.push_back(std::move(id));
    }
    for (uint32_t m : r_->Mobs()) out.mobs.push_back(Mob(m));
    // Warnings are read last: gathering may have added some.
    for (const std::string& w : r_->warnings()) out.warnings.push_back(EscapeInvalidUtf8(w));
  }

 private:
  OmfInspectedMob Mob(uint32_t m) {
    OmfInspectedMob mob;
    mob.object = m;
    mob.cls = EscapeInvalidUtf8(r_->ClassOf(m));
    // Kept in mobKind_ because Clip, deep in the segment walk, uses it to decide whether to follow
    // media.
    mobKind_ = r_->MobKindOf(m);
    mob.kind = KindName(mobKind_);
    r_->ReadString(m, OMFI_MOBJ_Name, &mob.name);
    mob.name = EscapeInvalidUtf8(mob.name);
    r_->MobID(m, &mob.mobID);
    uint32_t mdes = 0;
    // Only a mob with a media descriptor gets descriptor, locator and media facts.
    if (r_->MediaDescriptor(m, &mdes) == OM_ERR_NONE) Descriptor(mob, mdes);
    std::vector<uint32_t> tracks;
    r_->Tracks(m, &tracks);
    for (uint32_t t : tracks) {
      OmfInspectedTrack track;
      track.object = t;
      omf::TrackInfo info;
      // An unreadable track is still listed, marked as such, so the track list matches the file.
      if (r_->GetTrackInfo(m, t, &info) != OM_ERR_NONE) {
        track.readable = false;
        mob.tracks.push_back(std::move(track));
        continue;
      }
      track.trackID = info.trackID;
      if (!r_->is2x()) {
        track.label = info.label;
        track.trackKind = info.trackKind;
      }
      track.name = EscapeInvalidUtf8(info.name);
      track.editRate = info.editRate;
      track.origin = info.origin;
      track.physicalTrack = info.physicalTrack;
      if (info.segment) {
        track.segment = std::make_unique<OmfInspectedSegment>();
        Segment(info.segment, 0, 0, *track.segment);
        // The first track holding a timecode at its start sets the mob's start; later tracks are
        // not checked once it is set.
        if (!mob.start) mob.start = FirstTimecode(*track.segment, info.editRate);
      }
      mob.tracks.push_back(std::move(track));
    }
    return mob;
  }

  // The first timecode clip at the top of a track (alone or in its sequence).
  std::optional<OmfStartTimecode> FirstTimecode(const OmfInspectedSegment& top, const omfRational_t& rate) {
    if (top.timecode) return OmfStartTimecode{*top.timecode, rate};
    // Among a sequence's children only one at position 0 counts, so a timecode clip later in the
    // track is not taken as the start.
    for (const OmfInspectedSegment& child : top.children)
      if (child.timecode && child.position == 0) return OmfStartTimecode{*child.timecode, rate};
    return std::nullopt;
  }

  void Descriptor(OmfInspectedMob& mob, uint32_t mdes) {
    OmfInspectedDescriptor d;
    d.object = mdes;
    d.cls = EscapeInvalidUtf8(r_->ClassOf(mdes));
    omfRational_t rate;
    int64_t length = 0;
    bool isOmfi = false;
    if (r_->ReadRational(mdes, OMFI_MDFL_SampleRate, &rate) == OM_ERR_NONE) d.sampleRate = rate;
    if (r_->ReadInteger(mdes, OMFI_MDFL_Length, &length) == OM_ERR_NONE) d.length = length;
    if (r_->ReadBoolean(mdes, OMFI_MDFL_IsOMFI, &isOmfi) == OM_ERR_NONE) d.isOmfi = isOmfi;
    std::vector<uint8_t> summary;
    // An AIFD descriptor's summary property is read, and any other class gets the WAVD one; only
    // the size of the result is kept.
    if (r_->ReadBytes(mdes, r_->IsA(mdes, "AIFD") ? OMFI_AIFD_Summary : OMFI_WAVD_Summary, 4096, &summary) ==
        OM_ERR_NONE)
      d.summaryBytes = static_cast<int64_t>(summary.size());
    mob.descriptor = d;
    mob.locators = Locators(mob.object);
    // Locators returns raw paths for the finder; here they are escaped for display.
    for (OmfInspectedLocator& locator : mob.locators) locator.path = EscapeInvalidUtf8(locator.path);
    // Only file mobs are matched to media data, and the match is by mob ID.
    if (mobKind_ != kOmfFileMob) return;
    uint32_t data = r_->FindMediaData(mob.mobID);
    if (!data) return;
    OmfInspectedMedia media;
    media.object = data;
    media.cls = EscapeInvalidUtf8(r_->ClassOf(data));
    if (const omf::BentoValue* v = r_->MediaDataValue(data)) {
      media.hasData = true;
      media.bytes = v->length;
      media.segments = v->segmentCount;
      omf::EmbeddedAudioFormat f;
      std::string detail;
      // A failed parse is kept as the problem text instead of dropping the media record.
      if (omf::ParseEmbeddedAudio(r_->container(), *v, &f, &detail) == OM_ERR_NONE) {
        media.parsed = true;
        media.channels = f.channels;
        media.bitsPerSample = f.bitsPerSample;
        media.sampleRate = f.sampleRate;
        media.frames = f.frames;
        media.dataOffset = f.dataOffset;
      } else {
        media.problem = EscapeInvalidUtf8(detail);
      }
    }
    mob.media = media;
  }

  // The paths as stored: the media search needs their bytes.
  std::vector<OmfInspectedLocator> Locators(uint32_t mob) {
    std::vector<OmfInspectedLocator> out;
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file_, &it);
    omfLocatorObj_t loc;
    // Any status other than OM_ERR_NONE ends the loop.
    while (omfmMobGetNextLocator(it, omfObject_t{mob}, &loc) == OM_ERR_NONE) {
      omfClassID_t type;
      char path[1024] = "";
      // A locator whose info cannot be read is left out, and its class ID is taken as exactly 4
      // bytes.
      if (omfmLocatorGetInfo(file_, loc, type, sizeof path, path) == OM_ERR_NONE)
        out.push_back({EscapeInvalidUtf8(std::string(type, 4)), path});
    }
    omfiIteratorDispose(file_, it);
    return out;
  }

  void Segment(uint32_t c, int depth, int64_t position, OmfInspectedSegment& s) {
    s.object = c;
    s.position = position;
    const std::string& cls = r_->ClassOf(c);
    s.cls = cls.empty() ? "????" : EscapeInvalidUtf8(cls);
    // path_ holds the segments open above this one, so a segment that contains itself is caught as
    // a loop. A segment reached along several branches is gathered each time, which is why nodes_
    // caps the total.
    if (depth > kMaxTreeDepth || ++nodes_ > kMaxNodes || std::find(path_.begin(), path_.end(), c) != path_.end()) {
      s.cutOff = "loop, depth or size limit";
      return;
    }
    path_.push_back(c);
    // Facts reads this segment's own properties; Children then recurses through Segment with depth
    // + 1, and the pop keeps path_ limited to the current chain.
    Facts(c, s);
    Children(c, depth, s);
    path_.pop_back();
  }

  void Facts(uint32_t c, OmfInspectedSegment& s) {
    int64_t length = 0;
    if (r_->LengthOf(c, &length) == OM_ERR_NONE) s.length = length;
    uint32_t kind = 0;
    if (r_->DataKindOf(c, &kind) == OM_ERR_NONE) s.dataKind = EscapeInvalidUtf8(r_->DataKindName(kind));
    if (r_->ReadString(c, OMFI_CPNT_Name, &s.name) == OM_ERR_NONE) s.name = EscapeInvalidUtf8(s.name);
    if (r_->IsA(c, "SCLP")) {
      Clip(c, s);
    } else if (r_->IsA(c, "TRAN")) {
      // A transition's whole length overlaps its neighbours, so its overlap is its length.
      s.overlap = s.length;
      int64_t cut = 0;
      if (r_->ReadInteger(c, OMFI_TRAN_CutPoint, &cut) == OM_ERR_NONE) s.cutPoint = cut;
      uint32_t effect = 0;
      std::string id;
      // 2.x files hold the effect as an object whose ID is looked up; other files store it as a
      // string on the component.
      if (r_->is2x() ? (r_->ReadObjRef(c, OMFI_TRAN_Effect, &effect) == OM_ERR_NONE &&
                        r_->EffectID(effect, &id) == OM_ERR_NONE)
                     : r_->ReadString(c, OMFI_CPNT_EffectID, &id) == OM_ERR_NONE)
        s.effect = EscapeInvalidUtf8(id);
    } else if (r_->IsA(c, "TCCP")) {
      omfTimecode_t tc;
      if (omfiTimecodeGetInfo(file_, omfObject_t{c}, nullptr, nullptr, &tc) == OM_ERR_NONE) s.timecode = tc;
    } else if (r_->IsA(c, "EFFE")) {
      std::string id;
      if (r_->EffectID(c, &id) == OM_ERR_NONE) s.effect = EscapeInvalidUtf8(id);
      omfSegObj_t multiplier;
      omfRational_t ratio;
      // A gain is recorded only for a mono gain effect whose multiplier is a constant value; a
      // varying multiplier leaves gain empty.
      if (id == "omfi:effect:MonoAudioGain" &&
          omfeMonoAudioGainGetInfo(file_, omfObject_t{c}, nullptr, nullptr, &multiplier) == OM_ERR_NONE &&
          r_->IsA(multiplier.id, "CVAL") && ConstRatio(multiplier.id, &ratio))
        s.gain = ratio;
    } else if (r_->IsA(c, "CVAL")) {
      omfRational_t q;
      if (ConstRatio(c, &q)) s.value = q;
    } else if (!r_->is2x() && r_->IsA(c, "TRKG")) {
      std::string id;
      int64_t cut = 0;
      if (r_->ReadString(c, OMFI_CPNT_EffectID, &id) == OM_ERR_NONE) s.effect = EscapeInvalidUtf8(id);
      if (r_->ReadInteger(c, OMFI_TRAN_CutPoint, &cut) == OM_ERR_NONE) s.cutPoint = cut;
      if (r_->IsA(c, "PVOL")) Pvol(c, s);
    }
  }

  bool ConstRatio(uint32_t value, omfRational_t* ratio) {
    // Returns false when the property is missing or does not decode as a ratio.
    const omf::BentoValue* v = r_->Find(value, OMFI_CVAL_Value);
    return v && r_->DecodeRational(*v, ratio) == OM_ERR_NONE;
  }

  // The older volume group: its level is a private property, 2^29 unity.
  void Pvol(uint32_t c, OmfInspectedSegment& s) {
    bool levelSet = false;
    std::optional<int64_t> level;
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file_, &it);
    omfProperty_t property;
    // Every property of the object is walked and matched by its name.
    while (omfiGetNextProperty(it, omfObject_t{c}, &property, nullptr) == OM_ERR_NONE) {
      const std::string name = r_->PropertyName(property);
      if (name == "OMFI:PVOL:MC:LevelSet") {
        bool set = false;
        if (r_->ReadBoolean(c, property, &set) == OM_ERR_NONE) levelSet = set;
      } else if (name == "OMFI:PVOL:MC:Level") {
        int64_t value = 0;
        if (r_->ReadInteger(c, property, &value) == OM_ERR_NONE) level = value;
      }
    }
    omfiIteratorDispose(file_, it);
    // The level counts only when LevelSet is true and the level fits 32 bits. Example: a level of
    // 2^28 over 2^29 is 1/2, which GainText shows as -6.02 dB.
    if (levelSet && level && *level >= INT32_MIN && *level <= INT32_MAX)
      s.gain = omfRational_t{static_cast<int32_t>(*level), 1 << 29};
  }

  void Clip(uint32_t c, OmfInspectedSegment& s) {
    s.isClip = true;
    omfSourceRef_t ref;
    if (omfiSourceClipGetInfo(file_, omfObject_t{c}, nullptr, nullptr, &ref) == OM_ERR_NONE) {
      s.sourceID = ref.sourceID;
      s.sourceTrack = ref.sourceTrackID;
      s.sourceStart = ref.startTime;
    }
    int64_t value = 0;
    // value is shared by both reads. A fade is reported only when its length can be read, and its
    // type only when that can be read too.
    const auto fade = [&](omfProperty_t lengthProperty, omfProperty_t typeProperty) -> std::optional<OmfInspectedFade> {
      if (r_->ReadInteger(c, lengthProperty, &value) != OM_ERR_NONE) return std::nullopt;
      OmfInspectedFade f;
      f.length = value;
      if (r_->ReadInteger(c, typeProperty, &value) == OM_ERR_NONE) f.type = value;
      return f;
    };
    s.fadeIn = fade(OMFI_SCLP_FadeInLength, OMFI_SCLP_FadeInType);
    s.fadeOut = fade(OMFI_SCLP_FadeOutLength, OMFI_SCLP_FadeOutType);
    // Only the clips of compositions and master mobs play media; those of
    // source mobs describe where it came from.
    if (mobKind_ == kOmfCompMob || mobKind_ == kOmfMasterMob) Media(c, s);
  }

  void Media(uint32_t c, OmfInspectedSegment& s) {
    if (s.sourceID == omfUID_t{}) return;  // the original source: nothing further
    const std::vector<uint32_t>& targets = r_->MobsWithID(s.sourceID);
    if (targets.empty()) {
      s.missing = "mob " + MobIdText(s.sourceID) + " is not in this file";
      return;
    }
    // When several mobs share the ID, only the first one is followed.
    const uint32_t target = targets.front();
    const omfMobKind_t kind = r_->MobKindOf(target);
    // A clip of a nested composition is marked as such and not followed further.
    if (kind == kOmfCompMob) {
      s.media = "composition";
      return;
    }
    int64_t trackKind = 0;
    // In files that are not 2.x, the clip's track kind joins both the key and the search; 2.x
    // files search with kind 0.
    if (!r_->is2x()) r_->ReadInteger(c, OMFI_CPNT_TrackKind, &trackKind);
    uint32_t fileMob = 0;
    if (kind == kOmfFileMob) {
      fileMob = target;
    } else {
      // The file mob reached through a master or other source mob is cached by mob, track and
      // kind, so clips of one source search only once. A failed search is cached too, as 0.
      const auto key = std::make_tuple(target, s.sourceTrack, trackKind);
      auto known = fileMobs_.find(key);
      if (known == fileMobs_.end()) {
        omfFindSourceInfo_t found;
        uint32_t mob = 0;
        // The search starts at the clip's source start, on its source track, and asks for a file
        // mob.
        if (omfiMobFindSource(file_, omfObject_t{target}, s.sourceTrack, s.sourceStart, kOmfFileMob, &found,
                              static_cast<omfTrackType_t>(trackKind)) == OM_ERR_NONE)
          mob = found.mob.id;
        known = fileMobs_.emplace(key, mob).first;
      }
      fileMob = known->second;
    }
    if (!fileMob) {
      s.missing = "mob " + MobIdText(s.sourceID) + " track " + std::to_string(s.sourceTrack) + " leads to no file mob";
      return;
    }
    auto known = fileMedia_.find(fileMob);
    // Each file mob's media, finder call included, is resolved once and shared by every clip that
    // leads to it.
    if (known == fileMedia_.end()) known = fileMedia_.emplace(fileMob, FileMobMedia(fileMob)).first;
    s.media = known->second.first;
    s.missing = known->second.second;
  }

  // What plays a file mob's media, and why it cannot be found (empty when it can).
  std::pair<std::string, std::string> FileMobMedia(uint32_t fileMob) {
    omfUID_t id;
    r_->MobID(fileMob, &id);
    // Embedded data takes precedence over any locator.
    if (r_->FindMediaData(id)) return {"embedded", ""};
    const std::vector<OmfInspectedLocator> locators = Locators(fileMob);
    if (locators.empty()) return {"", "file mob " + MobIdText(id) + " has no media in this file and no locator"};
    const OmfInspectedLocator& first = locators.front();
    // Without a finder, the first locator's path is shown as the media and nothing is marked
    // missing.
    if (!finder_) return {EscapeInvalidUtf8(first.path), ""};
    // Only the first locator is tried, and the finder gets its raw path bytes.
    std::string found = finder_(first.type, first.path);
    if (found.empty()) return {"", "media file \"" + EscapeInvalidUtf8(first.path) + "\" not found"};
    return {EscapeInvalidUtf8(found), ""};
  }

  void Children(uint32_t c, int depth, OmfInspectedSegment& s) {
    if (r_->IsA(c, "SEQU")) {
      std::vector<uint32_t> parts;
      r_->SequenceComponents(c, &parts);
      // A transition starts its length before the end of the segment it
      // follows; the segment after it starts where the transition starts.
      int64_t at = s.position;
      // Example: a clip of 100, a transition of 20 and a clip of 50, starting at 0. The first clip
      // sits at 0, the transition at 80, the second clip at 80, and the next part at 130.
      for (uint32_t k : parts) {
        int64_t length = 0;
        // A length that cannot be read stays 0 and moves nothing.
        r_->LengthOf(k, &length);
        if (r_->IsA(k, "TRAN")) at -= length;
        OmfInspectedSegment& child = s.children.emplace_back();
        Segment(k, depth + 1, at, child);
        if (!r_->IsA(k, "TRAN")) at += length;
      }
      return;
    }
    // A 2.x selector names its pick and alternates by reference; the other selector form is a
    // track group and is handled below.
    if (r_->is2x() && r_->IsA(c, "SLCT")) {
      uint32_t selected = 0;
      if (r_->ReadObjRef(c, OMFI_SLCT_Selected, &selected) == OM_ERR_NONE) Child(selected, "selected", depth, s);
      std::vector<uint32_t> alternates;
      r_->ReadObjRefArray(c, OMFI_SLCT_Alternates, &alternates);
      for (uint32_t a : alternates) Child(a, "alternate", depth, s);
      return;
    }
    std::vector<uint32_t> kids;
    if (r_->IsA(c, "NEST")) r_->ReadObjRefArray(c, OMFI_NEST_Slots, &kids);
    if (r_->IsA(c, "VVAL")) r_->ReadObjRefArray(c, OMFI_VVAL_PointList, &kids);
    if (r_->IsA(c, "EFFE")) r_->ReadObjRefArray(c, OMFI_EFFE_EffectSlots, &kids);
    const bool trackGroup = !r_->is2x() && r_->IsA(c, "TRKG");
    if (trackGroup) r_->ReadObjRefArray(c, OMFI_TRKG_Tracks, &kids);
    int64_t selectedTrack = -1;
    // Compared with each track's label number below to mark the selected track.
    if (trackGroup && r_->IsA(c, "SLCT")) r_->ReadInteger(c, OMFI_SLCT_SelectedTrack, &selectedTrack);
    int nestSlot = 0;
    for (uint32_t k : kids) {
      // Effect slots and tracks are wrappers: the segment each one holds is gathered, named by its
      // argument ID or label. Control points are not segments; their time and value are kept on
      // this segment.
      if (r_->IsA(k, "ESLT")) {
        int64_t arg = 0;
        uint32_t value = 0;
        r_->ReadInteger(k, OMFI_ESLT_ArgID, &arg);
        if (r_->ReadObjRef(k, OMFI_ESLT_ArgValue, &value) == OM_ERR_NONE)
          Child(value, "slot " + std::to_string(arg), depth, s);
      } else if (r_->IsA(k, "TRAK")) {
        int64_t label = 0;
        uint32_t value = 0;
        r_->ReadInteger(k, OMFI_TRAK_LabelNumber, &label);
        if (r_->ReadObjRef(k, OMFI_TRAK_TrackComponent, &value) == OM_ERR_NONE)
          Child(value, (label == selectedTrack ? "selected track " : "track ") + std::to_string(label), depth, s);
      } else if (r_->IsA(k, "CTLP")) {
        OmfInspectedPoint point;
        omfRational_t time, value;
        if (r_->ReadRational(k, OMFI_CTLP_Time, &time) == OM_ERR_NONE) point.time = time;
        const omf::BentoValue* v = r_->Find(k, OMFI_CTLP_Value);
        if (v && r_->DecodeRational(*v, &value) == OM_ERR_NONE) point.value = value;
        else if (v) point.valueBytes = static_cast<int64_t>(v->length);
        s.points.push_back(point);
      } else {
        // Numbered from 1, counting only kids that are none of the wrapper or point classes.
        Child(k, "slot " + std::to_string(++nestSlot), depth, s);
      }
    }
  }

  void Child(uint32_t k, std::string role, int depth, OmfInspectedSegment& s) {
    OmfInspectedSegment& child = s.children.emplace_back();
    child.role = std::move(role);
    // Children outside sequences start where their parent starts.
    Segment(k, depth + 1, s.position, child);
  }

  omfHdl_t file_;
  OmfObjectFile* r_;
  const MediaFileFinder& finder_;
  omfMobKind_t mobKind_ = kOmfAllMob;    // of the mob being gathered
  std::vector<uint32_t> path_;           // segments being gathered, outermost first
  // Segments gathered so far in the whole file, checked against kMaxNodes.
  int nodes_ = 0;
  std::map<std::tuple<uint32_t, uint32_t, int64_t>, uint32_t> fileMobs_;  // (mob, track, kind) -> file mob
  std::map<uint32_t, std::pair<std::string, std::string>> fileMedia_;    // file mob -> media, missing
};

}  // namespace

int InspectOmf(const std::string& path, const MediaFileFinder& finder, OmfInspection& inspection,
               std::string& error) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfErr_t s = omfsBeginSession(nullptr, &session);
  if (s == OM_ERR_NONE) s = omfsOpenFile(path.c_str(), session, &file);
  if (s != OM_ERR_NONE) {
    char text[1024];
    omfsGetExpandedErrorString(file, s, sizeof text, text);
    error = path + ": " + text;
    // The session is ended only if it began; no file is open here to close.
    if (session) omfsEndSession(session);
    return s;
  }
  inspection.path = path;
  // The Gatherer is a temporary, so its caches live no longer than this call.
  Gatherer(file, finder).File(inspection);
  omfsCloseFile(file);
  omfsEndSession(session);
  // Success is 0, while failures return the toolkit status.
  return 0;
}

std::string MobIdText(const omfUID_t& id) {
  return std::to_string(id.prefix) + "." + std::to_string(id.major) + "." + std::to_string(id.minor);
}

std::string RatioText(const omfRational_t& r) {
  return std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
}

std::string GainText(const omfRational_t& ratio) {
  if (ratio.denominator == 0) return {};
  const double value = static_cast<double>(ratio.numerator) / ratio.denominator;
  // Negative ratios end here too, along with zero.
  if (!(value > 0.0)) return "-inf dB";
  char text[32];
  // Example: 1/2 gives 20 × log10 0.5 = -6.02 dB, and 2/1 gives 6.02 dB.
  std::snprintf(text, sizeof text, "%.2f dB", 20.0 * std::log10(value));
  return text;
}

std::string PositionTimecode(int64_t position, const omfRational_t& editRate,
                             const std::optional<OmfStartTimecode>& start) {
  // Needs a start timecode with a frame rate, and positive edit rates for both the track and the
  // timecode track.
  if (!start || start->timecode.fps == 0 || editRate.numerator <= 0 || editRate.denominator <= 0) return {};
  const omfRational_t& tcRate = start->editRate;
  if (tcRate.numerator <= 0 || tcRate.denominator <= 0) return {};
  // Frames of the timecode track: position x tcRate / editRate, exact, floored.
  omfPosition_t frames = 0;
  // Example: position 48000 at 48000/1 with a 25/1 timecode track gives 25 frames; a start frame
  // of 90000 then makes 90025.
  if (omfiConvertEditRate(editRate, position, tcRate, kOmfRoundFloor, &frames) != OM_ERR_NONE) return {};
  // An overflowing sum gives an empty text rather than a wrapped timecode.
  if (__builtin_add_overflow(frames, start->timecode.startFrame, &frames)) return {};
  return FramesToTimecode(frames, start->timecode.fps, start->timecode.drop == kOmfTcDrop);
}

std::optional<double> PositionSeconds(int64_t position, const omfRational_t& editRate) {
  if (editRate.numerator <= 0 || editRate.denominator <= 0) return std::nullopt;
  // Example: 96000 at 48000/1 gives 96000 × 1 / 48000 = 2.0 seconds.
  return static_cast<double>(position) * editRate.denominator / editRate.numerator;
}

}  // namespace tovak
