// GetVersionString (slot 2): the version of the library's own file.
#include <cstdio>

#include "platform/module_version.h"
#include "plugin/omf_plugin.h"

namespace tovak {

const char* OmfPlugin::GetVersionString() {
  // One buffer for every call, as the host expects: it copies the text
  // before it asks again.
  static char buffer[64];
  try {
    const std::string text = FormatVersion(LoadLibraryVersion());
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  } catch (const std::exception&) {
    std::snprintf(buffer, sizeof buffer, "0.0");
  }
  return buffer;
}

}  // namespace tovak
