#include <windows.h>

#include "host/plugin_loader.h"
#include "host/wide_text_win32.h"

namespace tovak::host {

namespace {

// The system's text for an error number, without its line end.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length && text ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return Utf8(message);
}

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
  HMODULE module = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  SetErrorMode(previousMode);
  if (!module) {
    error_ = "cannot load " + path + ": " + SystemMessage(error);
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
