#include <windows.h>

#include "host/plugin_loader.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tovak::host {

namespace {

bool HasFolder(const std::string& path) {
  return path.find_first_of("/\\") != std::string::npos || (path.size() >= 2 && path[1] == ':');
}

}  // namespace

std::string ExplicitLibraryPath(const std::string& named) { return HasFolder(named) ? named : ".\\" + named; }

PluginLibrary::~PluginLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool PluginLibrary::Load(const std::string& path) {
  // The library's own dependencies are searched for beside it, not beside
  // tovakomf.exe; no error box may wait for a click.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExW(WideFromUtf8(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  SetErrorMode(previousMode);
  if (!module) {
    error_ = "cannot load " + path + ": " + SystemErrorText(error);
    return false;
  }
  handle_ = module;
  // The object is data, but GetProcAddress gives every export as a function.
  auto* symbol = reinterpret_cast<void*>(GetProcAddress(module, TOVAK_PLUGIN_SYMBOL));
  if (!symbol) {
    error_ = path + " has no '" TOVAK_PLUGIN_SYMBOL "' object";
    return false;
  }
  plugin_ = static_cast<TovakPluginInterface*>(symbol);
  return true;
}

}  // namespace tovak::host
