#include "omf/toolkit/omf_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_toolkit.h"

namespace tovak {
namespace {

using omf::OmfObjectFile;

// Deeper component trees are cut off, and so is a tree of more nodes (a
// hostile file can share one object many times over).
constexpr int kMaxTreeDepth = 24;
constexpr int kMaxNodes = 200000;

const char* KindName(omfMobKind_t k) {
  switch (k) {
    case kOmfCompMob: return "composition mob";
    case kOmfMasterMob: return "master mob";
    case kOmfFileMob: return "file mob";
    case kOmfTapeMob: return "tape mob";
    case kOmfFilmMob: return "film mob";
    default: return "mob";
  }
}

std::string Rate(const omfRational_t& r) {
  return std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
}

std::string Uid(const omfUID_t& u) {
  return std::to_string(u.prefix) + "." + std::to_string(u.major) + "." + std::to_string(u.minor);
}

class Inspector {
 public:
  Inspector(omfHdl_t file, std::ostream& out) : file_(file), r_(file->reader.get()), out_(out) {}

  void Header() {
    const auto& label = r_->container().label();
    out_ << "File: " << file_->path << "\n";
    out_ << "Revision: " << (r_->is2x() ? "OMF 2.x" : "OMF 1.x") << " (code " << r_->revision() << ")\n";
    out_ << "Container: Bento " << (label.majorVersion == 1 ? "1.0d4" : "1.0d5")
         << (label.extended ? " (extended label)" : "") << ", "
         << (label.bigEndian ? "big-endian" : "little-endian") << "; OMF values "
         << (r_->omfBigEndian() ? "MM (big-endian)" : "II (little-endian)") << "\n";
    out_ << "Objects: " << r_->container().objectIds().size() << ", values " << r_->container().valueCount() << "\n";
    std::vector<uint32_t> idents;
    r_->ReadObjRefArray(1, OMFI_HEAD_IdentificationList, &idents);
    for (uint32_t i : idents) {
      std::string company, product, version, platform;
      r_->ReadString(i, OMFI_IDNT_CompanyName, &company);
      r_->ReadString(i, OMFI_IDNT_ProductName, &product);
      r_->ReadString(i, OMFI_IDNT_ProductVersionString, &version);
      r_->ReadString(i, OMFI_IDNT_Platform, &platform);
      out_ << "Identification: " << company << " / " << product << (version.empty() ? "" : " " + version)
           << (platform.empty() ? "" : " on " + platform) << "\n";
    }
  }

  void Mobs() {
    const auto& mobs = r_->Mobs();
    out_ << "Mobs: " << mobs.size() << "\n";
    for (uint32_t m : mobs) Mob(m);
  }

  void Warnings() {
    for (const std::string& w : r_->warnings()) out_ << "Warning: " << w << "\n";
  }

 private:
  void Indent(int depth) { out_ << std::string(static_cast<size_t>(depth) * 2, ' '); }

  void Mob(uint32_t m) {
    omfUID_t id;
    char name[256] = "";
    omfiMobGetInfo(file_, omfObject_t{m}, &id, sizeof name, name, nullptr, nullptr);
    out_ << "\n" << KindName(r_->MobKindOf(m)) << " \"" << name << "\" [" << r_->ClassOf(m) << " #" << m
         << "] MobID " << Uid(id) << "\n";
    uint32_t mdes = 0;
    if (r_->MediaDescriptor(m, &mdes) == OM_ERR_NONE) Descriptor(m, mdes, id);
    std::vector<uint32_t> tracks;
    r_->Tracks(m, &tracks);
    for (uint32_t t : tracks) {
      omf::TrackInfo info;
      if (r_->GetTrackInfo(m, t, &info) != OM_ERR_NONE) {
        out_ << "  track #" << t << ": unreadable\n";
        continue;
      }
      out_ << "  track " << info.trackID;
      if (!r_->is2x()) out_ << " (label " << info.label << ", kind " << info.trackKind << ")";
      if (!info.name.empty()) out_ << " \"" << info.name << "\"";
      out_ << " edit rate " << Rate(info.editRate) << " origin " << info.origin;
      if (info.physicalTrack) out_ << " physical track " << info.physicalTrack;
      out_ << "\n";
      if (info.segment) Component(info.segment, 2, 0, true);
    }
  }

  void Descriptor(uint32_t mob, uint32_t mdes, const omfUID_t& mobId) {
    out_ << "  descriptor [" << r_->ClassOf(mdes) << " #" << mdes << "]";
    omfRational_t rate;
    int64_t length = 0;
    bool isOmfi = false;
    if (r_->ReadRational(mdes, OMFI_MDFL_SampleRate, &rate) == OM_ERR_NONE) out_ << " sample rate " << Rate(rate);
    if (r_->ReadInteger(mdes, OMFI_MDFL_Length, &length) == OM_ERR_NONE) out_ << " length " << length;
    if (r_->ReadBoolean(mdes, OMFI_MDFL_IsOMFI, &isOmfi) == OM_ERR_NONE) out_ << " IsOMFI " << (isOmfi ? "true" : "false");
    std::vector<uint8_t> summary;
    if (r_->ReadBytes(mdes, r_->IsA(mdes, "AIFD") ? OMFI_AIFD_Summary : OMFI_WAVD_Summary, 4096, &summary) == OM_ERR_NONE)
      out_ << " summary " << summary.size() << " bytes";
    out_ << "\n";
    omfIterHdl_t it = nullptr;
    omfiIteratorAlloc(file_, &it);
    omfLocatorObj_t loc;
    while (omfmMobGetNextLocator(it, omfObject_t{mob}, &loc) == OM_ERR_NONE) {
      omfClassID_t type;
      char path[1024] = "";
      if (omfmLocatorGetInfo(file_, loc, type, sizeof path, path) == OM_ERR_NONE)
        out_ << "  locator " << std::string(type, 4) << " \"" << path << "\"\n";
    }
    omfiIteratorDispose(file_, it);
    if (r_->MobKindOf(mob) != kOmfFileMob) return;
    uint32_t data = r_->FindMediaData(mobId);
    if (!data) return;
    const omf::BentoValue* v = r_->MediaDataValue(data);
    out_ << "  embedded media [" << r_->ClassOf(data) << " #" << data << "]";
    if (!v) {
      out_ << " without audio data\n";
      return;
    }
    omf::EmbeddedAudioFormat f;
    std::string detail;
    out_ << " " << v->length << " bytes in " << v->segmentCount << " segment(s)";
    if (omf::ParseEmbeddedAudio(r_->container(), *v, &f, &detail) == OM_ERR_NONE)
      out_ << ": " << f.channels << " ch, " << f.bitsPerSample << " bit, " << f.sampleRate << " Hz, " << f.frames
           << " frames, samples at byte " << f.dataOffset << "\n";
    else
      out_ << ": " << detail << "\n";
  }

  void Component(uint32_t c, int depth, omfPosition_t offset, bool top) {
    Indent(depth);
    if (depth > kMaxTreeDepth || ++nodes_ > kMaxNodes ||
        std::find(path_.begin(), path_.end(), c) != path_.end()) {
      out_ << "... (#" << c << " not shown: loop, depth or size limit)\n";
      return;
    }
    path_.push_back(c);
    ComponentBody(c, depth, offset, top);
    path_.pop_back();
  }

  void ComponentBody(uint32_t c, int depth, omfPosition_t offset, bool top) {
    const std::string& cls = r_->ClassOf(c);
    int64_t length = 0;
    bool hasLength = r_->LengthOf(c, &length) == OM_ERR_NONE;
    uint32_t kind = 0;
    std::string kindName = r_->DataKindOf(c, &kind) == OM_ERR_NONE ? r_->DataKindName(kind) : "";
    out_ << (cls.empty() ? "????" : cls) << " #" << c;
    if (!top) out_ << " at " << offset;
    if (hasLength) out_ << " length " << length;
    if (!kindName.empty()) out_ << " " << kindName;
    if (r_->IsA(c, "SCLP")) {
      omfSourceRef_t ref;
      if (omfiSourceClipGetInfo(file_, omfObject_t{c}, nullptr, nullptr, &ref) == OM_ERR_NONE)
        out_ << " -> mob " << Uid(ref.sourceID) << " track " << ref.sourceTrackID << " start " << ref.startTime;
    } else if (r_->IsA(c, "TRAN")) {
      int64_t cut = 0;
      if (r_->ReadInteger(c, OMFI_TRAN_CutPoint, &cut) == OM_ERR_NONE) out_ << " cut point " << cut;
      uint32_t effect = 0;
      std::string id;
      if (r_->is2x() ? (r_->ReadObjRef(c, OMFI_TRAN_Effect, &effect) == OM_ERR_NONE && r_->EffectID(effect, &id) == OM_ERR_NONE)
                     : r_->ReadString(c, OMFI_CPNT_EffectID, &id) == OM_ERR_NONE)
        out_ << " " << id;
    } else if (r_->IsA(c, "TCCP")) {
      omfTimecode_t tc;
      if (omfiTimecodeGetInfo(file_, omfObject_t{c}, nullptr, nullptr, &tc) == OM_ERR_NONE)
        out_ << " start " << tc.startFrame << " fps " << tc.fps << (tc.drop ? " drop" : "");
    } else if (r_->IsA(c, "EFFE")) {
      std::string id;
      if (r_->EffectID(c, &id) == OM_ERR_NONE) out_ << " " << id;
    } else if (r_->IsA(c, "CVAL")) {
      const omf::BentoValue* v = r_->Find(c, OMFI_CVAL_Value);
      omfRational_t q;
      if (v && r_->DecodeRational(*v, &q) == OM_ERR_NONE) out_ << " value " << Rate(q);
    } else if (!r_->is2x() && r_->IsA(c, "TRKG")) {
      int64_t cut = 0;
      std::string id;
      if (r_->ReadString(c, OMFI_CPNT_EffectID, &id) == OM_ERR_NONE) out_ << " " << id;
      if (r_->ReadInteger(c, OMFI_TRAN_CutPoint, &cut) == OM_ERR_NONE) out_ << " cut point " << cut;
    }
    out_ << "\n";
    Children(c, depth);
  }

  void Children(uint32_t c, int depth) {
    std::vector<uint32_t> kids;
    if (r_->IsA(c, "SEQU")) {
      omfIterHdl_t it = nullptr;
      omfiIteratorAlloc(file_, &it);
      omfCpntObj_t k;
      omfPosition_t at = 0;
      while (omfiSequenceGetNextCpnt(it, omfObject_t{c}, nullptr, &at, &k) == OM_ERR_NONE)
        Component(k.id, depth + 1, at, false);
      omfiIteratorDispose(file_, it);
      return;
    }
    if (r_->IsA(c, "NEST")) r_->ReadObjRefArray(c, OMFI_NEST_Slots, &kids);
    if (r_->IsA(c, "VVAL")) r_->ReadObjRefArray(c, OMFI_VVAL_PointList, &kids);
    if (r_->IsA(c, "EFFE")) r_->ReadObjRefArray(c, OMFI_EFFE_EffectSlots, &kids);
    if (!r_->is2x() && r_->IsA(c, "TRKG")) r_->ReadObjRefArray(c, OMFI_TRKG_Tracks, &kids);
    for (uint32_t k : kids) {
      if (r_->IsA(k, "ESLT")) {
        int64_t arg = 0;
        uint32_t value = 0;
        r_->ReadInteger(k, OMFI_ESLT_ArgID, &arg);
        Indent(depth + 1);
        out_ << "slot " << arg << "\n";
        if (r_->ReadObjRef(k, OMFI_ESLT_ArgValue, &value) == OM_ERR_NONE && value != c) Component(value, depth + 2, 0, true);
      } else if (r_->IsA(k, "TRAK")) {
        int64_t label = 0;
        uint32_t value = 0;
        r_->ReadInteger(k, OMFI_TRAK_LabelNumber, &label);
        Indent(depth + 1);
        out_ << "track label " << label << "\n";
        if (r_->ReadObjRef(k, OMFI_TRAK_TrackComponent, &value) == OM_ERR_NONE && value != c) Component(value, depth + 2, 0, true);
      } else if (r_->IsA(k, "CTLP")) {
        omfRational_t time, value;
        Indent(depth + 1);
        out_ << "point";
        if (r_->ReadRational(k, OMFI_CTLP_Time, &time) == OM_ERR_NONE) out_ << " time " << Rate(time);
        const omf::BentoValue* v = r_->Find(k, OMFI_CTLP_Value);
        if (v && r_->DecodeRational(*v, &value) == OM_ERR_NONE) out_ << " value " << Rate(value);
        else if (v) out_ << " value of " << v->length << " bytes";
        out_ << "\n";
      } else if (k != c) {
        Component(k, depth + 1, 0, true);
      }
    }
  }

  omfHdl_t file_;
  OmfObjectFile* r_;
  std::vector<uint32_t> path_;  // components being printed, outermost first
  int nodes_ = 0;
  std::ostream& out_;
};

}  // namespace

int InspectOmfFile(const std::string& path, std::ostream& out) {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
  omfErr_t s = omfsBeginSession(nullptr, &session);
  if (s == OM_ERR_NONE) s = omfsOpenFile(path.c_str(), session, &file);
  if (s != OM_ERR_NONE) {
    char text[1024];
    omfsGetExpandedErrorString(file, s, sizeof text, text);
    out << path << ": " << text << "\n";
    if (session) omfsEndSession(session);
    return s;
  }
  Inspector inspector(file, out);
  inspector.Header();
  inspector.Mobs();
  inspector.Warnings();
  omfsCloseFile(file);
  omfsEndSession(session);
  return 0;
}

}  // namespace tovak
