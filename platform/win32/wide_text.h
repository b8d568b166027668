// UTF-8 text of the product to and from the UTF-16 text of Win32 calls.
#pragma once
#include <string>
#include <string_view>

namespace tovak {

// UTF-16 of a UTF-8 text. Bytes that are no valid UTF-8 are read in the
// system's ANSI code page instead, as names written by older Windows
// programs into OMF and ADL files hold them.
std::wstring WideFromUtf8(std::string_view text);

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tovak
