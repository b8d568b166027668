// GetVersionString (slot 2): the version of the library's own file.
#include <cstdio>

#include "platform/module_version.h"
#include "plugin/omf_plugin.h"
#include "plugin/slot_guard.h"

namespace tovak {

const char* OmfPlugin::GetVersionString() noexcept {
  // One buffer for every call, as the host expects: it copies the text
  // before it asks again.
  static char buffer[64];
  // "0.0" when the version cannot be read at all; nothing is shown to the
  // user for that, so no message either.
  try {
    const std::string text = FormatVersion(LoadLibraryVersion());
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  } catch (...) {
    std::snprintf(buffer, sizeof buffer, "0.0");
  }
  return buffer;
}

}  // namespace tovak
