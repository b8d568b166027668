#include <cstdlib>

#include "host/host_environment.h"
#include "host/wide_text_win32.h"

namespace tovak::host {

std::string EnvironmentVariable(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  return value ? Utf8(value) : "";
}

}  // namespace tovak::host
