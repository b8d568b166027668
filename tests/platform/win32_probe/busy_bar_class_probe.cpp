// The busy bar's window class lives exactly as long as the DLL: absent
// before it is loaded, registered (global to the process) while it is
// loaded, and gone after it is unloaded. This program links nothing of the
// library, so the only registration is the DLL's own.
// Usage: win32_busy_bar_class_probe <path of TovakOMF.dll>
#include <windows.h>

#include <cstdio>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  ++failures;
}

bool Registered(UINT* style) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), L"gs_nonprogressbar", &info)) return false;
  if (style) *style = info.style;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: win32_busy_bar_class_probe <TovakOMF.dll>\n");
    return 2;
  }
  Check(!Registered(nullptr), "the class does not exist before the DLL is loaded");
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  UINT style = 0;
  Check(Registered(&style), "the class is registered while the DLL is loaded");
  Check((style & CS_GLOBALCLASS) != 0, "the class is global to the process");
  HWND bar = CreateWindowExW(0, L"gs_nonprogressbar", L"", WS_POPUP, 0, 0, 100, 12, nullptr, nullptr, nullptr, nullptr);
  Check(bar != nullptr, "a window of the class can be made");
  Check(bar && SendMessageW(bar, 1026, 0, 0) == 5, "the window answers with its block count");
  if (bar) DestroyWindow(bar);
  FreeLibrary(library);
  Check(!Registered(nullptr), "the class is gone after the DLL is unloaded");
  return failures == 0 ? 0 : 1;
}
