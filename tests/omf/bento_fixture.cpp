/*
 * Builds in-memory container files for reader tests. NameId and Value append name strings and
 * value bytes to data_, and record one Row per object, property and type. Build then copies data_
 * and adds a table of contents in the layout chosen by format_: fixed-size entries for format 1,
 * otherwise byte-coded entries in 1024-byte blocks. It finishes with a trailing label, optionally
 * preceded by an extended block. be_ sets the byte order of every multi-byte field. Build leaves
 * the recorded state unchanged, so it can be called again with other label options.
 */
#include "bento_fixture.h"

#include <cstring>

namespace tovak::test {

// be puts the high byte first; otherwise the low byte comes first.
std::vector<uint8_t> BentoFixture::U16(uint16_t v, bool be) {
  return be ? std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)} : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)};
}

std::vector<uint8_t> BentoFixture::U32(uint32_t v, bool be) {
  std::vector<uint8_t> b(4);
  // Byte i holds bits 8*i upward, and big-endian output mirrors the position.
  for (int i = 0; i < 4; ++i) b[be ? 3 - i : i] = uint8_t(v >> (8 * i));
  return b;
}

void BentoFixture::PutC32(std::vector<uint8_t>& out, uint32_t v) const {
  auto b = U32(v, be_);
  out.insert(out.end(), b.begin(), b.end());
}

// Names are interned. The first use appends the name with its NUL terminator to data_, plus a row
// whose object is the new id and whose type is 21. Later uses return the same id, even when called
// with a different nameProperty.
uint32_t BentoFixture::NameId(const std::string& name, uint32_t nameProperty) {
  auto it = names_.find(name);
  if (it != names_.end()) return it->second;
  uint32_t id = nextId_++;
  names_[name] = id;
  Row r{id, nameProperty, 21, {}, {}, false};
  r.segments.push_back({data_.size(), name.size() + 1});
  data_.insert(data_.end(), name.begin(), name.end());
  data_.push_back(0);
  rows_.push_back(r);
  return id;
}

// Both the property and type strings are interned first, so their name rows come before this value
// row.
void BentoFixture::Value(uint32_t object, const std::string& property, const std::string& type,
                         const std::vector<uint8_t>& bytes, int pieces, bool atOffset) {
  Row r{object, NameId(property, 24), NameId(type, 23), {}, {}, false};
  // Values of up to four bytes in a single piece are stored inline, unless atOffset forces them
  // into the data area.
  if (pieces == 1 && bytes.size() <= 4 && !atOffset) {
    r.isImmediate = true;
    r.immediate = bytes;
  } else {
    size_t at = 0;
    for (int p = 0; p < pieces; ++p) {
      // Each piece gets bytes.size() / pieces, and the last takes the remainder. For example, 10
      // bytes in 3 pieces become 3, 3 and 4.
      size_t n = p == pieces - 1 ? bytes.size() - at : bytes.size() / pieces;
      // A junk byte between pieces so that they are not contiguous.
      data_.push_back(0xEE);
      r.segments.push_back({data_.size(), n});
      data_.insert(data_.end(), bytes.begin() + at, bytes.begin() + at + n);
      at += n;
    }
  }
  rows_.push_back(r);
}

std::vector<uint8_t> BentoFixture::Build(bool extendedLabel, size_t junk) {
  std::vector<uint8_t> file = data_;
  while (file.size() % 4) file.push_back(0xFF);
  uint64_t tocOffset = file.size();
  std::vector<uint8_t> toc;
  if (format_ == 1) {
    for (const Row& r : rows_) {
      // Each entry is object, property and type, then either four inline bytes (zero-padded) or an
      // offset, then the length, a 16-bit 1 and the flags.
      auto entry = [&](const uint8_t* imm, uint32_t offset, uint32_t length, uint16_t flags) {
        PutC32(toc, r.object);
        PutC32(toc, r.property);
        PutC32(toc, r.type);
        if (imm) {
          uint8_t b[4] = {};
          std::memcpy(b, imm, length);
          toc.insert(toc.end(), b, b + 4);
        } else {
          PutC32(toc, offset);
        }
        PutC32(toc, length);
        auto g = U16(1, be_), f = U16(flags, be_);
        toc.insert(toc.end(), g.begin(), g.end());
        toc.insert(toc.end(), f.begin(), f.end());
      };
      if (r.isImmediate) {
        // Inline values get flag 1. Segments get flag 2, except the last, which gets 0.
        entry(r.immediate.data(), 0, uint32_t(r.immediate.size()), 1);
      } else {
        for (size_t i = 0; i < r.segments.size(); ++i)
          entry(nullptr, uint32_t(r.segments[i].first), uint32_t(r.segments[i].second),
                i + 1 < r.segments.size() ? 2 : 0);
      }
    }
  } else {
    const size_t block = 1024;
    // No entry may cross a 1024-byte block boundary. If the entry does not fit in the room left, a
    // 0x18 byte and 0xFF fill pad to the next block. For example, at size 1020 a 13-byte entry has
    // only 4 bytes of room, so it starts at 1024.
    auto put = [&](std::vector<uint8_t> entry) {
      size_t room = block - toc.size() % block;
      if (entry.size() > room) {
        toc.push_back(0x18);
        while (toc.size() % block) toc.push_back(0xFF);
      }
      toc.insert(toc.end(), entry.begin(), entry.end());
    };
    for (const Row& r : rows_) {
      std::vector<uint8_t> e{0x01};
      PutC32(e, r.object);
      PutC32(e, r.property);
      PutC32(e, r.type);
      put(e);
      if (r.isImmediate) {
        // The code byte is 0x09 plus the inline length. An empty value writes 0x09 with no data
        // bytes.
        std::vector<uint8_t> s{uint8_t(r.immediate.empty() ? 0x09 : 0x09 + r.immediate.size())};
        if (!r.immediate.empty()) {
          // Data is always padded to four bytes, with 0xAB after the real bytes.
          uint8_t b[4] = {0xAB, 0xAB, 0xAB, 0xAB};  // padding must be ignored
          std::memcpy(b, r.immediate.data(), r.immediate.size());
          s.insert(s.end(), b, b + 4);
        }
        put(s);
      } else {
        for (size_t i = 0; i < r.segments.size(); ++i) {
          // 0x06 marks a segment that is continued by the next one, and 0x05 marks the last.
          std::vector<uint8_t> s{uint8_t(i + 1 < r.segments.size() ? 0x06 : 0x05)};
          PutC32(s, uint32_t(r.segments[i].first));
          PutC32(s, uint32_t(r.segments[i].second));
          put(s);
        }
      }
    }
    // The byte-coded table is ended with 0x18 and padded with 0xFF to a multiple of four.
    if (toc.size() % 4) {
      toc.push_back(0x18);
      while (toc.size() % 4) toc.push_back(0xFF);
    }
  }
  file.insert(file.end(), toc.begin(), toc.end());
  uint16_t major = uint16_t(format_);
  if (extendedLabel) {
    const uint8_t magic[8] = {0xA5, 0x43, 0x4D, 0xA5, 0x48, 0x64, 0x72, 0xD7};
    file.insert(file.end(), magic, magic + 8);
    // The extended block holds the 64-bit offset and size, each written as two 32-bit halves in
    // be_ order.
    uint64_t fields[2] = {tocOffset, toc.size()};
    for (uint64_t v : fields) {
      auto hi = U32(uint32_t(v >> 32), be_), lo = U32(uint32_t(v), be_);
      auto& a = be_ ? hi : lo;
      auto& b = be_ ? lo : hi;
      file.insert(file.end(), a.begin(), a.end());
      file.insert(file.end(), b.begin(), b.end());
    }
  }
  const uint8_t magic[8] = {0xA4, 0x43, 0x4D, 0xA5, 0x48, 0x64, 0x72, 0xD7};
  file.insert(file.end(), magic, magic + 8);
  std::vector<uint8_t> label;
  auto add = [&](std::vector<uint8_t> b) { label.insert(label.end(), b.begin(), b.end()); };
  // The first two label bytes are 1, 1 only for little-endian format 2, and 0, 0 otherwise.
  add(format_ == 2 && !be_ ? std::vector<uint8_t>{1, 1} : std::vector<uint8_t>{0, 0});
  add(U16(1, be_));
  add(U16(major, be_));
  add(U16(extendedLabel ? 1 : 0, be_));
  add(U32(uint32_t(tocOffset), be_));
  // When the extended block is present, the label's size field is 0, and the real size sits in
  // that block.
  add(U32(extendedLabel ? 0 : uint32_t(toc.size()), be_));
  file.insert(file.end(), label.begin(), label.end());
  // Junk bytes follow the label, so the label is not at the very end of the file.
  file.insert(file.end(), junk, 0x5A);
  return file;
}

}  // namespace tovak::test
