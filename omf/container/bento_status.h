// The outcome of a container call. The container knows nothing of OMF; the
// object level turns these into the toolkit's status numbers in one place.
#pragma once
#include <cstdint>

namespace tovak::omf {

class [[nodiscard]] BentoStatus {
 public:
  enum Code : int32_t {
    kOk = 0,
    kOpenFailed,    // the file cannot be opened for reading
    kNotContainer,  // no container label
    kBadLabel,      // a label whose fields are impossible
    kBadToc,        // the table of contents is corrupt
    kReadFailed,    // reading failed (I/O error, truncation)
    kTooLarge,      // a count or size beyond what we accept
    kBadValue,      // a value whose size or place is impossible
    kCreateFailed,  // the file cannot be created
    kWriteFailed,   // writing failed (disk full, I/O error)
    kFileTooLarge,  // the file would reach 4 GiB
    kNotWritable,   // not created for writing, or already finished
    kWrongOrder,    // a call made out of order
  };

  constexpr BentoStatus(Code code = kOk) : code_(code) {}  // NOLINT: statuses are returned as codes
  // True when the call failed, so `if (BentoStatus s = f()) return s;` passes failures up.
  constexpr explicit operator bool() const { return code_ != kOk; }
  constexpr Code code() const { return code_; }
  friend constexpr bool operator==(BentoStatus, BentoStatus) = default;

 private:
  Code code_;
};

}  // namespace tovak::omf
