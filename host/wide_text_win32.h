// UTF-8 inside the stand-in, UTF-16 at every Win32 call.
#pragma once
#include <string>

namespace tovak::host {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace tovak::host
