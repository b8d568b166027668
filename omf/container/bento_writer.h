// Bento container writer. Objects, their properties and values are held in
// memory (small values) until Close, which writes the value bytes, the
// table of contents in the form the revision uses (24-byte entries for
// OMF 1.x, the byte-coded form for OMF 2.x) and the label. Large values
// (embedded media) are streamed into the file as they come and never held.
//
// Ids come from one counter starting at 0x10000 in creation order: objects,
// property and type name objects and, at Close, the reference-recording
// objects of a byte-coded container.
//
// A file of many clips holds millions of small values, so the store is
// compact: the bytes of all values in an arena of large blocks, one fixed
// record per value chained per object in the order of first setting,
// objects found by index. Blocks never move, so growth copies nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "omf/container/output_file.h"
#include "omf/container/bento_status.h"

namespace tovak::omf {

enum class BentoTocForm { kFixedEntries = 1, kByteCoded = 2 };

// How the object references inside a value are laid out, so that Close can
// record them (byte-coded containers only).
enum class BentoRefs : uint8_t {
  kNone,
  kSingle,  // one 4-byte key at the start
  kArray,   // a 2-byte count, then 4-byte keys
};

class BentoWriter {
 public:
  ~BentoWriter();
  BentoStatus Create(const std::string& path, BentoTocForm form, bool bigEndian);
  bool IsOpen() const { return file_.IsOpen() && !closed_; }
  BentoTocForm form() const { return form_; }
  bool bigEndian() const { return bigEndian_; }
  // The container's byte order; values that hold ids must follow it, so it
  // is set before any of those is.
  void SetBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }
  OutputFile& file() { return file_; }

  uint32_t NewObject();
  bool HasObject(uint32_t object) const;
  // Removes an object and its values; its id is not handed out again.
  void RemoveObject(uint32_t object);
  // The id of a property or type name, creating its name object when new.
  uint32_t PropertyId(std::string_view name);
  uint32_t TypeId(std::string_view name);

  // Sets (or replaces) a value held in memory until Close. Values keep the
  // order in which their properties were first set.
  void SetValue(uint32_t object, uint32_t property, uint32_t type, std::string_view bytes,
                BentoRefs refs = BentoRefs::kNone);
  // The bytes of a value held in memory, or nothing; type (optional)
  // receives its type id. The view lasts until the next value is set.
  std::optional<std::string_view> Value(uint32_t object, uint32_t property, uint32_t* type = nullptr) const;
  // Lengthens a value held in memory by `extra` (> 0) bytes and answers all
  // its bytes for the caller to fill in the new ones (empty when there is no
  // such value); valid until the next value is set. Growing room is kept, so
  // appending is cheap.
  std::span<char> GrowValue(uint32_t object, uint32_t property, size_t extra);
  const std::string& NameOf(uint32_t id) const;

  // One value at a time is written straight into the file: begin, write
  // pieces, patch earlier bytes of it if need be, end.
  BentoStatus BeginStream(uint32_t object, uint32_t property, uint32_t type);
  BentoStatus WriteStream(const void* data, size_t length);
  BentoStatus PatchStream(uint64_t offsetInValue, const void* data, size_t length);
  BentoStatus EndStream();
  bool streaming() const { return streamObject_ != 0; }
  uint64_t streamLength() const { return file_.Position() - streamStart_; }

  // Writes everything and closes the file. On failure the file is deleted.
  BentoStatus Close();
  // Closes and deletes the file.
  void Discard();

 private:
  static constexpr uint32_t kNoValue = 0xFFFFFFFF;
  struct Val {
    uint64_t offset = 0;  // in the arena; in the file once written (streamed or at Close)
    uint32_t property = 0;
    uint32_t type = 0;
    uint32_t length = 0;
    uint32_t capacity = 0;  // arena bytes reserved for it
    uint32_t next = kNoValue;  // the object's next value
    BentoRefs refs = BentoRefs::kNone;
    bool streamed = false;
  };
  struct Obj {
    uint32_t first = kNoValue, last = kNoValue;
    bool used = false;
  };
  // Name lookups by view, without making a string for each.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using NameIds = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;
  struct TocRow {
    uint32_t object, property, type, refList;
    bool immediate;
    uint8_t imm[4];
    uint32_t offset, length;
  };

  Obj* Find(uint32_t object);
  const Obj* Find(uint32_t object) const;
  Val& V(uint32_t index) { return valueBlocks_[index / kValueBlock][index % kValueBlock]; }
  Val* FindVal(uint32_t object, uint32_t property);
  Val* AddVal(uint32_t object, uint32_t property);
  char* Bytes(uint64_t offset) const;
  // Room for `length` value bytes in the arena: their offset.
  uint64_t Allocate(uint32_t length);
  uint32_t NameObject(std::string_view name, uint32_t nameProperty, NameIds* ids);
  void PutC32(uint8_t* p, uint32_t v) const;
  BentoStatus WriteValues(std::vector<std::pair<uint32_t, uint32_t>>* recordings);
  BentoStatus WriteToc(const std::vector<std::pair<uint32_t, uint32_t>>& recordings);
  BentoStatus EmitRow(const TocRow& row);
  BentoStatus EmitEntry(const uint8_t* entry, size_t length);
  BentoStatus Fail(BentoStatus status);

  OutputFile file_;
  BentoTocForm form_ = BentoTocForm::kByteCoded;
  bool bigEndian_ = false;
  bool closed_ = false;
  uint32_t nextId_ = 0x10000;
  Obj head_;                 // object 1
  std::vector<Obj> objects_;  // by id - 0x10000
  static constexpr uint32_t kValueBlock = 1 << 16;    // records
  static constexpr uint32_t kArenaBlockBits = 20;     // 1 MiB of value bytes
  std::vector<std::unique_ptr<Val[]>> valueBlocks_;
  uint32_t valueCount_ = 0;
  // Offsets in the arena are block << kArenaBlockBits | offset in block; a
  // value longer than a block gets a block of its own.
  std::vector<std::unique_ptr<char[]>> arenaBlocks_;
  uint64_t arenaEnd_ = 0;  // the offset of the first free byte of the last block
  uint64_t arenaLimit_ = 0;  // the end of the last block
  NameIds propertyIds_, typeIds_;
  std::unordered_map<uint32_t, std::string> names_;

  uint32_t streamObject_ = 0, streamProperty_ = 0, streamType_ = 0;
  uint64_t streamStart_ = 0;

  // Table-of-contents serialisation state.
  uint64_t tocStart_ = 0;
  uint32_t prevObject_ = 0;
  bool blockHasGeneration_ = false;
};

}  // namespace tovak::omf
