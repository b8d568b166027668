/*
 * A stream buffer that collects written text in held_ until Release is called or more than limit_
 * bytes arrive. After that it writes straight to target_. TakeHeld lets a caller keep the held
 * text away from target_ altogether.
 */
#include "host/held_output.h"

namespace tovak::host {

void HeldOutput::Release() {
  // Writes at most once; a second Release writes nothing.
  if (!released_) std::fwrite(held_.data(), 1, held_.size(), target_);
  held_.clear();
  released_ = true;
}

std::string HeldOutput::TakeHeld() {
  std::string taken;
  taken.swap(held_);
  return taken;
}

HeldOutput::int_type HeldOutput::overflow(int_type c) {
  // eof is a flush request, not a character, and succeeds without writing.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize HeldOutput::xsputn(const char* text, std::streamsize count) {
  if (!released_) {
    held_.append(text, static_cast<size_t>(count));
    // The write that crosses the limit goes out together with everything held before it.
    if (held_.size() > limit_) Release();
    return count;
  }
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(count), target_));
}

}  // namespace tovak::host
