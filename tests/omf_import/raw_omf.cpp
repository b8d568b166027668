/*
 * Assembles an OMF file as a Bento container from loose objects. New and NewMob hand out ids and
 * tag each object with its four-character class, the property setters append little-endian encoded
 * values to that object's list, and Build writes header object 1 followed by every stored
 * property. Object ids start at 0x100000, so they never meet the header's id 1. The revision flag
 * given at construction picks the property names and the reference width throughout.
 */
#include "raw_omf.h"

#include "omf/bento_fixture.h"

namespace tovak::test {

namespace {

// Takes the low size bytes of value, least significant first, so LE(0x1234, 2) is {0x34, 0x12}.
// Negative values come out in two's complement, so LE(-1, 2) is {0xFF, 0xFF}.
std::vector<uint8_t> LE(int64_t value, int size) {
  std::vector<uint8_t> b(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return b;
}

}  // namespace

uint32_t RawOmf::New(const char* cls) {
  const uint32_t id = next_++;
  // Copies exactly four characters, so cls must hold at least four.
  std::vector<uint8_t> tag(cls, cls + 4);
  if (is2x_)
    objects_[id].push_back({"OMFI:OOBJ:ObjClass", "omfi:ClassID", tag});
  else
    objects_[id].push_back({"OMFI:ObjID", "omfi:ObjectTag", tag});
  return id;
}

uint32_t RawOmf::NewMob(const char* cls) {
  const uint32_t id = New(cls);
  mobs_.push_back(id);
  return id;
}

void RawOmf::Int(uint32_t object, const char* property, const char* type, int64_t value, int size) {
  objects_[object].push_back({property, type, LE(value, size)});
}

void RawOmf::Str(uint32_t object, const char* property, const std::string& text) {
  std::vector<uint8_t> b(text.begin(), text.end());
  // Strings are stored with their terminating zero.
  b.push_back(0);
  objects_[object].push_back({property, "omfi:String", b});
}

void RawOmf::Rational(uint32_t object, const char* property, const char* type, int32_t numerator,
                      int32_t denominator) {
  std::vector<uint8_t> b = LE(numerator, 4);
  std::vector<uint8_t> d = LE(denominator, 4);
  b.insert(b.end(), d.begin(), d.end());
  objects_[object].push_back({property, type, b});
}

void RawOmf::Uid(uint32_t object, const char* property, const omfUID_t& id) {
  std::vector<uint8_t> b = LE(id.prefix, 4);
  for (uint32_t w : {id.major, id.minor}) {
    std::vector<uint8_t> part = LE(w, 4);
    b.insert(b.end(), part.begin(), part.end());
  }
  objects_[object].push_back({property, "omfi:UID", b});
}

std::vector<uint8_t> RawOmf::RefBytes(uint32_t target) const {
  std::vector<uint8_t> b = LE(target, 4);
  if (!is2x_) b.insert(b.end(), 4, 0);  // 1.x references: the id, then a key
  return b;
}

void RawOmf::Ref(uint32_t object, const char* property, uint32_t target) {
  objects_[object].push_back({property, "omfi:ObjRef", RefBytes(target)});
}

void RawOmf::Refs(uint32_t object, const char* property, const std::vector<uint32_t>& targets) {
  // A two-byte count comes first, then the references: three targets take 2 + 3 x 4 = 14 bytes in
  // 2.x and 2 + 3 x 8 = 26 bytes in 1.x.
  std::vector<uint8_t> b = LE(static_cast<int64_t>(targets.size()), 2);
  for (uint32_t t : targets) {
    std::vector<uint8_t> r = RefBytes(t);
    b.insert(b.end(), r.begin(), r.end());
  }
  objects_[object].push_back({property, "omfi:ObjRefArray", b});
}

void RawOmf::Bytes(uint32_t object, const char* property, const char* type, const std::vector<uint8_t>& bytes) {
  objects_[object].push_back({property, type, bytes});
}

std::vector<uint8_t> RawOmf::Build() {
  BentoFixture f(is2x_ ? 2 : 1, false);
  if (is2x_) {
    f.Value(1, "OMFI:OOBJ:ObjClass", "omfi:ClassID", {'H', 'E', 'A', 'D'});
    f.Value(1, "OMFI:HEAD:ByteOrder", "omfi:Int16", {'I', 'I'});
  } else {
    f.Value(1, "OMFI:ObjID", "omfi:ObjectTag", {'H', 'E', 'A', 'D'});
    f.Value(1, "OMFI:ByteOrder", "omfi:Short", {'I', 'I'});
  }
  // The header lists mobs in the order NewMob made them, with the same count-then-references
  // layout as Refs.
  std::vector<uint8_t> mobs = LE(static_cast<int64_t>(mobs_.size()), 2);
  for (uint32_t m : mobs_) {
    std::vector<uint8_t> r = RefBytes(m);
    mobs.insert(mobs.end(), r.begin(), r.end());
  }
  f.Value(1, is2x_ ? "OMFI:HEAD:Mobs" : "OMFI:ObjectSpine", "omfi:ObjRefArray", mobs);
  // std::map yields objects in ascending id order, and each object's properties come out in the
  // order they were added.
  for (const auto& [id, properties] : objects_)
    for (const Property& p : properties) f.Value(id, p.name, p.type, p.bytes);
  return f.Build();
}

}  // namespace tovak::test
