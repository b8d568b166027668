#include "platform/win32/module_instance.h"

namespace tovak {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // The module stays loaded while its own code runs; no reference is taken.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace tovak
