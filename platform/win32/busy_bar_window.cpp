#include "platform/win32/busy_bar_window.h"

#include <new>

namespace tovak {

namespace {

constexpr wchar_t kClassName[] = L"gs_nonprogressbar";

// The theme data of the bar while one paint or measure runs.
class BarTheme {
 public:
  BarTheme(HWND bar, ThemeLibrary& themes) : themes_(themes) {
    // Themed drawing needs all three: an active theme, theme data for the
    // progress bar, and the window not asking for plain drawing.
    if ((GetWindowLongW(bar, GWL_STYLE) & kBusyBarPlainStyle) != 0) return;
    if (!themes_.IsAppThemed()) return;
    theme_ = themes_.OpenThemeData(bar, L"Progress");
  }
  ~BarTheme() { themes_.CloseThemeData(theme_); }
  BarTheme(const BarTheme&) = delete;
  BarTheme& operator=(const BarTheme&) = delete;

  ThemeHandle handle() const { return theme_; }

 private:
  ThemeLibrary& themes_;
  ThemeHandle theme_ = nullptr;
};

BusyBarRect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BusyBarLayoutInput Measure(HWND bar, HDC dc, const BarTheme& theme, ThemeLibrary& themes) {
  RECT client{};
  GetClientRect(bar, &client);
  BusyBarLayoutInput input;
  input.client = FromRect(client);
  if (!theme.handle()) return input;
  input.style = BusyBarStyle::Themed;
  RECT content = client;
  if (FAILED(themes.GetThemeBackgroundContentRect(theme.handle(), dc, kThemeProgressBarPart, kThemeNormalState, client,
                                                  content)))
    content = client;
  input.themedContent = FromRect(content);
  SIZE chunk{};
  if (SUCCEEDED(themes.GetThemePartMinimumSize(theme.handle(), dc, kThemeProgressChunkPart, kThemeNormalState, chunk)))
    input.themedBlockWidth = chunk.cx;
  return input;
}

BusyBar* StateOf(HWND bar) { return reinterpret_cast<BusyBar*>(GetWindowLongPtrW(bar, GWLP_USERDATA)); }

void StartTimer(HWND bar, const BusyBar& state) { SetTimer(bar, kBusyBarTimerId, state.GetInterval(), nullptr); }

void RepaintNow(HWND bar) {
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

LRESULT CALLBACK BusyBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  BusyBar* state = StateOf(bar);
  switch (message) {
    case WM_CREATE: {
      // No exception may leave a window procedure; without memory the
      // window is simply not created.
      state = new (std::nothrow) BusyBar();
      if (!state) return -1;
      SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
      state->SetBlockCount(5);
      state->SetInterval(15);
      if (IsWindowEnabled(bar))
        StartTimer(bar, *state);
      else
        state->Disable();
      return 0;
    }
    case WM_NCDESTROY:
      KillTimer(bar, kBusyBarTimerId);
      SetWindowLongPtrW(bar, GWLP_USERDATA, 0);
      delete state;
      return 0;
    case WM_ENABLE:
      if (!state) break;
      if (wParam) {
        state->Enable();
        StartTimer(bar, *state);
      } else {
        KillTimer(bar, kBusyBarTimerId);
        state->Disable();
        RepaintNow(bar);
      }
      return 0;
    case WM_TIMER:
      if (!state || wParam != kBusyBarTimerId) break;
      state->Tick(MeasureBusyBarWindow(bar));
      RepaintNow(bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(bar, &paint);
      PaintBusyBarWindow(bar, dc, &paint.rcPaint, SystemThemeLibrary());
      EndPaint(bar, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintBusyBarWindow(bar, reinterpret_cast<HDC>(wParam), nullptr, SystemThemeLibrary());
      return 0;
    case kBusyBarGetInterval:
    case kBusyBarSetInterval:
    case kBusyBarGetBlockCount:
    case kBusyBarSetBlockCount: {
      if (!state) return 0;
      const uint32_t result = state->HandleMessage(message, static_cast<uint32_t>(wParam));
      if (message == kBusyBarSetInterval && IsWindowEnabled(bar)) StartTimer(bar, *state);
      return result;
    }
    default:
      break;
  }
  return DefWindowProcW(bar, message, wParam, lParam);
}

// Registers the class for as long as this module is loaded. The class is
// global to the process and registered under the program's instance, so the
// dialogs of any module find it by name.
class BusyBarClassRegistration {
 public:
  BusyBarClassRegistration() : instance_(GetModuleHandleW(nullptr)) {
    WNDCLASSW windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = BusyBarProcedure;
    windowClass.hInstance = instance_;
    windowClass.lpszClassName = kClassName;
    // Another copy of this code in the process (the program and a loaded
    // DLL) may have registered it first; then that copy owns it.
    registered_ = RegisterClassW(&windowClass) != 0;
  }
  ~BusyBarClassRegistration() {
    if (registered_) UnregisterClassW(kClassName, instance_);
  }
  BusyBarClassRegistration(const BusyBarClassRegistration&) = delete;
  BusyBarClassRegistration& operator=(const BusyBarClassRegistration&) = delete;

 private:
  HINSTANCE instance_;
  bool registered_ = false;
};

const BusyBarClassRegistration gRegistration;

}  // namespace

bool IsBusyBarWindowClassRegistered() {
  WNDCLASSW found{};
  return GetClassInfoW(GetModuleHandleW(nullptr), kClassName, &found) != 0;
}

BusyBarLayoutInput MeasureBusyBarWindow(HWND bar) {
  ThemeLibrary& themes = SystemThemeLibrary();
  BarTheme theme(bar, themes);
  HDC dc = GetDC(bar);
  const BusyBarLayoutInput input = Measure(bar, dc, theme, themes);
  ReleaseDC(bar, dc);
  return input;
}

void PaintBusyBarWindow(HWND bar, HDC dc, const RECT* clip, ThemeLibrary& themes) {
  BarTheme theme(bar, themes);
  const BusyBarLayoutInput input = Measure(bar, dc, theme, themes);
  RECT client{input.client.left, input.client.top, input.client.right, input.client.bottom};
  if (theme.handle()) {
    themes.DrawThemeBackground(theme.handle(), dc, kThemeProgressBarPart, kThemeNormalState, client, clip);
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  }
  const BusyBar* state = StateOf(bar);
  if (!state) return;
  const BusyBarLayout layout = state->Layout(input);
  for (uint32_t i = 0; i < layout.drawnCount; ++i) {
    const RECT block{layout.blocks[i].left, layout.bar.top, layout.blocks[i].right, layout.bar.bottom};
    if (theme.handle())
      themes.DrawThemeBackground(theme.handle(), dc, kThemeProgressChunkPart, kThemeNormalState, block, nullptr);
    else
      FillRect(dc, &block, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

}  // namespace tovak
