// Opening an OMF file, and reading properties by number.
#include "omf/objects/bento_status_map.h"
#include "omf/objects/omf_object_file.h"

#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"
#include "omf/objects/omf_property_table.h"

namespace tovak::omf {
namespace {

const std::string kEmpty;
// Strings and byte values larger than this are not metadata.
constexpr size_t kMaxStringLength = 64 * 1024;
// Arrays of references beyond this are refused.
constexpr size_t kMaxArrayBytes = 64u * 1024 * 1024;

// Maps a type name declared in the file to the decoding kind used for its values.
struct TypeKindName {
  const char* name;
  ValueKind kind;
};

// Several names share a kind: both edit-rate types are rationals, ObjectTag reads as a class id,
// and the compression arrays stay raw bytes.
const TypeKindName kTypeKinds[] = {
    {"omfi:Boolean", ValueKind::Boolean},
    {"omfi:Rational", ValueKind::Rational},
    {"omfi:ExactEditRate", ValueKind::Rational},
    {"omfi:ClassID", ValueKind::ClassID},
    {"omfi:ObjectTag", ValueKind::ClassID},
    {"omfi:UID", ValueKind::UID},
    {"omfi:TimeStamp", ValueKind::TimeStamp},
    {"omfi:VersionType", ValueKind::VersionType},
    {"omfi:ProductVersion", ValueKind::ProductVersion},
    {"omfi:String", ValueKind::String},
    {"omfi:UniqueName", ValueKind::String},
    {"omfi:VarLenBytes", ValueKind::Bytes},
    {"omfi:DataValue", ValueKind::Bytes},
    {"omfi:ObjRef", ValueKind::ObjRef},
    {"omfi:ObjRefArray", ValueKind::ObjRefArray},
    {"omfi:MobIndex", ValueKind::MobIndex},
    {"omfi:Int32Array", ValueKind::IntArray},
    {"omfi:Int64Array", ValueKind::IntArray},
    {"omfi:Position32Array", ValueKind::IntArray},
    {"omfi:Position64Array", ValueKind::IntArray},
    {"omfi:CompCodeArray", ValueKind::Bytes},
    {"omfi:CompSizeArray", ValueKind::Bytes},
};

// Integer types, and the enumerations stored as integers.
const char* const kIntegerTypes[] = {
    "omfi:Char", "omfi:Int8", "omfi:UInt8", "omfi:Uchar", "omfi:Short", "omfi:Int16",
    "omfi:Ushort", "omfi:UInt16", "omfi:Long", "omfi:Int32", "omfi:Ulong", "omfi:UInt32",
    "omfi:Int64", "omfi:UInt64", "omfi:Position32", "omfi:Position64", "omfi:Length32",
    "omfi:Length64", "omfi:UsageCodeType", "omfi:ArgIDType", "omfi:JPEGTableIDType",
    "omfi:TrackType", "omfi:AttrKind", "omfi:PhysicalMobType", "omfi:InterpKind",
    "omfi:EditHintType", "omfi:FadeType", "omfi:FilmType", "omfi:EdgeType", "omfi:CharSetType",
    "omfi:TapeCaseType", "omfi:TapeFormatType", "omfi:VideoSignalType", "omfi:LayoutType",
    "omfi:ColorSpace", "omfi:DirectionCode", "omfi:PulldownKindType", "omfi:PhaseFrameType",
    "omfi:PulldownDirectionType", "omfi:ColorSitingType",
};

// Only these names decode as unsigned; every other integer type, including the enumerations and
// Length64, is read as signed.
bool IsUnsignedType(const std::string& name) {
  return name == "omfi:UInt8" || name == "omfi:Uchar" || name == "omfi:Ushort" ||
         name == "omfi:UInt16" || name == "omfi:Ulong" || name == "omfi:UInt32" ||
         name == "omfi:Length32";
}

}  // namespace

// Order matters: type kinds must be known before values are decoded, and DetectRevision runs
// before BuildPropertyIds, whose choice of spellings depends on is2x(). A null detail is pointed
// at a local string so callees can always write to it.
omfErr_t OmfObjectFile::Open(const std::string& path, std::string* detail, uint64_t containerEnd) {
  std::string scratch;
  if (!detail) detail = &scratch;
  if (BentoStatus s = bento_.Open(path, detail, containerEnd)) return OmfStatusOf(s);
  // Container warnings are copied into warnings_, alongside the ones this layer adds later.
  for (const std::string& w : bento_.warnings()) warnings_.push_back(w);
  // Type kinds by the file's type ids.
  for (const TypeKindName& t : kTypeKinds)
    if (uint32_t id = bento_.TypeId(t.name)) typeKinds_[id] = t.kind;
  // A type name the file never declares gives id 0 and is skipped, so typeKinds_ holds only the
  // file's own types.
  for (const char* t : kIntegerTypes)
    if (uint32_t id = bento_.TypeId(t)) typeKinds_[id] = ValueKind::Integer;
  if (omfErr_t s = DetectRevision(detail)) return s;
  BuildPropertyIds();
  BuildClassDictionary();
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::DetectRevision(std::string* detail) {
  // A header property counts as present only when its name is declared and the table-of-contents
  // object holds a value for it.
  auto present = [&](const char* name) {
    uint32_t id = bento_.PropertyId(name);
    return id != 0 && bento_.FindValue(kBentoTocObject, id) != nullptr;
  };
  // 2.x prefixes the header properties with HEAD and 1.x does not; if both spellings are present,
  // 2.x wins.
  bool v2 = present("OMFI:HEAD:ByteOrder") || present("OMFI:HEAD:Version") ||
            present("OMFI:HEAD:Mobs") || present("OMFI:HEAD:LastModified");
  bool v1 = present("OMFI:ByteOrder") || present("OMFI:Version") ||
            present("OMFI:ObjectSpine") || present("OMFI:LastModified");
  if (!v2 && !v1) {
    *detail = "the container holds no OMF header";
    return OM_ERR_NOT_OMF;
  }
  // With only 1.x names, a container label of major version 2 marks the IMA revision; otherwise
  // the revision is 1.x.
  revision_ = v2 ? kOmfRev2x : (bento_.label().majorVersion == 2 ? kOmfRevIMA : kOmfRev1x);
  const BentoValue* order =
      bento_.FindValue(kBentoTocObject, bento_.PropertyId(v2 ? "OMFI:HEAD:ByteOrder" : "OMFI:ByteOrder"));
  uint8_t b[2] = {0, 0};
  // The byte order must be a readable 2-byte value; it decides how every later integer in the file
  // is decoded.
  if (!order || order->length != 2 || bento_.ReadValue(*order, 0, b, 2) != BentoStatus::kOk) {
    *detail = "the OMF header has no readable byte order";
    return OM_ERR_BAD_BYTE_ORDER;
  }
  // II means little-endian and MM means big-endian; any other pair is refused.
  if (b[0] == 'I' && b[1] == 'I') {
    omfBigEndian_ = false;
  } else if (b[0] == 'M' && b[1] == 'M') {
    omfBigEndian_ = true;
  } else {
    *detail = "the OMF header's byte order is neither II nor MM";
    return OM_ERR_BAD_BYTE_ORDER;
  }
  return OM_ERR_NONE;
}

void OmfObjectFile::BuildPropertyIds() {
  size_t count = 0;
  const PropertyNames* table = PropertyTable(&count);
  for (size_t i = 0; i < count; ++i) {
    const PropertyNames& p = table[i];
    // The revision's own spelling first, then the other revision's (files
    // converted by the toolkit mix them), then a variant spelling.
    const char* order[3] = {is2x() ? p.name2x : p.name1x, is2x() ? p.name1x : p.name2x, p.alternate};
    // operator[] creates an empty list for every table number, even ones the file never names.
    std::vector<uint32_t>& ids = propertyIds_[p.number];
    for (const char* name : order) {
      if (!name) continue;
      uint32_t id = bento_.PropertyId(name);
      // Id 0 means the file never declared the name; a name shared by two spellings is recorded
      // only once.
      if (id == 0 || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      ids.push_back(id);
      // emplace keeps the number that first claimed an id; the pass below then lowers it where
      // needed.
      propertyNumbers_.emplace(id, p.number);
    }
    // Case variants are tried only when no regular spelling matched. They are not added to
    // propertyNumbers_, so PropertyNumber returns their file id unchanged.
    if (p.number == OMFI_EDEF_IsTimeWarp && ids.empty()) {
      // Spelt with any letter case by some toolkit builds.
      for (uint32_t id : {bento_.PropertyId("OMFI:EDEF:istimewarp"), bento_.PropertyId("OMFI:EDEF:ISTIMEWARP")})
        if (id) ids.push_back(id);
    }
  }
  // Names shared by two numbers (OMFI:CPNT:Name is both the 1.x component
  // name and the mob name) map back to the lower, converter-facing number.
  for (size_t i = 0; i < count; ++i)
    for (uint32_t id : propertyIds_[table[i].number])
      if (table[i].number < propertyNumbers_[id]) propertyNumbers_[id] = table[i].number;
}

// which picks among a number's spellings in the order BuildPropertyIds found them; the result is 0
// when there are not that many spellings.
uint32_t OmfObjectFile::FilePropertyId(omfProperty_t property, int which) const {
  auto it = propertyIds_.find(property);
  if (it == propertyIds_.end() || which >= static_cast<int>(it->second.size())) return 0;
  return it->second[static_cast<size_t>(which)];
}

// Ids with no known number come back unchanged; Find and PropertyName treat such a value as a raw
// file id when it is at least kBentoFirstUserId.
omfProperty_t OmfObjectFile::PropertyNumber(uint32_t filePropertyId) const {
  auto it = propertyNumbers_.find(filePropertyId);
  return it == propertyNumbers_.end() ? static_cast<omfProperty_t>(filePropertyId) : it->second;
}

std::string OmfObjectFile::PropertyName(omfProperty_t property) const {
  // Numbers at or above kBentoFirstUserId, and negative ones, are taken as raw file ids and named
  // by the container.
  if (property >= static_cast<omfProperty_t>(kBentoFirstUserId) || property < 0)
    return bento_.PropertyName(static_cast<uint32_t>(property));
  if (uint32_t id = FilePropertyId(property)) return bento_.PropertyName(id);
  // A number the file never declares still gets its table name, preferring this revision's
  // spelling and falling back to the other.
  if (const PropertyNames* p = FindPropertyNames(property)) {
    const char* n = is2x() ? (p->name2x ? p->name2x : p->name1x) : (p->name1x ? p->name1x : p->name2x);
    return n ? n : "";
  }
  return "";
}

const BentoValue* OmfObjectFile::Find(uint32_t object, omfProperty_t property) {
  // Raw file ids bypass the table. Toolkit numbers try each of the file's spellings in order and
  // return the first value the object holds.
  if (property >= static_cast<omfProperty_t>(kBentoFirstUserId))
    return bento_.FindValue(object, static_cast<uint32_t>(property));
  auto it = propertyIds_.find(property);
  if (it == propertyIds_.end()) return nullptr;
  for (uint32_t id : it->second)
    if (const BentoValue* v = bento_.FindValue(object, id)) return v;
  return nullptr;
}

ValueKind OmfObjectFile::KindOf(const BentoValue& value) const {
  auto it = typeKinds_.find(value.type);
  return it == typeKinds_.end() ? ValueKind::Unknown : it->second;
}

const std::string& OmfObjectFile::TypeNameOf(const BentoValue& value) const {
  return bento_.TypeName(value.type);
}

omfErr_t OmfObjectFile::DecodeInteger(const BentoValue& v, int64_t* out) {
  ValueKind k = KindOf(v);
  // Unnamed private types are read by their size like integers.
  if (k != ValueKind::Integer && k != ValueKind::Boolean && k != ValueKind::Unknown)
    return OM_ERR_BAD_TYPE;
  // Only sizes 1, 2, 4 and 8 decode; a 3-byte value, for example, is refused rather than padded.
  size_t n = static_cast<size_t>(v.length);
  if (n != 1 && n != 2 && n != 4 && n != 8) return OM_ERR_BAD_VALUE;
  uint8_t b[8];
  // LoadInteger widens the bytes using the file's byte order and the signedness that the type name
  // gives.
  if (BentoStatus s = bento_.ReadValue(v, 0, b, n)) return OmfStatusOf(s);
  *out = LoadInteger(b, n, omfBigEndian_, !IsUnsignedType(TypeNameOf(v)));
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadInteger(uint32_t object, omfProperty_t property, int64_t* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  return DecodeInteger(*v, out);
}

omfErr_t OmfObjectFile::ReadBoolean(uint32_t object, omfProperty_t property, bool* out) {
  int64_t v = 0;
  if (omfErr_t s = ReadInteger(object, property, &v)) return s;
  *out = v != 0;
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::DecodeRational(const BentoValue& v, omfRational_t* out) {
  // Bytes and unknown kinds are accepted if they hold 8 bytes: the numerator, then the
  // denominator, each 32-bit in the file's byte order.
  if (KindOf(v) != ValueKind::Rational && KindOf(v) != ValueKind::Bytes &&
      KindOf(v) != ValueKind::Unknown)
    return OM_ERR_BAD_TYPE;
  if (v.length != 8) return OM_ERR_BAD_VALUE;
  uint8_t b[8];
  if (BentoStatus s = bento_.ReadValue(v, 0, b, 8)) return OmfStatusOf(s);
  out->numerator = static_cast<int32_t>(LoadU32(b, omfBigEndian_));
  out->denominator = static_cast<int32_t>(LoadU32(b + 4, omfBigEndian_));
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadRational(uint32_t object, omfProperty_t property, omfRational_t* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  return DecodeRational(*v, out);
}

omfErr_t OmfObjectFile::ReadClassID(uint32_t object, omfProperty_t property, char out[4]) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  // A class id is four tag characters, copied as they are with no byte swapping.
  if (v->length != 4) return OM_ERR_BAD_VALUE;
  return OmfStatusOf(bento_.ReadValue(*v, 0, out, 4));
}

omfErr_t OmfObjectFile::ReadUID(uint32_t object, omfProperty_t property, omfUID_t* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  // 12 bytes: prefix, major and minor, each 32-bit in the file's byte order, with the prefix taken
  // as signed.
  if (v->length != 12) return OM_ERR_BAD_VALUE;
  uint8_t b[12];
  if (BentoStatus s = bento_.ReadValue(*v, 0, b, 12)) return OmfStatusOf(s);
  out->prefix = static_cast<int32_t>(LoadU32(b, omfBigEndian_));
  out->major = LoadU32(b + 4, omfBigEndian_);
  out->minor = LoadU32(b + 8, omfBigEndian_);
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadTimeStamp(uint32_t object, omfProperty_t property, omfTimeStamp_t* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  // Writers used 4, 5, 6 and 8 bytes; the seconds always come first.
  if (v->length < 4 || v->length > 8) return OM_ERR_BAD_VALUE;
  // Zero-filled, so values shorter than 8 bytes leave the rest at 0.
  uint8_t b[8] = {};
  if (BentoStatus s = bento_.ReadValue(*v, 0, b, static_cast<size_t>(v->length))) return OmfStatusOf(s);
  out->seconds = LoadU32(b, omfBigEndian_);
  // A 4-byte value has no flag byte and gives isGMT false.
  out->isGMT = v->length >= 5 && b[4] != 0;
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadString(uint32_t object, omfProperty_t property, std::string* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  std::vector<uint8_t> b;
  if (BentoStatus s = bento_.ReadValueBytes(*v, kMaxStringLength, &b)) return OmfStatusOf(s);
  // The string ends at the first zero byte, or at the end of the bytes when there is none.
  out->assign(b.begin(), std::find(b.begin(), b.end(), uint8_t{0}));
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadBytes(uint32_t object, omfProperty_t property, size_t maxLength,
                                  std::vector<uint8_t>* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  return OmfStatusOf(bento_.ReadValueBytes(*v, maxLength, out));
}

omfErr_t OmfObjectFile::ReadRef(const BentoValue& v, uint32_t* out) {
  if (KindOf(v) != ValueKind::ObjRef && KindOf(v) != ValueKind::Unknown) return OM_ERR_BAD_TYPE;
  // 2.x: a 4-byte key; 1.x: the object id followed by a key.
  if (v.length != 4 && v.length != 8) return OM_ERR_BAD_VALUE;
  uint8_t b[4];
  // Both layouts are resolved from their first four bytes only.
  if (BentoStatus s = bento_.ReadValue(v, 0, b, 4)) return OmfStatusOf(s);
  *out = bento_.ResolveKey(v, bento_.LoadC32(b));
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadObjRef(uint32_t object, omfProperty_t property, uint32_t* out) {
  const BentoValue* v = Find(object, property);
  if (!v) return OM_ERR_PROP_NOT_PRESENT;
  return ReadRef(*v, out);
}

omfErr_t OmfObjectFile::ReadObjRefArray(uint32_t object, omfProperty_t property,
                                        std::vector<uint32_t>* out) {
  out->clear();
  const BentoValue* v = Find(object, property);
  if (!v || v->length < 2) return OM_ERR_NONE;  // absent or a zero-length empty array
  if (KindOf(*v) != ValueKind::ObjRefArray && KindOf(*v) != ValueKind::Unknown)
    return OM_ERR_BAD_TYPE;
  std::vector<uint8_t> b;
  if (BentoStatus s = bento_.ReadValueBytes(*v, kMaxArrayBytes, &b)) return OmfStatusOf(s);
  // The array opens with a 16-bit element count in the file's byte order.
  size_t count = LoadU16(b.data(), omfBigEndian_);
  // Element size by revision (4-byte keys in 2.x, id + key in 1.x), unless
  // the value's length says otherwise.
  size_t elem = is2x() ? 4 : 8;
  // When the length fits the other element size instead of the revision's, the other size is used:
  // count 3 with 26 bytes gives 8-byte elements in a 2.x file.
  if (count && 2 + count * elem != b.size()) {
    size_t other = elem == 4 ? 8 : 4;
    if (2 + count * other == b.size()) elem = other;
  }
  size_t fits = (b.size() - 2) / elem;
  // An overlong count is cut and warned about rather than refused: count 10 with 30 bytes and
  // 4-byte elements keeps 7.
  if (count > fits) {
    warnings_.push_back("an object array of object " + std::to_string(object) +
                        " claims more elements than it holds");
    count = fits;
  }
  out->reserve(count);
  for (size_t i = 0; i < count; ++i)
    out->push_back(bento_.ResolveKey(*v, bento_.LoadC32(b.data() + 2 + i * elem)));
  return OM_ERR_NONE;
}

omfErr_t OmfObjectFile::ReadMobIndex(uint32_t object, omfProperty_t property,
                                     std::vector<std::pair<omfUID_t, uint32_t>>* out) {
  out->clear();
  const BentoValue* v = Find(object, property);
  // An absent value, or one too short for its count, gives an empty list rather than an error.
  if (!v || v->length < 2) return OM_ERR_NONE;
  std::vector<uint8_t> b;
  if (BentoStatus s = bento_.ReadValueBytes(*v, kMaxArrayBytes, &b)) return OmfStatusOf(s);
  // Entries are 20 bytes: a 12-byte UID, then the object key at offset 12. The count is cut
  // without a warning to the whole entries present, so count 5 with 62 bytes gives 3.
  size_t count = std::min<size_t>(LoadU16(b.data(), omfBigEndian_), (b.size() - 2) / 20);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = b.data() + 2 + i * 20;
    omfUID_t id;
    id.prefix = static_cast<int32_t>(LoadU32(e, omfBigEndian_));
    id.major = LoadU32(e + 4, omfBigEndian_);
    id.minor = LoadU32(e + 8, omfBigEndian_);
    out->emplace_back(id, bento_.ResolveKey(*v, bento_.LoadC32(e + 12)));
  }
  return OM_ERR_NONE;
}

}  // namespace tovak::omf
