/*
 * Looks the variable up in the wide environment, converting its name and value between UTF-8 and
 * UTF-16; empty when unset.
 */
#include <cstdlib>

#include "host/host_environment.h"
#include "platform/win32/wide_text.h"

namespace tovak::host {

std::string EnvironmentVariable(const char* name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value ? Utf8FromWide(value) : "";
}

}  // namespace tovak::host
