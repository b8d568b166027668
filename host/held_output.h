// Output held back until it is known to be wanted. The OMF listing prints
// its reason for failing on the stream it lists to; held, that reason can go
// to standard error alone. Output beyond the limit is a listing under way:
// it is released and passes straight through from then on.
#pragma once
#include <cstdio>
#include <streambuf>
#include <string>

namespace tovak::host {

class HeldOutput final : public std::streambuf {
 public:
  HeldOutput(std::FILE* target, size_t limit) : target_(target), limit_(limit) {}

  // Writes what is held and lets everything after it through.
  void Release();
  // What is held, taken back unwritten; empty once released.
  std::string TakeHeld();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  std::FILE* target_;
  size_t limit_;
  bool released_ = false;
  std::string held_;
};

}  // namespace tovak::host
