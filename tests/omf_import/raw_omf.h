// OMF files assembled object by object, for the import rules our creation
// calls cannot make: gain effects with constant and varying values, nested
// scopes, older-form track groups and PVOL levels. Little-endian throughout.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "omf/toolkit/omf_toolkit.h"

namespace tovak::test {

class RawOmf {
 public:
  explicit RawOmf(bool is2x) : is2x_(is2x) {}

  // A new object of the class (four characters).
  uint32_t New(const char* cls);
  // A mob listed in the header.
  uint32_t NewMob(const char* cls);

  void Int(uint32_t object, const char* property, const char* type, int64_t value, int size);
  void Str(uint32_t object, const char* property, const std::string& text);
  void Rational(uint32_t object, const char* property, const char* type, int32_t numerator, int32_t denominator);
  void Uid(uint32_t object, const char* property, const omfUID_t& id);
  void Ref(uint32_t object, const char* property, uint32_t target);
  void Refs(uint32_t object, const char* property, const std::vector<uint32_t>& targets);
  void Bytes(uint32_t object, const char* property, const char* type, const std::vector<uint8_t>& bytes);

  std::vector<uint8_t> Build();

 private:
  struct Property {
    std::string name, type;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> RefBytes(uint32_t target) const;

  bool is2x_;
  uint32_t next_ = 0x100000;
  std::map<uint32_t, std::vector<Property>> objects_;
  std::vector<uint32_t> mobs_;
};

}  // namespace tovak::test
