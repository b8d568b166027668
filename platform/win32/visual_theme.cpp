#include "platform/win32/visual_theme.h"

#include <utility>

namespace tovak {

namespace {

// The size kind GetThemePartSize takes for the smallest size of a part.
constexpr int kThemeMinimumSize = 0;

template <typename Function>
Function Look(HMODULE library, const char* name) {
  if (!library) return nullptr;
  // The library exports plain functions; the cast goes through the generic
  // procedure type the loader hands out.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

ThemeLibrary::ThemeLibrary(std::wstring fileName) : fileName_(std::move(fileName)) {}

ThemeLibrary::~ThemeLibrary() {
  if (library_) FreeLibrary(library_);
}

void ThemeLibrary::Load() {
  std::call_once(loaded_, [this] {
    library_ = LoadLibraryW(fileName_.c_str());
    isAppThemed_ = Look<IsAppThemedFunction>(library_, "IsAppThemed");
    openThemeData_ = Look<OpenThemeDataFunction>(library_, "OpenThemeData");
    closeThemeData_ = Look<CloseThemeDataFunction>(library_, "CloseThemeData");
    drawThemeBackground_ = Look<DrawThemeBackgroundFunction>(library_, "DrawThemeBackground");
    getThemePartSize_ = Look<GetThemePartSizeFunction>(library_, "GetThemePartSize");
    getThemeBackgroundContentRect_ =
        Look<GetThemeBackgroundContentRectFunction>(library_, "GetThemeBackgroundContentRect");
  });
}

bool ThemeLibrary::IsAppThemed() {
  Load();
  return isAppThemed_ && isAppThemed_();
}

ThemeHandle ThemeLibrary::OpenThemeData(HWND window, const wchar_t* classList) {
  Load();
  return openThemeData_ ? openThemeData_(window, classList) : nullptr;
}

void ThemeLibrary::CloseThemeData(ThemeHandle theme) {
  Load();
  if (theme && closeThemeData_) closeThemeData_(theme);
}

HRESULT ThemeLibrary::DrawThemeBackground(ThemeHandle theme, HDC dc, int part, int state, const RECT& rect,
                                          const RECT* clip) {
  Load();
  return drawThemeBackground_ ? drawThemeBackground_(theme, dc, part, state, &rect, clip) : E_FAIL;
}

HRESULT ThemeLibrary::GetThemePartMinimumSize(ThemeHandle theme, HDC dc, int part, int state, SIZE& size) {
  Load();
  return getThemePartSize_ ? getThemePartSize_(theme, dc, part, state, nullptr, kThemeMinimumSize, &size) : E_FAIL;
}

HRESULT ThemeLibrary::GetThemeBackgroundContentRect(ThemeHandle theme, HDC dc, int part, int state, const RECT& bounds,
                                                    RECT& content) {
  Load();
  return getThemeBackgroundContentRect_ ? getThemeBackgroundContentRect_(theme, dc, part, state, &bounds, &content)
                                        : E_FAIL;
}

ThemeLibrary& SystemThemeLibrary() {
  // Never destroyed: unloading a system library while our own module is
  // being unloaded is not allowed, and the process keeps it anyway.
  static ThemeLibrary* library = new ThemeLibrary(L"UxTheme.dll");
  return *library;
}

}  // namespace tovak
