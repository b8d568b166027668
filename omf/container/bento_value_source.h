// A value inside the container read as a byte source, so file images stored
// in a value (embedded audio) are walked like files on disk.
#pragma once
#include "bytes/byte_source.h"
#include "omf/container/bento_container.h"

namespace tovak::omf {

class BentoValueSource final : public ByteSource {
 public:
  BentoValueSource(BentoContainer& container, const BentoValue& value) : container_(container), value_(value) {}

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    if (offset >= value_.length || count == 0) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, value_.length - offset));
    if (BentoStatus s = container_.ReadValue(value_, offset, buffer, n)) {
      status_ = s;
      return 0;
    }
    return n;
  }
  bool Failed() const override { return status_ != BentoStatus::kOk; }
  // Why the last failed read failed.
  BentoStatus status() const { return status_; }

 private:
  BentoContainer& container_;
  const BentoValue& value_;
  BentoStatus status_;
};

}  // namespace tovak::omf
