// The "gs_nonprogressbar" window class: the busy bar as a window. Each window
// keeps its own BusyBar state, ticks it from a window timer, answers the bar's
// messages (get/set interval, get/set block count), stops and resets on
// disable, and paints its blocks with the shared geometry function, themed
// when a visual theme is active and plainly otherwise.
//
// The class is registered while the module is loaded: a static object of
// this file registers it at load and unregisters it at unload.
#pragma once
#include <windows.h>

#include "platform/busy_bar.h"
#include "platform/win32/visual_theme.h"

namespace tovak {

// The id of the window timer that advances the bar.
inline constexpr UINT_PTR kBusyBarTimerId = 1;

// The window style bit that turns themed drawing off.
inline constexpr LONG kBusyBarPlainStyle = 0x8000;

bool IsBusyBarWindowClassRegistered();

// How the bar's blocks are placed in `bar` right now: its client area and,
// when themed, the theme's bar rectangle and chunk width.
BusyBarLayoutInput MeasureBusyBarWindow(HWND bar);

// Paints the bar into `dc` (the window's own or one passed with
// WM_PRINTCLIENT). `themes` supplies the visual theme.
void PaintBusyBarWindow(HWND bar, HDC dc, const RECT* clip, ThemeLibrary& themes);

}  // namespace tovak
