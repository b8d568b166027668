// Builds small Bento containers byte by byte for the reader's tests: either
// TOC form, either container byte order, values split into segments.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tovak::test {

class BentoFixture {
 public:
  // format 1: 24-byte TOC entries; format 2: byte-coded TOC.
  BentoFixture(int format, bool bigEndianContainer) : format_(format), be_(bigEndianContainer) {}

  // A value of an object's property, split into `pieces` segments (1 piece
  // of at most 4 bytes is stored immediately unless atOffset).
  void Value(uint32_t object, const std::string& property, const std::string& type,
             const std::vector<uint8_t>& bytes, int pieces = 1, bool atOffset = false);
  // The whole file: data, padding, TOC, label (48-byte form if extended),
  // then `junk` trailing bytes.
  std::vector<uint8_t> Build(bool extendedLabel = false, size_t junk = 0);

  // Integers in a given order, for value bytes.
  static std::vector<uint8_t> U16(uint16_t v, bool be);
  static std::vector<uint8_t> U32(uint32_t v, bool be);

 private:
  struct Row {
    uint32_t object, property, type;
    std::vector<std::pair<uint64_t, uint64_t>> segments;  // offset, length
    std::vector<uint8_t> immediate;
    bool isImmediate = false;
  };
  uint32_t NameId(const std::string& name, uint32_t nameProperty);
  void PutC32(std::vector<uint8_t>& out, uint32_t v) const;

  int format_;
  bool be_;
  std::vector<uint8_t> data_;
  std::vector<Row> rows_;
  std::map<std::string, uint32_t> names_;
  uint32_t nextId_ = 0x10000;
};

}  // namespace tovak::test
