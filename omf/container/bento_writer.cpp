/*
 * Builds a Bento container file. Objects and their small values sit in memory until Close: value
 * records live in fixed blocks, and their bytes live in an arena of large blocks. One large value
 * at a time can instead be streamed straight into the file. Close writes each held value longer
 * than 4 bytes into the data area, after whatever was streamed. In the byte-coded form it also
 * writes one key recording per reference value, then emits the table of contents row by row
 * (object 1, the held objects in id order, then the recordings) and finally the 24-byte label. The
 * calls must come in order: Create, then values and streams, with no stream left open at Close.
 */
#include "omf/container/bento_writer.h"

#include <algorithm>
#include <cstring>


namespace tovak::omf {
namespace {

// User ids start here, as nextId_ does, so a user id minus this value is its index in objects_.
constexpr uint32_t kFirstUserId = 0x10000;
constexpr uint32_t kTocObject = 1;
// Properties of object 1 that WriteToc writes ahead of any value set on it.
constexpr uint32_t kPropSeed = 2, kPropMinSeed = 3, kPropToc = 4, kPropContainer = 5,
                   kPropDeleted = 6;
constexpr uint32_t kPropTypeName = 23, kPropPropertyName = 24, kPropRefList = 31;
constexpr uint32_t kTypeToc = 19, kTypeName = 21, kTypeRefList = 32;
// Byte-coded table entries are laid out in blocks of this many bytes, counted from tocStart_.
constexpr size_t kBlock = 1024;  // byte-coded table blocks (bufSize 1)
const uint8_t kMagic[8] = {0xA4, 0x43, 0x4D, 0xA5, 0x48, 0x64, 0x72, 0xD7};
// NameOf returns a reference to this for ids without a name, so it needs storage that outlives the
// call.
const std::string kNoName;

}  // namespace

// A writer destroyed with its file still open deletes that file, so no half-written container
// remains.
BentoWriter::~BentoWriter() {
  if (file_.IsOpen()) file_.Discard();
}

// Refuses a second Create while a file is open; clearing closed_ lets IsOpen report the new file.
BentoStatus BentoWriter::Create(const std::string& path, BentoTocForm form, bool bigEndian) {
  if (file_.IsOpen()) return BentoStatus::kWrongOrder;
  form_ = form;
  bigEndian_ = bigEndian;
  closed_ = false;
  return file_.Create(path);
}

// Writes v in container order; 0x00010002 becomes 00 01 00 02 big-endian and 02 00 01 00
// little-endian.
void BentoWriter::PutC32(uint8_t* p, uint32_t v) const {
  if (bigEndian_) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
  } else {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
  }
}

// The id and the index stay in step: the first call gives 0x10000 at index 0. Name objects draw
// from the same counter.
uint32_t BentoWriter::NewObject() {
  uint32_t id = nextId_++;
  objects_.push_back(Obj{kNoValue, kNoValue, true});
  return id;
}

// Object 1 maps to head_ and other ids to their index. The lower-bound test comes first, so the
// subtraction cannot wrap. Unknown and removed ids give null.
BentoWriter::Obj* BentoWriter::Find(uint32_t object) {
  if (object == kTocObject) return &head_;
  if (object < kFirstUserId || object - kFirstUserId >= objects_.size()) return nullptr;
  Obj* o = &objects_[object - kFirstUserId];
  return o->used ? o : nullptr;
}

// Reuses the mutable lookup; Find changes nothing.
const BentoWriter::Obj* BentoWriter::Find(uint32_t object) const {
  return const_cast<BentoWriter*>(this)->Find(object);
}

bool BentoWriter::HasObject(uint32_t object) const { return Find(object) != nullptr; }

// Resetting to Obj{} clears used, so Find, Value and Close all skip the object. nextId_ only
// grows, so the id is never reissued.
void BentoWriter::RemoveObject(uint32_t object) {
  if (object == kTocObject) return;
  // Its records and bytes stay in the store unused: removals are few.
  if (Obj* o = Find(object)) *o = Obj{};
}

// One object per distinct name: a repeated name answers the same id. "Foo" is stored as 4 bytes
// with its NUL, so it later becomes an immediate row. names_ keeps the reverse mapping for NameOf.
uint32_t BentoWriter::NameObject(std::string_view name, uint32_t nameProperty, NameIds* ids) {
  auto it = ids->find(name);
  if (it != ids->end()) return it->second;
  uint32_t id = NewObject();
  std::string bytes(name);
  bytes.push_back('\0');  // names carry their terminating NUL
  SetValue(id, nameProperty, kTypeName, bytes);
  ids->emplace(std::string(name), id);
  names_.emplace(id, std::string(name));
  return id;
}

uint32_t BentoWriter::PropertyId(std::string_view name) {
  return NameObject(name, kPropPropertyName, &propertyIds_);
}

uint32_t BentoWriter::TypeId(std::string_view name) {
  return NameObject(name, kPropTypeName, &typeIds_);
}

const std::string& BentoWriter::NameOf(uint32_t id) const {
  auto it = names_.find(id);
  return it == names_.end() ? kNoName : it->second;
}

// A linear walk of the object's chain, taking the first record with this property.
BentoWriter::Val* BentoWriter::FindVal(uint32_t object, uint32_t property) {
  Obj* o = Find(object);
  if (!o) return nullptr;
  for (uint32_t i = o->first; i != kNoValue; i = V(i).next)
    if (V(i).property == property) return &V(i);
  return nullptr;
}

// The caller must pass an existing object, since o is used unchecked. A new record block is added
// whenever the index reaches a multiple of kValueBlock, and the record goes at the chain's tail.
BentoWriter::Val* BentoWriter::AddVal(uint32_t object, uint32_t property) {
  Obj* o = Find(object);
  const uint32_t index = valueCount_++;
  if (index % kValueBlock == 0) valueBlocks_.push_back(std::make_unique<Val[]>(kValueBlock));
  Val& v = V(index);
  v.property = property;
  if (o->last == kNoValue)
    o->first = index;
  else
    V(o->last).next = index;
  o->last = index;
  return &v;
}

// The high bits pick the block and the low 20 bits the byte: offset 0x100010 is byte 16 of block
// 1.
char* BentoWriter::Bytes(uint64_t offset) const {
  return arenaBlocks_[offset >> kArenaBlockBits].get() + (offset & ((uint64_t{1} << kArenaBlockBits) - 1));
}

// Bump allocation inside the last block while it has room; otherwise a new block starts at the
// next block boundary.
uint64_t BentoWriter::Allocate(uint32_t length) {
  constexpr uint64_t kBlock = uint64_t{1} << kArenaBlockBits;
  if (length <= arenaLimit_ - arenaEnd_) {
    arenaEnd_ += length;
    return arenaEnd_ - length;
  }
  // The new block's offset is its index shifted by kArenaBlockBits, which is what Bytes decodes. A
  // 3 MiB value gets a 3 MiB block whose offset still names its start.
  const uint64_t offset = uint64_t{arenaBlocks_.size()} << kArenaBlockBits;
  arenaBlocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max<uint64_t>(length, kBlock)));
  // A block of its own is full at once: the next value starts another.
  arenaEnd_ = length > kBlock ? offset + kBlock : offset + length;
  arenaLimit_ = offset + kBlock;
  return offset;
}

// Unknown objects and calls after closing are ignored silently. When the new bytes fit the
// reserved capacity they overwrite in place. Otherwise, or when the value was streamed, fresh room
// is allocated, and memmove tolerates overlap.
void BentoWriter::SetValue(uint32_t object, uint32_t property, uint32_t type,
                           std::string_view bytes, BentoRefs refs) {
  // Closing left the records naming file offsets, not arena bytes.
  if (closed_ || !Find(object)) return;
  Val* v = FindVal(object, property);
  if (!v) v = AddVal(object, property);
  v->type = type;
  v->refs = refs;
  const auto length = static_cast<uint32_t>(bytes.size());
  // Bytes left behind by a move stay where they are, so `bytes` may be a
  // view of this or another value.
  if (v->streamed || length > v->capacity) {
    v->offset = Allocate(length);
    v->capacity = length;
  }
  if (length > 0) std::memmove(Bytes(v->offset), bytes.data(), length);
  // A value that was streamed becomes a held one again; its bytes in the file are simply no longer
  // referenced.
  v->streamed = false;
  v->length = length;
}

// Streamed values, and every value after Close, answer nothing, because their offsets then name
// file positions rather than arena bytes. An empty value gives an empty view with null data.
std::optional<std::string_view> BentoWriter::Value(uint32_t object, uint32_t property, uint32_t* type) const {
  const Val* v = closed_ ? nullptr : const_cast<BentoWriter*>(this)->FindVal(object, property);
  if (!v || v->streamed) return std::nullopt;
  if (type) *type = v->type;
  return std::string_view(v->length ? Bytes(v->offset) : nullptr, v->length);
}

std::span<char> BentoWriter::GrowValue(uint32_t object, uint32_t property, size_t extra) {
  Val* v = closed_ ? nullptr : FindVal(object, property);
  if (!v || v->streamed) return {};
  const auto length = static_cast<uint32_t>(v->length + extra);
  if (length > v->capacity) {
    // In-place growth needs the value to be the arena's most recent allocation and the block to
    // hold the extra bytes.
    if (v->capacity > 0 && v->offset + v->capacity == arenaEnd_ && length - v->capacity <= arenaLimit_ - arenaEnd_) {
      arenaEnd_ += length - v->capacity;  // the last value: grown in place
      v->capacity = length;
    } else {
      // Moved with room to double, so that a list appended to one entry at
      // a time is copied a few times, not at every entry.
      const uint32_t capacity = std::max(length, v->capacity * 2);
      const uint64_t offset = Allocate(capacity);
      if (v->length) std::memcpy(Bytes(offset), Bytes(v->offset), v->length);
      v->offset = offset;
      v->capacity = capacity;
    }
  }
  v->length = length;
  return {Bytes(v->offset), length};
}

// --- streamed values ---------------------------------------------------------

BentoStatus BentoWriter::BeginStream(uint32_t object, uint32_t property, uint32_t type) {
  // Only one stream at a time, and only on an existing object.
  if (!IsOpen()) return BentoStatus::kNotWritable;
  if (streaming() || !Find(object)) return BentoStatus::kWrongOrder;
  streamObject_ = object;
  streamProperty_ = property;
  streamType_ = type;
  // The value's bytes begin where the file stands now; WriteStream appends from here.
  streamStart_ = file_.Position();
  return BentoStatus::kOk;
}

BentoStatus BentoWriter::WriteStream(const void* data, size_t length) {
  if (!streaming()) return BentoStatus::kWrongOrder;
  return file_.Write(data, length);
}

BentoStatus BentoWriter::PatchStream(uint64_t offsetInValue, const void* data, size_t length) {
  if (!streaming()) return BentoStatus::kWrongOrder;
  // Offsets are relative to the stream's first byte, so only bytes already written can be patched
  // this way.
  return file_.Patch(streamStart_ + offsetInValue, data, length);
}

BentoStatus BentoWriter::EndStream() {
  if (!streaming()) return BentoStatus::kWrongOrder;
  uint32_t object = streamObject_;
  // Cleared before the object check, so the stream ends even when its object was removed in the
  // meantime.
  streamObject_ = 0;
  if (!Find(object)) return BentoStatus::kWrongOrder;
  Val* v = FindVal(object, streamProperty_);
  if (!v) v = AddVal(object, streamProperty_);
  v->type = streamType_;
  v->refs = BentoRefs::kNone;
  v->streamed = true;
  // Capacity 0 marks that no arena bytes belong to the value; a later SetValue allocates afresh.
  v->capacity = 0;
  // The size limit keeps every offset and length inside 32 bits.
  v->offset = static_cast<uint32_t>(streamStart_);
  v->length = static_cast<uint32_t>(file_.Position() - streamStart_);
  return BentoStatus::kOk;
}

// --- closing -----------------------------------------------------------------

BentoStatus BentoWriter::Fail(BentoStatus status) {
  Discard();
  return status;
}

void BentoWriter::Discard() {
  streamObject_ = 0;
  // closed_ makes IsOpen false and stops SetValue, Value and GrowValue from using the store.
  closed_ = true;
  file_.Discard();
}

BentoStatus BentoWriter::Close() {
  if (!IsOpen()) return BentoStatus::kNotWritable;
  // A stream left open after a failed write reports that failure, not the order.
  if (streaming()) return Fail(file_.failure() ? file_.failure() : BentoStatus::kWrongOrder);
  std::vector<std::pair<uint32_t, uint32_t>> recordings;
  if (BentoStatus s = WriteValues(&recordings)) return Fail(s);
  // The table starts on a multiple of 4, the gap filled with FF.
  if (BentoStatus s = file_.WriteByteRepeated(0xFF, (4 - file_.Position() % 4) % 4)) return Fail(s);
  if (BentoStatus s = WriteToc(recordings)) return Fail(s);
  // Set before closing the file, because the records now name file offsets.
  closed_ = true;
  if (BentoStatus s = file_.Close()) {
    file_.Discard();
    return s;
  }
  return BentoStatus::kOk;
}

// Writes every value longer than 4 bytes into the data area, and in a
// byte-coded container one recording object per reference value.
BentoStatus BentoWriter::WriteValues(std::vector<std::pair<uint32_t, uint32_t>>* recordings) {
  // Reused for each reference value so the buffer is not reallocated.
  std::vector<uint32_t> keys;
  auto writeObject = [&](const Obj& o) -> BentoStatus {
    for (uint32_t i = o.first; i != kNoValue; i = V(i).next) {
      Val& v = V(i);
      // Streamed bytes are already in the file, and empty values become empty immediate rows.
      if (v.streamed || v.length == 0) continue;
      const char* bytes = Bytes(v.offset);
      // Values of up to 4 bytes stay in the arena, and WriteToc copies them into their rows.
      if (v.length > 4) {
        v.offset = file_.Position();  // the arena bytes are not needed again
        if (BentoStatus s = file_.Write(bytes, v.length)) return s;
      }
      if (form_ != BentoTocForm::kByteCoded || v.refs == BentoRefs::kNone) continue;
      // The array form skips its 2-byte count. A 10-byte array yields keys at bytes 2 and 6, and a
      // trailing piece shorter than 4 bytes is ignored.
      size_t first = v.refs == BentoRefs::kSingle ? 0 : 2;
      keys.clear();
      for (size_t at = first; at + 4 <= v.length; at += 4) {
        uint32_t k;
        std::memcpy(&k, bytes + at, 4);  // raw bytes: compared, not decoded
        keys.push_back(k);
      }
      if (keys.empty()) continue;  // nothing referenced, nothing to record
      // Sorted and deduplicated so that each key appears once in the recording.
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      nextId_++;  // the recording object's id, counted again by WriteToc
      // The recording's place and size: 8 bytes per key. WriteToc gives these the ids it counts in
      // valueRow, so both walks must visit values in the same order under the same condition.
      recordings->emplace_back(static_cast<uint32_t>(file_.Position()),
                               static_cast<uint32_t>(keys.size() * 8));
      for (uint32_t k : keys) {
        uint8_t entry[8];
        std::memcpy(entry, &k, 4);
        // The key is the referenced id as the value stores it, in C-order.
        const uint8_t* raw = entry;
        // Decoding in container order and writing back with PutC32 in the same order makes both
        // halves of the entry the same bytes, so each key maps to itself.
        uint32_t id = bigEndian_ ? (uint32_t{raw[0]} << 24) | (uint32_t{raw[1]} << 16) |
                                       (uint32_t{raw[2]} << 8) | raw[3]
                                 : (uint32_t{raw[3]} << 24) | (uint32_t{raw[2]} << 16) |
                                       (uint32_t{raw[1]} << 8) | raw[0];
        PutC32(entry + 4, id);
        if (BentoStatus s = file_.Write(entry, 8)) return s;
      }
    }
    return BentoStatus::kOk;
  };
  // Object 1 comes first and then objects in id order, the order WriteToc's rows follow.
  if (BentoStatus s = writeObject(head_)) return s;
  for (const Obj& o : objects_)
    if (o.used)
      if (BentoStatus s = writeObject(o)) return s;
  return BentoStatus::kOk;
}

// Only the byte-coded form has blocks. With 1020 bytes used, a 9-byte entry gets an 0x18 end byte
// and three FF bytes first, then starts the next block. Either way a fresh block still needs its
// generation entry.
BentoStatus BentoWriter::EmitEntry(const uint8_t* entry, size_t length) {
  if (form_ == BentoTocForm::kByteCoded) {
    size_t used = static_cast<size_t>((file_.Position() - tocStart_) % kBlock);
    if (used + length > kBlock) {
      // An entry never straddles a block: end this one and fill it.
      uint8_t end = 0x18;
      if (BentoStatus s = file_.Write(&end, 1)) return s;
      if (BentoStatus s = file_.WriteByteRepeated(0xFF, kBlock - used - 1)) return s;
      blockHasGeneration_ = false;
    } else if (used == 0) {
      blockHasGeneration_ = false;
    }
  }
  return file_.Write(entry, length);
}

BentoStatus BentoWriter::EmitRow(const TocRow& row) {
  // A 24-byte entry: object, property, type, then the immediate bytes or the offset, the length,
  // and 16-bit generation 1 and flags (1 for immediate) in container order.
  if (form_ == BentoTocForm::kFixedEntries) {
    uint8_t e[24];
    PutC32(e, row.object);
    PutC32(e + 4, row.property);
    PutC32(e + 8, row.type);
    if (row.immediate) {
      std::memcpy(e + 12, row.imm, 4);
      PutC32(e + 16, row.length);
    } else {
      PutC32(e + 12, row.offset);
      PutC32(e + 16, row.length);
    }
    uint16_t gen = 1, flags = row.immediate ? 1 : 0;
    e[20] = bigEndian_ ? 0 : uint8_t(gen), e[21] = bigEndian_ ? uint8_t(gen) : 0;
    e[22] = bigEndian_ ? 0 : uint8_t(flags), e[23] = bigEndian_ ? uint8_t(flags) : 0;
    return file_.Write(e, 24);
  }
  uint8_t e[18];  // an 01 entry and the 04 generation that may follow it
  size_t n;
  // prevObject_ starts at 0, so object 1's first row opens with 01; later rows of the same object
  // use the shorter 02 form.
  bool newObject = row.object != prevObject_;
  if (newObject) {
    e[0] = 0x01;
    PutC32(e + 1, row.object);
    PutC32(e + 5, row.property);
    PutC32(e + 9, row.type);
    n = 13;
  } else {
    e[0] = 0x02;
    PutC32(e + 1, row.property);
    PutC32(e + 5, row.type);
    n = 9;
  }
  prevObject_ = row.object;
  // The generation follows the block's first 01/02; keep the two together.
  size_t used = static_cast<size_t>((file_.Position() - tocStart_) % kBlock);
  // A block needs its generation when none has been written yet, when this row starts the block,
  // or when the row would spill into the next block.
  bool needGeneration = !blockHasGeneration_ || used == 0 || used + n > kBlock;
  if (needGeneration) {
    // The entry and the 5-byte generation must fit together: with 1015 bytes used and n = 13, the
    // block is ended and both open the next one.
    if (used + n + 5 > kBlock) {
      uint8_t end = 0x18;
      if (BentoStatus s = file_.Write(&end, 1)) return s;
      if (BentoStatus s = file_.WriteByteRepeated(0xFF, kBlock - used - 1)) return s;
    }
    e[n] = 0x04;
    PutC32(e + n + 1, 1);
    if (BentoStatus s = file_.Write(e, n + 5)) return s;
    blockHasGeneration_ = true;
  } else if (BentoStatus s = EmitEntry(e, n)) {
    return s;
  }
  if (row.refList) {
    uint8_t r[5] = {0x0F};
    PutC32(r + 1, row.refList);
    if (BentoStatus s = EmitEntry(r, 5)) return s;
  }
  uint8_t seg[9];
  if (row.immediate) {
    if (row.length == 0) {
      seg[0] = 0x09;
      return EmitEntry(seg, 1);
    }
    // All four imm bytes are written even for shorter values; the rest stay zero from TocRow's
    // initialiser.
    seg[0] = static_cast<uint8_t>(0x09 + row.length);  // 0A..0D for 1..4 bytes
    std::memcpy(seg + 1, row.imm, 4);
    return EmitEntry(seg, 5);
  }
  seg[0] = 0x05;
  PutC32(seg + 1, row.offset);
  PutC32(seg + 5, row.length);
  return EmitEntry(seg, 9);
}

BentoStatus BentoWriter::WriteToc(const std::vector<std::pair<uint32_t, uint32_t>>& recordings) {
  tocStart_ = file_.Position();
  prevObject_ = 0;
  blockHasGeneration_ = false;
  auto immediateRow = [&](uint32_t object, uint32_t property, uint32_t type, uint32_t c32) {
    // Immediate rows carry no recording, offset 0 and length 4.
    TocRow r{object, property, type, 0, true, {}, 0, 4};
    PutC32(r.imm, c32);
    return r;
  };
  // Recording objects were counted in the order the rows are made: a value
  // has one when it holds a whole key.
  uint32_t nextRecording = kFirstUserId + static_cast<uint32_t>(objects_.size());
  auto valueRow = [&](uint32_t object, const Val& v) {
    TocRow r{object, v.property, v.type, 0, false, {}, static_cast<uint32_t>(v.offset), v.length};
    if (!v.streamed && v.length <= 4) {
      r.immediate = true;
      if (v.length) std::memcpy(r.imm, Bytes(v.offset), v.length);
    }
    if (!v.streamed && form_ == BentoTocForm::kByteCoded && v.refs != BentoRefs::kNone &&
        v.length >= (v.refs == BentoRefs::kSingle ? 4u : 6u))
      r.refList = nextRecording++;
    return r;
  };
  // Object 1 opens with its container properties; 4 and 5 are patched once
  // the table's size is known, at the byte offsets remembered here.
  if (BentoStatus s = EmitRow(immediateRow(kTocObject, kPropSeed, kTypeToc, nextId_))) return s;
  // The seed row above took nextId_, which already counts the recording objects.
  if (BentoStatus s = EmitRow(immediateRow(kTocObject, kPropMinSeed, kTypeToc, kFirstUserId))) return s;
  size_t segmentSize = form_ == BentoTocForm::kFixedEntries ? 24 : 9;
  TocRow placeholder{kTocObject, kPropToc, kTypeToc, 0, false, {}, 0, 0};
  if (BentoStatus s = EmitRow(placeholder)) return s;
  // The segment is the last thing written, so it sits segmentSize bytes back. Its offset field is
  // at byte 12 of a 24-byte entry or byte 1 of a 9-byte 05 segment. This holds because the
  // placeholder is not immediate and has no recording.
  uint64_t tocFieldAt = file_.Position() - segmentSize + (segmentSize == 24 ? 12 : 1);
  placeholder.property = kPropContainer;
  if (BentoStatus s = EmitRow(placeholder)) return s;
  uint64_t containerFieldAt = file_.Position() - segmentSize + (segmentSize == 24 ? 12 : 1);
  if (BentoStatus s = EmitRow(immediateRow(kTocObject, kPropDeleted, kTypeToc, 0))) return s;
  for (uint32_t v = head_.first; v != kNoValue; v = V(v).next)
    if (BentoStatus s = EmitRow(valueRow(kTocObject, V(v)))) return s;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i].used) continue;
    for (uint32_t v = objects_[i].first; v != kNoValue; v = V(v).next)
      if (BentoStatus s = EmitRow(valueRow(kFirstUserId + static_cast<uint32_t>(i), V(v)))) return s;
  }
  uint32_t recId = kFirstUserId + static_cast<uint32_t>(objects_.size());
  for (const auto& [offset, length] : recordings) {
    TocRow r{recId++, kPropRefList, kTypeRefList, 0, false, {}, offset, length};
    if (BentoStatus s = EmitRow(r)) return s;
  }
  // A byte-coded table ends on a multiple of 4: 1030 bytes get 0x18 and one FF to make 1032, and
  // 1031 bytes get just the 0x18.
  if (form_ == BentoTocForm::kByteCoded && (file_.Position() - tocStart_) % 4 != 0) {
    uint8_t end = 0x18;
    if (BentoStatus s = file_.Write(&end, 1)) return s;
    if (BentoStatus s = file_.WriteByteRepeated(0xFF, (4 - (file_.Position() - tocStart_) % 4) % 4))
      return s;
  }
  uint64_t tocSize = file_.Position() - tocStart_;
  // The label still has to fit under the file's size limit, and the container's length includes
  // it.
  if (file_.Position() + 24 > file_.sizeLimit()) return BentoStatus::kFileTooLarge;
  uint64_t fileSize = file_.Position() + 24;
  uint8_t field[8];
  PutC32(field, static_cast<uint32_t>(tocStart_));
  PutC32(field + 4, static_cast<uint32_t>(tocSize));
  // Object 1's table row receives the table's offset and size; its container row receives offset 0
  // and the final file size.
  if (BentoStatus s = file_.Patch(tocFieldAt, field, 4)) return s;
  if (BentoStatus s = file_.Patch(tocFieldAt + 4, field + 4, 4)) return s;
  PutC32(field, 0);
  PutC32(field + 4, static_cast<uint32_t>(fileSize));
  if (BentoStatus s = file_.Patch(containerFieldAt, field, 4)) return s;
  if (BentoStatus s = file_.Patch(containerFieldAt + 4, field + 4, 4)) return s;

  // The label: the magic, two flag bytes, three 16-bit fields (1, the major version 2 or 1, and
  // 0), then the table's offset and size as C-order words.
  uint8_t label[24];
  std::memcpy(label, kMagic, 8);
  bool byteCoded = form_ == BentoTocForm::kByteCoded;
  // Little-endian byte-coded labels carry the 01 01 flags; the fixed-entry
  // form carries 00 00 in either order, as the toolkit writes it.
  uint8_t flag = byteCoded && !bigEndian_ ? 1 : 0;
  label[8] = label[9] = flag;
  auto put16 = [&](uint8_t* p, uint16_t v) {
    p[0] = bigEndian_ ? uint8_t(v >> 8) : uint8_t(v);
    p[1] = bigEndian_ ? uint8_t(v) : uint8_t(v >> 8);
  };
  put16(label + 10, 1);
  put16(label + 12, byteCoded ? 2 : 1);
  put16(label + 14, 0);
  PutC32(label + 16, static_cast<uint32_t>(tocStart_));
  PutC32(label + 20, static_cast<uint32_t>(tocSize));
  return file_.Write(label, 24);
}

}  // namespace tovak::omf
