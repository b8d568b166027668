/*
 * Reads a Bento container, the storage layer of an OMF file, into in-memory tables of values and
 * the segments that hold their bytes. Open finds the 24-byte label at the container's end,
 * searching back past appended bytes when needed, and reads the table of contents (TOC) the label
 * points to. It parses the TOC as fixed 24-byte entries (major version 1) or as byte codes laid
 * out in blocks (version 2), drops values that point outside the data area, groups values by
 * object and gathers property and type names. Lookups then go from object id through objectIds_
 * and objectFirst_ to values, and from a value through its segments. A segment either carries up
 * to four immediate bytes or points into the file. Reference keys are translated through one
 * cached reference list at a time.
 */
#include "omf/container/bento_container.h"

#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"

namespace tovak::omf {
namespace {

// The two signatures differ only in their first byte; the second marks the extended label that
// sits just before a standard one.
constexpr uint8_t kMagic[8] = {0xA4, 0x43, 0x4D, 0xA5, 0x48, 0x64, 0x72, 0xD7};
constexpr uint8_t kExtendedMagic[8] = {0xA5, 0x43, 0x4D, 0xA5, 0x48, 0x64, 0x72, 0xD7};
// The label holds the 8-byte signature, four 16-bit fields (flags, block size, major and minor
// version), then a 32-bit TOC offset and size.
constexpr size_t kLabelSize = 24;
// Appended bytes are looked through only this far back from the end, so the search window is at
// most 1 MiB.
constexpr uint64_t kLabelScanLimit = 1024 * 1024;
// A table of contents beyond this is not one we will hold in memory.
constexpr uint64_t kMaxTocSize = 512ull * 1024 * 1024;
// Name values longer than this are skipped by ReadNames and never read.
constexpr size_t kMaxNameLength = 1024;

// Unknown ids get a reference to this, so it must outlive every caller.
const std::string kNoName;

std::string Hex(uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
  return buf;
}

// Data bytes after each format-2 code; -1 for codes that are not valid.
int Format2DataSize(uint8_t code) {
  switch (code) {
    case 0x01: return 12;
    case 0x02: return 8;
    case 0x03: case 0x04: return 4;
    case 0x05: case 0x06: return 8;
    case 0x07: case 0x08: return 12;
    case 0x09: return 0;
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F: return 4;
    // Code 0x18 skips to the next TOC block and 0xFF is one byte of padding; both carry no data,
    // and neither does 0x09, the empty immediate.
    case 0x18: return 0;
    case 0x19: case 0x1A: return 16;
    case 0xFF: return 0;
    default: return -1;  // 00, reserved 10..17, 1B..FE
  }
}

}  // namespace

// Uses the byte order found in the label, so it is only meaningful once label_ has been set.
uint32_t BentoContainer::LoadC32(const uint8_t* p) const { return LoadU32(p, label_.bigEndian); }

BentoStatus BentoContainer::Open(const std::string& path, std::string* detail, uint64_t endOffset) {
  std::string scratch;
  // Callers that do not want the reason may pass null; messages then go to a local string.
  if (!detail) detail = &scratch;
  if (!file_.Open(path)) {
    *detail = "cannot open '" + path + "'";
    return BentoStatus::kOpenFailed;
  }
  // An endOffset of 0 means the container ends at the file's end; a non-zero one lets it end
  // earlier within the file.
  uint64_t end = endOffset ? endOffset : file_.Size();
  if (end > file_.Size()) {
    *detail = "the container end lies past the end of the file";
    return BentoStatus::kBadLabel;
  }
  if (BentoStatus s = FindLabel(end, detail)) return s;

  // ParseLabelAt has already capped tocSize at kMaxTocSize, so this buffer is at most 512 MiB.
  std::vector<uint8_t> toc(static_cast<size_t>(label_.tocSize));
  if (!file_.ReadAt(label_.tocOffset, toc.data(), toc.size())) {
    *detail = "the table of contents cannot be read";
    return BentoStatus::kReadFailed;
  }
  if (BentoStatus s = ParseToc(toc, detail)) return s;
  // Sorting values_ leaves segments_ untouched, because each value reaches its segments through
  // firstSegment.
  Index();
  ReadNames();
  return BentoStatus::kOk;
}

// Tries the label at the exact end first and searches only when that signature is absent.
BentoStatus BentoContainer::FindLabel(uint64_t end, std::string* detail) {
  if (end < kLabelSize) {
    *detail = "the file is too short to hold a container label";
    return BentoStatus::kNotContainer;
  }
  uint8_t tail[8];
  if (!file_.ReadAt(end - kLabelSize, tail, 8)) {
    *detail = "the container label cannot be read";
    return BentoStatus::kReadFailed;
  }
  if (std::memcmp(tail, kMagic, 8) == 0) return ParseLabelAt(end - kLabelSize, false, detail);

  // Bytes appended after the label by transfer tools: look back for the magic,
  // a bounded distance, and accept only a label whose TOC ends right at it.
  uint64_t lowest = end > kLabelScanLimit ? end - kLabelScanLimit : 0;
  std::vector<uint8_t> window(static_cast<size_t>(end - lowest));
  if (!file_.ReadAt(lowest, window.data(), window.size())) {
    *detail = "the end of the file cannot be read";
    return BentoStatus::kReadFailed;
  }
  // The first candidate is the byte just below end - 24, which was already checked, and the scan
  // moves downward. The candidate nearest the end is therefore accepted first; with a 100-byte
  // window the first i is 75.
  for (size_t i = window.size() - kLabelSize; i-- > 0;) {
    if (std::memcmp(window.data() + i, kMagic, 8) != 0) continue;
    // Messages from rejected candidates are discarded, so a failed search reports only the final
    // reason.
    std::string ignored;
    if (ParseLabelAt(lowest + i, true, &ignored) == BentoStatus::kOk) {
      // The count of ignored bytes is end minus the accepted label's end.
      warnings_.push_back("bytes after the container label ignored (" +
                          std::to_string(end - label_.containerEnd) + ")");
      return BentoStatus::kOk;
    }
  }
  *detail = "no container label found: not an OMF file, or a truncated one";
  return BentoStatus::kNotContainer;
}

BentoStatus BentoContainer::ParseLabelAt(uint64_t at, bool requireExact, std::string* detail) {
  uint8_t b[kLabelSize];
  if (!file_.ReadAt(at, b, kLabelSize)) {
    *detail = "the container label cannot be read";
    return BentoStatus::kReadFailed;
  }
  BentoLabel l;
  // The byte order shows in the major version's bytes; the flags are not
  // reliable (old little-endian containers carry 00 00).
  if (b[12] != 0 && b[13] == 0) {
    l.bigEndian = false;
  } else if (b[12] == 0 && b[13] != 0) {
    l.bigEndian = true;
  } else {
    *detail = "unsupported container version in the label";
    return BentoStatus::kBadLabel;
  }
  l.flags = LoadU16(b + 8, l.bigEndian);
  l.bufSize = LoadU16(b + 10, l.bigEndian);
  l.majorVersion = LoadU16(b + 12, l.bigEndian);
  l.minorVersion = LoadU16(b + 14, l.bigEndian);
  l.tocOffset = LoadU32(b + 16, l.bigEndian);
  l.tocSize = LoadU32(b + 20, l.bigEndian);
  l.labelOffset = at;
  l.containerEnd = at + kLabelSize;
  // Only these two versions have a TOC format this reader parses (format 1 and format 2).
  if (l.majorVersion != 1 && l.majorVersion != 2) {
    *detail = "unsupported container version " + std::to_string(l.majorVersion);
    return BentoStatus::kBadLabel;
  }
  // A standard label with an empty TOC and minor version 1 defers to an extended label just before
  // it, which carries 64-bit TOC offset and size. labelOffset moves back so that the TOC must lie
  // before the extended label.
  if (l.tocSize == 0 && l.minorVersion == 1 && at >= kLabelSize) {
    uint8_t e[kLabelSize];
    if (file_.ReadAt(at - kLabelSize, e, kLabelSize) && std::memcmp(e, kExtendedMagic, 8) == 0) {
      l.extended = true;
      l.tocOffset = LoadU64(e + 8, l.bigEndian);
      l.tocSize = LoadU64(e + 16, l.bigEndian);
      l.labelOffset = at - kLabelSize;
    }
  }
  // In format 2 bufSize, in KiB, is the TOC block size, and the parser divides positions by it.
  if (l.majorVersion == 2 && l.bufSize == 0) {
    *detail = "the label gives a TOC block size of 0";
    return BentoStatus::kBadLabel;
  }
  // Written without adding offset and size, so that large values cannot wrap: offset 1000 and size
  // 200 fit a label at 1200, while size 201 does not.
  if (l.tocSize == 0 || l.tocOffset > l.labelOffset || l.tocSize > l.labelOffset - l.tocOffset) {
    *detail = "the table of contents (offset " + std::to_string(l.tocOffset) + ", size " +
              std::to_string(l.tocSize) + ") does not lie before the label";
    return BentoStatus::kBadLabel;
  }
  // During the backward search only a TOC that ends exactly at the label is accepted, which
  // rejects signature bytes that merely occur inside data.
  if (requireExact && l.tocOffset + l.tocSize != l.labelOffset) {
    *detail = "the table of contents does not end at the label";
    return BentoStatus::kBadLabel;
  }
  if (l.tocSize > kMaxTocSize) {
    *detail = "the table of contents is too large (" + std::to_string(l.tocSize) + " bytes)";
    return BentoStatus::kTooLarge;
  }
  if (l.tocOffset + l.tocSize != l.labelOffset)
    warnings_.push_back("the table of contents does not end at the label");
  // The warning fires unless the flags are 0x0101 in a little-endian container or something else
  // in a big-endian one.
  if (l.majorVersion == 2 && ((l.flags == 0x0101) == l.bigEndian))
    warnings_.push_back("label flags disagree with the container byte order");
  label_ = l;
  return BentoStatus::kOk;
}

BentoStatus BentoContainer::ParseToc(const std::vector<uint8_t>& toc, std::string* detail) {
  BentoStatus s = label_.majorVersion == 1 ? ParseTocFormat1(toc, detail) : ParseTocFormat2(toc, detail);
  if (s) return s;
  // Values live in the data area before the TOC; anything else is dropped,
  // not the file.
  for (BentoValue& v : values_) {
    for (uint32_t i = 0; i < v.segmentCount; ++i) {
      const BentoSegment& seg = segments_[v.firstSegment + i];
      if (seg.immediate) continue;
      // Object 1's own Bento properties describe the TOC and the container.
      if (v.object == kBentoTocObject && v.property < kBentoFirstUserId) continue;
      // A segment must end at or before the TOC's start; the check avoids adding offset and length
      // so that it cannot overflow.
      if (seg.offset > label_.tocOffset || seg.length > label_.tocOffset - seg.offset) {
        v.damaged = true;
        warnings_.push_back("value of object " + Hex(v.object) + " property " + Hex(v.property) +
                            " lies outside the data area; dropped");
        // One bad segment condemns the whole value. FindValue, ReadValue and ReadNames all skip
        // damaged values.
        break;
      }
    }
  }
  return BentoStatus::kOk;
}

BentoStatus BentoContainer::ParseTocFormat1(const std::vector<uint8_t>& toc, std::string* detail) {
  // Each entry holds object, property and type, then an offset or up to four immediate bytes at
  // 12, the length at 16 and the flags at 22. Flag bit 0x0001 marks an immediate and 0x0002 a
  // continued value.
  constexpr size_t kEntry = 24;
  if (toc.size() % kEntry != 0) {
    *detail = "the table of contents is not a whole number of 24-byte entries";
    return BentoStatus::kBadToc;
  }
  // Every entry is one segment: sizing the tables once keeps their growth
  // from doubling the memory a large file needs.
  segments_.reserve(toc.size() / kEntry);
  values_.reserve(toc.size() / kEntry);
  bool continuing = false;
  for (size_t pos = 0; pos < toc.size(); pos += kEntry) {
    const uint8_t* e = toc.data() + pos;
    uint32_t object = LoadC32(e), property = LoadC32(e + 4), type = LoadC32(e + 8);
    uint32_t length = LoadC32(e + 16);
    uint16_t flags = LoadU16(e + 22, label_.bigEndian);
    BentoSegment seg;
    if (flags & 0x0001) {
      if (length > 4) {
        *detail = "an immediate TOC entry at " + std::to_string(pos) + " claims " +
                  std::to_string(length) + " bytes";
        return BentoStatus::kBadToc;
      }
      seg.immediate = true;
      std::memcpy(seg.bytes, e + 12, 4);
    } else {
      seg.offset = LoadC32(e + 12);
    }
    seg.length = length;
    // A continued value repeats its object, property and type in each entry.
    BentoValue* open = continuing ? &values_.back() : nullptr;
    // An entry that names a different object, property or type closes the open value and starts a
    // new one.
    if (open && (open->object != object || open->property != property || open->type != type)) {
      warnings_.push_back("a continued value ends without its last entry");
      open = nullptr;
    }
    if (!open) {
      BentoValue v;
      v.object = object;
      v.property = property;
      v.type = type;
      v.firstSegment = static_cast<uint32_t>(segments_.size());
      values_.push_back(v);
      open = &values_.back();
    }
    segments_.push_back(seg);
    open->segmentCount++;
    open->length += seg.length;
    continuing = (flags & 0x0002) != 0;
  }
  if (continuing) warnings_.push_back("the last value of the TOC is marked as continued");
  return BentoStatus::kOk;
}

namespace {

// The segment entries of a byte-coded TOC, counted in a quick first pass so
// that the tables are sized once. Damage is left to the real pass.
size_t CountFormat2Segments(const std::vector<uint8_t>& toc, uint64_t block) {
  // Counts the value codes (0x05 and above, except 0x0F, 0x18 and 0xFF). It stops at the first
  // invalid code and checks no bounds, since the real pass reports those errors.
  size_t count = 0;
  uint64_t pos = 0;
  while (pos < toc.size()) {
    const uint8_t code = toc[static_cast<size_t>(pos)];
    if (code == 0x18) {
      pos = (pos / block + 1) * block;
      continue;
    }
    const int n = Format2DataSize(code);
    if (n < 0) break;
    if (code >= 0x05 && code != 0x0F && code != 0xFF) ++count;
    pos += 1 + static_cast<uint64_t>(n);
  }
  return count;
}

}  // namespace

BentoStatus BentoContainer::ParseTocFormat2(const std::vector<uint8_t>& toc, std::string* detail) {
  const uint64_t block = uint64_t{label_.bufSize} * 1024;
  const uint64_t size = toc.size();
  if (block > 0) {
    const size_t segments = CountFormat2Segments(toc, block);
    // OMF values nearly always have one segment each.
    segments_.reserve(segments);
    values_.reserve(segments);
  }
  // State carried across codes: the current object, property and type; the reference list from
  // 0x0F, applied to each new value until a row code clears it; whether a value is open for
  // continued segments; and whether the property's first value has been seen.
  uint32_t object = 0, property = 0, type = 0, pendingRef = 0;
  bool haveRow = false, valueOpen = false, secondValue = false;
  uint64_t pos = 0;
  while (pos < size) {
    uint8_t code = toc[static_cast<size_t>(pos)];
    if (code == 0xFF) {
      ++pos;
      continue;
    }
    if (code == 0x18) {
      // Jumps to the start of the next block: at position 1030 with 1024-byte blocks, parsing
      // resumes at 2048.
      pos = (pos / block + 1) * block;
      continue;
    }
    int n = Format2DataSize(code);
    if (n < 0) {
      *detail = "invalid TOC code " + Hex(code) + " at TOC byte " + std::to_string(pos);
      return BentoStatus::kBadToc;
    }
    if (pos + 1 + n > size) {
      *detail = "a TOC entry at byte " + std::to_string(pos) + " overruns the TOC";
      return BentoStatus::kBadToc;
    }
    // An entry may not straddle blocks: at position 1020 in 1024-byte blocks, a code with 8 data
    // bytes needs 1029 bytes and is rejected.
    if ((pos % block) + 1 + n > block) {
      *detail = "a TOC entry at byte " + std::to_string(pos) + " crosses a TOC block";
      return BentoStatus::kBadToc;
    }
    const uint8_t* d = toc.data() + pos + 1;
    pos += 1 + static_cast<uint64_t>(n);
    switch (code) {
      // A full row names a new object, property and type and closes any open value.
      case 0x01:
        object = LoadC32(d);
        property = LoadC32(d + 4);
        type = LoadC32(d + 8);
        haveRow = true;
        valueOpen = secondValue = false;
        pendingRef = 0;
        continue;
      // Same object, new property and type.
      case 0x02:
        property = LoadC32(d);
        type = LoadC32(d + 4);
        valueOpen = secondValue = false;
        pendingRef = 0;
        continue;
      case 0x03:
        // A further value of the same property: OMF uses one; keep the first.
        type = LoadC32(d);
        valueOpen = false;
        secondValue = true;
        pendingRef = 0;
        warnings_.push_back("a property with a second value; the first is used");
        continue;
      case 0x04:
        continue;  // generation: never used by OMF
      // The reference list applies to the values that follow, not to an earlier one.
      case 0x0F:
        pendingRef = LoadC32(d);
        continue;
      default:
        break;
    }
    if (!haveRow) {
      *detail = "a TOC value before any object entry";
      return BentoStatus::kBadToc;
    }
    BentoSegment seg;
    bool continued = false;
    switch (code) {
      // The continued forms (0x06, 0x08, 0x1A, 0x0E) keep the value open so that the next segment
      // code extends it.
      case 0x05: case 0x06:
        seg.offset = LoadC32(d);
        seg.length = LoadC32(d + 4);
        continued = code == 0x06;
        break;
      case 0x07: case 0x08:
        seg.offset = LoadU64(d, label_.bigEndian);
        seg.length = LoadC32(d + 8);
        continued = code == 0x08;
        break;
      case 0x19: case 0x1A:
        seg.offset = LoadU64(d, label_.bigEndian);
        seg.length = LoadU64(d + 8, label_.bigEndian);
        continued = code == 0x1A;
        break;
      case 0x09:
        seg.immediate = true;
        seg.length = 0;
        break;
      default:  // 0A..0E immediates: raw, left-justified bytes
        seg.immediate = true;
        // The byte count is the code minus 0x09, so 0x0A holds 1 byte and 0x0D holds 4; 0x0E also
        // holds 4 but continues the value.
        seg.length = code == 0x0E ? 4 : static_cast<uint64_t>(code - 0x09);
        std::memcpy(seg.bytes, d, 4);
        continued = code == 0x0E;
        break;
    }
    // A new value starts only when none is open; otherwise the segment is appended to the open
    // one, whose length grows by the segment's length.
    if (!valueOpen) {
      BentoValue v;
      v.object = object;
      v.property = property;
      v.type = type;
      v.referenceList = pendingRef;
      v.firstSegment = static_cast<uint32_t>(segments_.size());
      if (secondValue) v.damaged = true;  // parsed for its size, never used
      values_.push_back(v);
      valueOpen = true;
    }
    BentoValue& v = values_.back();
    segments_.push_back(seg);
    v.segmentCount++;
    v.length += seg.length;
    if (!continued) valueOpen = false;
  }
  if (valueOpen) warnings_.push_back("the last value of the TOC is marked as continued");
  return BentoStatus::kOk;
}

void BentoContainer::Index() {
  // Group by object, keeping TOC order inside each object (files write each
  // object's rows together, but readers must not rely on it).
  // They nearly always do, and sorting anyway would borrow a buffer as large
  // as the table itself.
  const auto byObject = [](const BentoValue& a, const BentoValue& b) { return a.object < b.object; };
  if (!std::is_sorted(values_.begin(), values_.end(), byObject))
    std::stable_sort(values_.begin(), values_.end(), byObject);
  objectIds_.clear();
  objectFirst_.clear();
  // objectIds_ gets each distinct object once, in sorted order, and objectFirst_ gets the position
  // of its first value.
  for (uint32_t i = 0; i < values_.size(); ++i) {
    if (objectIds_.empty() || objectIds_.back() != values_[i].object) {
      objectIds_.push_back(values_[i].object);
      objectFirst_.push_back(i);
    }
  }
  // The closing sentinel makes object i span objectFirst_[i] up to objectFirst_[i + 1]: ids {3, 7}
  // over five values with the 7s starting at 2 give objectFirst_ {0, 2, 5}.
  objectFirst_.push_back(static_cast<uint32_t>(values_.size()));
}

void BentoContainer::ReadNames() {
  std::vector<uint8_t> bytes;
  for (const BentoValue& v : values_) {
    if (v.property != kBentoPropertyNameProperty && v.property != kBentoTypeNameProperty) continue;
    if (v.damaged || v.length > kMaxNameLength) continue;
    if (ReadValueBytes(v, kMaxNameLength, &bytes) != BentoStatus::kOk) continue;
    // The name ends at the first zero byte, or at the value's end when it has none.
    std::string name(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));
    bool isProperty = v.property == kBentoPropertyNameProperty;
    auto& names = isProperty ? propertyNames_ : typeNames_;
    auto& ids = isProperty ? propertyIds_ : typeIds_;
    // For an id named twice, the first name is kept and the later one is dropped without a
    // warning.
    if (!names.emplace(v.object, name).second) continue;
    if (!ids.emplace(name, v.object).second)
      warnings_.push_back("the name '" + name + "' is defined twice; the first is used");
  }
}

bool BentoContainer::HasObject(uint32_t id) const {
  // Valid only after Index, which leaves objectIds_ sorted.
  return std::binary_search(objectIds_.begin(), objectIds_.end(), id);
}

std::span<const BentoValue> BentoContainer::ObjectValues(uint32_t id) const {
  auto it = std::lower_bound(objectIds_.begin(), objectIds_.end(), id);
  if (it == objectIds_.end() || *it != id) return {};
  size_t i = static_cast<size_t>(it - objectIds_.begin());
  return std::span<const BentoValue>(values_.data() + objectFirst_[i],
                                     objectFirst_[i + 1] - objectFirst_[i]);
}

const BentoValue* BentoContainer::FindValue(uint32_t object, uint32_t property) const {
  // Property 0 marks "no property" (PropertyId and TypeId answer 0 for unknown names), so it never
  // matches.
  if (property == 0) return nullptr;
  for (const BentoValue& v : ObjectValues(object))
    if (v.property == property && !v.damaged) return &v;
  return nullptr;
}

const std::string& BentoContainer::PropertyName(uint32_t id) const {
  auto it = propertyNames_.find(id);
  return it == propertyNames_.end() ? kNoName : it->second;
}

const std::string& BentoContainer::TypeName(uint32_t id) const {
  auto it = typeNames_.find(id);
  return it == typeNames_.end() ? kNoName : it->second;
}

uint32_t BentoContainer::PropertyId(const std::string& name) const {
  auto it = propertyIds_.find(name);
  return it == propertyIds_.end() ? 0 : it->second;
}

uint32_t BentoContainer::TypeId(const std::string& name) const {
  auto it = typeIds_.find(name);
  return it == typeIds_.end() ? 0 : it->second;
}

std::span<const BentoSegment> BentoContainer::Segments(const BentoValue& value) const {
  return std::span<const BentoSegment>(segments_.data() + value.firstSegment, value.segmentCount);
}

BentoStatus BentoContainer::ReadValue(const BentoValue& value, uint64_t offset, void* buffer,
                                   size_t length) {
  // The range check subtracts rather than adds, so a huge offset or length cannot wrap past
  // value.length.
  if (value.damaged || offset > value.length || length > value.length - offset)
    return BentoStatus::kBadValue;
  auto* out = static_cast<uint8_t*>(buffer);
  // segStart is the value offset where the current segment begins. With segments of 10 and 20
  // bytes, offset 15 and length 10 skip the first segment and take bytes 5 to 14 of the second.
  uint64_t segStart = 0;
  for (const BentoSegment& seg : Segments(value)) {
    if (length == 0) break;
    uint64_t segEnd = segStart + seg.length;
    if (offset < segEnd) {
      uint64_t inSeg = offset - segStart;
      size_t n = static_cast<size_t>(std::min<uint64_t>(length, seg.length - inSeg));
      if (seg.immediate) {
        std::memcpy(out, seg.bytes + inSeg, n);
      } else if (!file_.ReadAt(seg.offset + inSeg, out, n)) {
        return BentoStatus::kReadFailed;
      }
      out += n;
      offset += n;
      length -= n;
    }
    segStart = segEnd;
  }
  // Bytes that the segments could not supply make the read a bad value.
  return length == 0 ? BentoStatus::kOk : BentoStatus::kBadValue;
}

BentoStatus BentoContainer::ReadValueBytes(const BentoValue& value, size_t maxLength,
                                        std::vector<uint8_t>* out) {
  if (value.damaged) return BentoStatus::kBadValue;
  if (value.length > maxLength) return BentoStatus::kTooLarge;
  out->resize(static_cast<size_t>(value.length));
  return ReadValue(value, 0, out->data(), out->size());
}

uint32_t BentoContainer::ResolveKey(const BentoValue& value, uint32_t key) {
  if (value.referenceList == 0) return key;
  // One list is cached at a time, so alternating between two lists rereads each on every switch.
  if (cachedList_ != value.referenceList) {
    cachedList_ = value.referenceList;
    cachedListIdentity_ = true;
    cachedListMap_.clear();
    const BentoValue* list = FindValue(value.referenceList, kBentoReferenceListProperty);
    std::vector<uint8_t> bytes;
    // A list is at most as long as the file; entries are 8 bytes each.
    if (list && ReadValueBytes(*list, static_cast<size_t>(list->length), &bytes) == BentoStatus::kOk) {
      // Each entry is a key and an id of 4 bytes each; a trailing partial entry is ignored.
      for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        uint32_t k = LoadC32(bytes.data() + i), id = LoadC32(bytes.data() + i + 4);
        if (k != id) cachedListIdentity_ = false;
        // For a repeated key the first entry is kept.
        cachedListMap_.emplace(k, id);
      }
    }
    // A list that maps every key to itself is not stored, so such lookups skip the map.
    if (cachedListIdentity_) cachedListMap_.clear();
  }
  if (cachedListIdentity_) return key;
  auto it = cachedListMap_.find(key);
  // A key not in the list is returned as it is.
  return it == cachedListMap_.end() ? key : it->second;
}

}  // namespace tovak::omf
