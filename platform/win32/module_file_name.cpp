#include "platform/win32/module_file_name.h"

#include "platform/win32/wide_text.h"

namespace tovak {

std::string ModuleFileName(HMODULE module) {
  if (module == nullptr) return {};
  // The call cuts a long name to the buffer without saying so other than by
  // filling it: grow until the name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return Utf8FromWide(name);
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

}  // namespace tovak
