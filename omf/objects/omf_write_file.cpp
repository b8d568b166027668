// File, header, definitions and property encoding of the writing side.
#include "omf/objects/bento_status_map.h"
#include "omf/objects/omf_write_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "omf/objects/omf_object_file.h"
#include "omf/objects/omf_property_table.h"
#include "omf/objects/omf_write_status.h"

namespace tovak::omf {
namespace {

// The data kinds every 2.x file defines, in the toolkit's order.
const char* const kDataKinds[] = {
    "omfi:data:NoDatakind", "omfi:data:Char",      "omfi:data:UInt8",
    "omfi:data:UInt16",     "omfi:data:UInt32",    "omfi:data:Int8",
    "omfi:data:Int16",      "omfi:data:Int32",     "omfi:data:Rational",
    "omfi:data:Boolean",    "omfi:data:String",    "omfi:data:ColorSpace",
    "omfi:data:Color",      "omfi:data:Distance",  "omfi:data:Point",
    "omfi:data:DirectionCode", "omfi:data:Polynomial", "omfi:data:Matte",
    "omfi:data:Picture",    "omfi:data:Sound",     "omfi:data:PictureWithMatte",
    "omfi:data:StereoSound", "omfi:data:Timecode", "omfi:data:Edgecode",
};

// The 1.x class dictionary: the classes newer than OMF 1.0, each with its
// parent, in the order the toolkit writes them. Readers of 1.x files learn
// the media classes' ancestry from it.
struct ClassEntry {
  const char* tag;
  const char* parent;  // null for a class without one
};
const ClassEntry kNewer1xClasses[] = {
    {"MDAT", nullptr}, {"RGBA", "DIDD"}, {"IDAT", "MDAT"}, {"CDCI", "DIDD"}, {"IDNT", nullptr},
    {"DIDD", "MDFL"},  {"JPED", "CDCI"}, {"JPEG", "IDAT"}, {"MDFL", nullptr},
};

// The toolkit version the identification names: the release whose files
// the 1.x and 2.x shapes written here follow.
const uint16_t kToolkitVersion[5] = {2, 0, 0, 1, 0};
// What the toolkit writes for a product that names no platform.
const char kUnspecifiedPlatform[] = "Unspecified";

uint32_t NowSeconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

OmfWriteFile::OmfWriteFile() = default;
OmfWriteFile::~OmfWriteFile() {
  if (open_) Discard();
}

// --- encoding ------------------------------------------------------------------

std::string OmfWriteFile::C32(uint32_t v) const {
  char b[4];
  if (bento_.bigEndian()) {
    b[0] = char(v >> 24), b[1] = char(v >> 16), b[2] = char(v >> 8), b[3] = char(v);
  } else {
    b[0] = char(v), b[1] = char(v >> 8), b[2] = char(v >> 16), b[3] = char(v >> 24);
  }
  return std::string(b, 4);
}

// OMF values follow the file's OMF byte order, which a 1.x file keeps apart
// from its always little-endian container.
std::string OmfWriteFile::O32(uint32_t v) const {
  char b[4];
  if (omfBigEndian_) {
    b[0] = char(v >> 24), b[1] = char(v >> 16), b[2] = char(v >> 8), b[3] = char(v);
  } else {
    b[0] = char(v), b[1] = char(v >> 8), b[2] = char(v >> 16), b[3] = char(v >> 24);
  }
  return std::string(b, 4);
}

std::string OmfWriteFile::O16(uint32_t v) const {
  char b[2];
  if (omfBigEndian_) {
    b[0] = char(v >> 8), b[1] = char(v);
  } else {
    b[0] = char(v), b[1] = char(v >> 8);
  }
  return std::string(b, 2);
}

std::string OmfWriteFile::O64(uint64_t v) const {
  uint32_t hi = uint32_t(v >> 32), lo = uint32_t(v);
  return omfBigEndian_ ? O32(hi) + O32(lo) : O32(lo) + O32(hi);
}

uint64_t OmfWriteFile::DecodeO(std::string_view b) const {
  uint64_t v = 0;
  size_t n = std::min<size_t>(b.size(), 8);
  for (size_t i = 0; i < n; ++i) {
    size_t at = omfBigEndian_ ? i : n - 1 - i;
    v = (v << 8) | uint8_t(b[at]);
  }
  return v;
}

uint32_t OmfWriteFile::DecodeC32(const char* p) const {
  const auto* b = reinterpret_cast<const uint8_t*>(p);
  if (bento_.bigEndian())
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
}

uint32_t OmfWriteFile::Prop(omfProperty_t number) {
  // Every object sets several properties: the known numbers are looked up
  // by index, the name resolved once.
  const bool indexed = number >= 0 && number < kIndexedProperties;
  if (indexed && propIndex_[number] != kUnresolved) return propIndex_[number];
  if (!indexed)
    if (auto it = propIds_.find(number); it != propIds_.end()) return it->second;
  const PropertyNames* p = FindPropertyNames(number);
  const char* name = p ? (is2x() ? p->name2x : p->name1x) : nullptr;
  uint32_t id = name ? bento_.PropertyId(name) : 0;
  if (indexed)
    propIndex_[number] = id;
  else
    propIds_.emplace(number, id);
  return id;
}

uint32_t OmfWriteFile::PropNamed(const char* name) { return bento_.PropertyId(name); }

uint32_t OmfWriteFile::Type(const char* name) {
  // Type names are literals: every value asks again with the same address,
  // so a small table by address answers without hashing the name.
  TypeSlot& slot = typeIds_[(reinterpret_cast<uintptr_t>(name) >> 3) % typeIds_.size()];
  if (slot.name != name) slot = TypeSlot{name, bento_.TypeId(name)};
  return slot.id;
}

void OmfWriteFile::Put(uint32_t object, uint32_t property, const char* type, std::string bytes,
                       BentoRefs refs) {
  if (!property) return;
  bento_.SetValue(object, property, Type(type), bytes, refs);
}

void OmfWriteFile::PutInt(uint32_t object, uint32_t property, const char* type, int64_t value,
                          int size) {
  uint64_t v = static_cast<uint64_t>(value);
  std::string b = size == 1 ? std::string(1, char(v)) : size == 2 ? O16(uint32_t(v))
                  : size == 4 ? O32(uint32_t(v)) : O64(v);
  Put(object, property, type, std::move(b));
}

void OmfWriteFile::PutRational(uint32_t object, uint32_t property, const char* type,
                               omfRational_t r) {
  Put(object, property, type, O32(uint32_t(r.numerator)) + O32(uint32_t(r.denominator)));
}

void OmfWriteFile::PutUID(uint32_t object, uint32_t property, const omfUID_t& id) {
  Put(object, property, "omfi:UID", O32(uint32_t(id.prefix)) + O32(id.major) + O32(id.minor));
}

void OmfWriteFile::PutTimeStamp(uint32_t object, uint32_t property, uint32_t seconds) {
  Put(object, property, "omfi:TimeStamp", O32(seconds) + std::string(1, '\0'));
}

void OmfWriteFile::PutString(uint32_t object, uint32_t property, const char* type,
                             const std::string& s) {
  // Strings carry one terminating NUL, as the toolkit stores them.
  std::string b = s.substr(0, s.find('\0'));
  b.push_back('\0');
  Put(object, property, type, std::move(b));
}

void OmfWriteFile::PutRef(uint32_t object, uint32_t property, uint32_t target) {
  if (is2x())
    Put(object, property, "omfi:ObjRef", C32(target), BentoRefs::kSingle);
  else
    Put(object, property, "omfi:ObjRef", C32(target) + std::string(4, '\0'));
}

void OmfWriteFile::AppendRef(uint32_t object, uint32_t property, uint32_t target) {
  if (!property) return;
  const size_t entry = is2x() ? 4 : 8;
  std::span<char> v = bento_.GrowValue(object, property, entry);
  if (v.empty()) {
    PutRefArray(object, property, {target});
    return;
  }
  uint32_t count = static_cast<uint32_t>(DecodeO(std::string_view(v.data(), 2)));
  std::memcpy(v.data(), O16(count + 1).data(), 2);
  char* end = v.data() + v.size() - entry;
  std::memcpy(end, C32(target).data(), 4);
  if (entry == 8) std::memset(end + 4, 0, 4);
}

void OmfWriteFile::PutRefArray(uint32_t object, uint32_t property,
                               const std::vector<uint32_t>& targets) {
  std::string b = O16(static_cast<uint32_t>(targets.size()));
  for (uint32_t t : targets) {
    b += C32(t);
    if (!is2x()) b.append(4, '\0');
  }
  Put(object, property, "omfi:ObjRefArray", std::move(b), is2x() ? BentoRefs::kArray : BentoRefs::kNone);
}

void OmfWriteFile::PutMobIndex(uint32_t object, uint32_t property,
                               const std::vector<std::pair<omfUID_t, uint32_t>>& entries) {
  std::string b = O16(static_cast<uint32_t>(entries.size()));
  for (const auto& [id, target] : entries) {
    b += O32(uint32_t(id.prefix)) + O32(id.major) + O32(id.minor) + C32(target);
    b.append(4, '\0');
  }
  Put(object, property, "omfi:MobIndex", std::move(b));
}

// 2.x stores a length or position in 32 bits when it fits, else in 64; 1.x
// always in a 32-bit Long (callers check the range first).
void OmfWriteFile::PutLengthValue(uint32_t object, uint32_t property, int64_t value, bool position) {
  if (!is2x()) {
    PutInt(object, property, "omfi:Long", value, 4);
    return;
  }
  bool fits = position ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX;
  if (fits)
    PutInt(object, property, position ? "omfi:Position32" : "omfi:Length32", value, 4);
  else
    PutInt(object, property, position ? "omfi:Position64" : "omfi:Length64", value, 8);
}

omfErr_t OmfWriteFile::CheckLength(int64_t value) const {
  if (!is2x() && (value < INT32_MIN || value > INT32_MAX)) return OM_ERR_INT_OVERFLOW;
  return OM_ERR_NONE;
}

uint32_t OmfWriteFile::NewObject(const char* tag) {
  Start();
  uint32_t id = bento_.NewObject();
  Put(id, is2x() ? Prop(OMFI_OOBJ_ObjClass) : Prop(OMFI_ObjID),
      is2x() ? "omfi:ClassID" : "omfi:ObjectTag", std::string(tag, 4));
  if (classTags_.size() <= id - kBentoFirstUserId) classTags_.resize(id - kBentoFirstUserId + 1, 0);
  std::memcpy(&classTags_[id - kBentoFirstUserId], tag, 4);
  return id;
}

uint32_t OmfWriteFile::TagOf(uint32_t object) const {
  if (object == 1) return TagValue("HEAD");
  if (object < kBentoFirstUserId || object - kBentoFirstUserId >= classTags_.size()) return 0;
  return classTags_[object - kBentoFirstUserId];
}

std::string OmfWriteFile::ClassOf(uint32_t object) const {
  uint32_t tag = TagOf(object);
  return tag ? std::string(reinterpret_cast<const char*>(&tag), 4) : std::string();
}

// Tags are compared as numbers: several tests are made for every clip.
bool OmfWriteFile::IsA(uint32_t object, const char* tag) const {
  const uint32_t cls = TagOf(object);
  if (!cls) return false;
  const uint32_t t = TagValue(tag);
  auto is = [&](const char* c) { return cls == TagValue(c); };
  auto asked = [&](const char* c) { return t == TagValue(c); };
  if (cls == t) return true;
  // The few abstract classes the writing side tests for.
  if (asked("MOBJ")) return is("CMOB") || is("MMOB") || is("SMOB");
  if (asked("MDFL")) return is("WAVD") || is("AIFD") || is("SD2D");
  if (asked("MDAT")) return is("WAVE") || is("AIFC");
  if (asked("CPNT") || asked("SEGM"))
    return is("SEQU") || is("SCLP") || is("FILL") || is("TCCP") || is("EFFE") || (asked("CPNT") && is("TRAN"));
  return false;
}

// --- the file ---------------------------------------------------------------

omfErr_t OmfWriteFile::Create(const std::string& path, omfFileRev_t revision,
                              const WriteIdentification& id) {
  if (open_) return OM_ERR_WRONG_ORDER;
  if (revision != kOmfRev1x && revision != kOmfRev2x) return OM_ERR_BAD_REVISION;
  revision_ = revision;
  identification_ = id;
  created_ = NowSeconds();
  if (BentoStatus s = bento_.Create(path, is2x() ? BentoTocForm::kByteCoded : BentoTocForm::kFixedEntries,
                                 false))
    return OmfStatusOf(s);
  open_ = true;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::SetByteOrder(bool bigEndian) {
  if (!open_) return OM_ERR_NOT_WRITABLE;
  // Every stored number follows the order, so it is fixed before the first
  // object; the header is created then. A 1.0d4 container is little-endian
  // whatever the OMF order: toolkit-based readers refuse any other label.
  if (objectsCreated_) return OM_ERR_WRONG_ORDER;
  omfBigEndian_ = bigEndian;
  bento_.SetBigEndian(is2x() && bigEndian);
  return OM_ERR_NONE;
}

void OmfWriteFile::Start() {
  if (!objectsCreated_) CreateDefinitions();
}

void OmfWriteFile::CreateDefinitions() {
  objectsCreated_ = true;
  // The header's own properties first, in the toolkit's order.
  Put(1, is2x() ? Prop(OMFI_OOBJ_ObjClass) : Prop(OMFI_ObjID), is2x() ? "omfi:ClassID" : "omfi:ObjectTag",
      "HEAD");
  Put(1, Prop(OMFI_HEAD_Version), "omfi:VersionType", is2x() ? std::string("\x02\x00", 2)
                                                             : std::string("\x01\x00", 2));
  Put(1, Prop(OMFI_HEAD_ByteOrder), is2x() ? "omfi:Int16" : "omfi:Short", bigEndian() ? "MM" : "II");
  PutTimeStamp(1, Prop(OMFI_HEAD_LastModified), created_);
  if (!is2x()) Put(1, Prop(OMFI_HEAD_ToolkitVersion), "omfi:VersionType", std::string("\x01\x00", 2));

  uint32_t idnt = NewObject("IDNT");
  const WriteIdentification& i = identification_;
  PutString(idnt, Prop(OMFI_IDNT_CompanyName), "omfi:String", i.companyName);
  PutString(idnt, Prop(OMFI_IDNT_ProductName), "omfi:String", i.productName);
  Put(idnt, Prop(OMFI_IDNT_ProductVersion), "omfi:ProductVersion", O16(0) + O16(0) + O16(0) + O16(0) + O16(0));
  if (!i.productVersionString.empty())
    PutString(idnt, Prop(OMFI_IDNT_ProductVersionString), "omfi:String", i.productVersionString);
  PutInt(idnt, Prop(OMFI_IDNT_ProductID), is2x() ? "omfi:Int32" : "omfi:Long", i.productID, 4);
  PutTimeStamp(idnt, Prop(OMFI_IDNT_Date), created_);
  std::string toolkit;
  for (uint16_t part : kToolkitVersion) toolkit += O16(part);
  Put(idnt, Prop(OMFI_IDNT_ToolkitVersion), "omfi:ProductVersion", toolkit);
  Put(idnt, Prop(OMFI_IDNT_IDByteOrder), is2x() ? "omfi:Int16" : "omfi:Short", bigEndian() ? "MM" : "II");
  PutString(idnt, Prop(OMFI_IDNT_Platform), "omfi:String", i.hasPlatform ? i.platform : kUnspecifiedPlatform);
  identifications_.push_back(idnt);

  if (is2x()) {
    for (const char* name : kDataKinds) {
      uint32_t d = NewObject("DDEF");
      PutString(d, Prop(OMFI_DDEF_DataKindID), "omfi:UniqueName", name);
      dataKinds_.emplace(name, d);
      definitions_.push_back(d);
    }
  }
}

void OmfWriteFile::WriteHeaderLists() {
  if (is2x()) {
    PutRefArray(1, Prop(OMFI_HEAD_DefinitionObjects), definitions_);
    PutRefArray(1, Prop(OMFI_HEAD_IdentificationList), identifications_);
    PutRefArray(1, Prop(OMFI_HEAD_Mobs), mobs_);
    PutRefArray(1, Prop(OMFI_HEAD_PrimaryMobs), primaryMobs_);
    if (!mediaData_.empty()) PutRefArray(1, Prop(OMFI_HEAD_MediaData), mediaData_);
    return;
  }
  PutRefArray(1, Prop(OMFI_HEAD_IdentificationList), identifications_);
  auto index = [&](const std::vector<uint32_t>& objects, bool media) {
    std::vector<std::pair<omfUID_t, uint32_t>> entries;
    for (uint32_t o : objects) {
      omfUID_t id;
      if (media ? ReadUID(o, OMFI_WAVE_MobID, &id) && ReadUID(o, OMFI_AIFC_MobID, &id)
                : ReadUID(o, OMFI_MOBJ_MobID, &id))
        continue;
      entries.emplace_back(id, o);
    }
    return entries;
  };
  // The toolkit leaves out an index that would be empty.
  if (!compositionMobs_.empty()) PutMobIndex(1, Prop(OMFI_HEAD_CompositionMobs), index(compositionMobs_, false));
  std::vector<uint32_t> spine = mobs_;
  spine.insert(spine.end(), mediaData_.begin(), mediaData_.end());
  PutRefArray(1, Prop(OMFI_HEAD_ObjectSpine), spine);
  if (!sourceMobs_.empty()) PutMobIndex(1, Prop(OMFI_HEAD_SourceMobs), index(sourceMobs_, false));
  if (!mediaData_.empty()) PutMobIndex(1, Prop(OMFI_HEAD_MediaData), index(mediaData_, true));
  std::vector<uint32_t> dictionary;
  for (const ClassEntry& entry : kNewer1xClasses) {
    uint32_t c = NewObject("CLSD");
    Put(c, Prop(OMFI_CLSD_Class), "omfi:ObjectTag", std::string(entry.tag, 4));
    dictionary.push_back(c);
  }
  // Parents refer to entries of the same dictionary.
  for (size_t i = 0; i < dictionary.size(); ++i) {
    const char* parent = kNewer1xClasses[i].parent;
    if (!parent) continue;
    for (size_t j = 0; j < dictionary.size(); ++j)
      if (std::strncmp(kNewer1xClasses[j].tag, parent, 4) == 0)
        PutRef(dictionary[i], Prop(OMFI_CLSD_ParentClass), dictionary[j]);
  }
  PutRefArray(1, Prop(OMFI_HEAD_ClassDictionary), dictionary);
}

omfErr_t OmfWriteFile::Close() {
  if (!open_) return OM_ERR_NOT_WRITABLE;
  if (media_.active) {
    // Media left open is finished so that what was written is complete.
    if (omfErr_t s = EndAudioMedia()) {
      Discard();
      return s;
    }
  }
  Start();
  // 1.x dissolve stand-ins that no one deleted are not part of the file.
  for (uint32_t e : effects1x_) bento_.RemoveObject(e);
  effects1x_.clear();
  WriteGroupLengths();
  WriteSummaries();
  WriteHeaderLists();
  open_ = false;
  return OmfStatusOf(bento_.Close());
}

void OmfWriteFile::Discard() {
  open_ = false;
  media_ = MediaState();
  bento_.Discard();
}

}  // namespace tovak::omf
