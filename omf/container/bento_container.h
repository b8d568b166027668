// Folder omf/container/: the Bento container, reading and writing, with the
// output file. Knows nothing of OMF; its calls answer a BentoStatus. Includes
// bytes/ only.
//
// Bento container reader: the label, either table-of-contents form, objects,
// properties, types and their names, and values read in pieces on demand.
// The table of contents is parsed once into rows; value bytes stay in the
// file, so memory grows with the number of values, never with media size.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "omf/container/bento_status.h"
#include "omf/container/random_access_file.h"

namespace tovak::omf {

// Where a container ends and how its label reads.
struct BentoLabel {
  bool bigEndian = false;     // container (C-order) byte order
  bool extended = false;      // the 48-byte form with 64-bit fields
  uint16_t flags = 0;
  uint16_t bufSize = 0;       // TOC block size in KiB (format 2)
  uint16_t majorVersion = 0;  // 1: fixed 24-byte TOC entries; 2: byte-coded TOC
  uint16_t minorVersion = 0;
  uint64_t tocOffset = 0;
  uint64_t tocSize = 0;
  uint64_t labelOffset = 0;   // first byte of the label (of its 48-byte form)
  uint64_t containerEnd = 0;  // one past the label's last byte
};

// Standard ids.
constexpr uint32_t kBentoTocObject = 1;
constexpr uint32_t kBentoTypeNameProperty = 23;
constexpr uint32_t kBentoPropertyNameProperty = 24;
constexpr uint32_t kBentoReferenceListProperty = 31;
constexpr uint32_t kBentoFirstUserId = 0x10000;

struct BentoSegment {
  uint64_t offset = 0;   // file offset (not used by immediates)
  uint64_t length = 0;
  bool immediate = false;
  uint8_t bytes[4] = {};  // immediate bytes, raw and left-justified
};

struct BentoValue {
  uint32_t object = 0;
  uint32_t property = 0;
  uint32_t type = 0;
  uint32_t referenceList = 0;  // recording object of the value's references, 0 if none
  uint32_t firstSegment = 0;
  uint32_t segmentCount = 0;
  uint64_t length = 0;         // sum of the segments
  bool damaged = false;        // a segment lay outside the data area
};

class BentoContainer {
 public:
  // Opens the container that ends at the end of the file, or at endOffset
  // when it sits inside a larger file. detail receives a readable reason on
  // failure.
  BentoStatus Open(const std::string& path, std::string* detail, uint64_t endOffset = 0);

  const BentoLabel& label() const { return label_; }
  bool bigEndian() const { return label_.bigEndian; }
  uint64_t fileSize() const { return file_.Size(); }
  // Non-fatal oddities met while reading (tolerated, reported by inspection).
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Object ids in ascending order.
  const std::vector<uint32_t>& objectIds() const { return objectIds_; }
  bool HasObject(uint32_t id) const;
  // The values of one object, in table-of-contents order.
  std::span<const BentoValue> ObjectValues(uint32_t id) const;
  // The first value of a property of an object, or null.
  const BentoValue* FindValue(uint32_t object, uint32_t property) const;
  size_t valueCount() const { return values_.size(); }

  // Names of property and type ids ("" when the id has none).
  const std::string& PropertyName(uint32_t id) const;
  const std::string& TypeName(uint32_t id) const;
  // The id named so (the first one, when names repeat), or 0.
  uint32_t PropertyId(const std::string& name) const;
  uint32_t TypeId(const std::string& name) const;

  // Reads length bytes of a value starting at offset inside it, through its
  // segments; BentoStatus::kBadValue when the value does not hold them.
  BentoStatus ReadValue(const BentoValue& value, uint64_t offset, void* buffer, size_t length);
  // The whole value, refused beyond maxLength bytes.
  BentoStatus ReadValueBytes(const BentoValue& value, size_t maxLength, std::vector<uint8_t>* out);
  // Where a byte of a value sits in the file: false for immediates.
  std::span<const BentoSegment> Segments(const BentoValue& value) const;

  // The object a reference key of a value stands for: through the value's
  // recording list when the key is in it, else the key itself.
  uint32_t ResolveKey(const BentoValue& value, uint32_t key);

  uint32_t LoadC32(const uint8_t* p) const;

 private:
  BentoStatus FindLabel(uint64_t end, std::string* detail);
  BentoStatus ParseLabelAt(uint64_t at, bool requireExact, std::string* detail);
  BentoStatus ParseToc(const std::vector<uint8_t>& toc, std::string* detail);
  BentoStatus ParseTocFormat1(const std::vector<uint8_t>& toc, std::string* detail);
  BentoStatus ParseTocFormat2(const std::vector<uint8_t>& toc, std::string* detail);
  void Index();
  void ReadNames();

  RandomAccessFile file_;
  BentoLabel label_;
  std::vector<BentoValue> values_;      // grouped by object after Index()
  std::vector<BentoSegment> segments_;
  std::vector<uint32_t> objectIds_;
  std::vector<uint32_t> objectFirst_;   // per object: first value; one extra at the end
  std::unordered_map<uint32_t, std::string> propertyNames_, typeNames_;
  std::unordered_map<std::string, uint32_t> propertyIds_, typeIds_;
  std::vector<std::string> warnings_;

  // The recording list met last, as a key -> id map (arrays are read
  // element after element, so one entry suffices).
  uint32_t cachedList_ = 0;
  bool cachedListIdentity_ = true;
  std::unordered_map<uint32_t, uint32_t> cachedListMap_;
};

}  // namespace tovak::omf
