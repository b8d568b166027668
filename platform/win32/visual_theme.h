// The visual-theme functions, looked up by name in a theme library loaded on
// first need. Where the library or a function is missing, a fallback answers:
// not themed, no theme data, and failure for drawing and sizes, so callers
// draw plainly.
#pragma once
#include <windows.h>

#include <mutex>
#include <string>

namespace tovak {

using ThemeHandle = HANDLE;

// Part and state numbers of the progress-bar theme class "Progress".
inline constexpr int kThemeProgressBarPart = 1;
inline constexpr int kThemeProgressChunkPart = 3;
inline constexpr int kThemeNormalState = 1;

class ThemeLibrary {
 public:
  explicit ThemeLibrary(std::wstring fileName);
  ~ThemeLibrary();
  ThemeLibrary(const ThemeLibrary&) = delete;
  ThemeLibrary& operator=(const ThemeLibrary&) = delete;

  bool IsAppThemed();
  ThemeHandle OpenThemeData(HWND window, const wchar_t* classList);
  void CloseThemeData(ThemeHandle theme);
  HRESULT DrawThemeBackground(ThemeHandle theme, HDC dc, int part, int state, const RECT& rect, const RECT* clip);
  // The smallest size the theme draws the part at.
  HRESULT GetThemePartMinimumSize(ThemeHandle theme, HDC dc, int part, int state, SIZE& size);
  HRESULT GetThemeBackgroundContentRect(ThemeHandle theme, HDC dc, int part, int state, const RECT& bounds,
                                        RECT& content);

 private:
  using IsAppThemedFunction = BOOL(WINAPI*)();
  using OpenThemeDataFunction = ThemeHandle(WINAPI*)(HWND, LPCWSTR);
  using CloseThemeDataFunction = HRESULT(WINAPI*)(ThemeHandle);
  using DrawThemeBackgroundFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*, const RECT*);
  using GetThemePartSizeFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*, int, SIZE*);
  using GetThemeBackgroundContentRectFunction = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*, RECT*);

  void Load();

  std::wstring fileName_;
  std::once_flag loaded_;
  HMODULE library_ = nullptr;
  IsAppThemedFunction isAppThemed_ = nullptr;
  OpenThemeDataFunction openThemeData_ = nullptr;
  CloseThemeDataFunction closeThemeData_ = nullptr;
  DrawThemeBackgroundFunction drawThemeBackground_ = nullptr;
  GetThemePartSizeFunction getThemePartSize_ = nullptr;
  GetThemeBackgroundContentRectFunction getThemeBackgroundContentRect_ = nullptr;
};

// The system's theme library, "UxTheme.dll".
ThemeLibrary& SystemThemeLibrary();

}  // namespace tovak
