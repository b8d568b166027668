// The non-blocking message pump of a modeless window.
#pragma once
#include <windows.h>

namespace tovak {

// Takes every message waiting for `window` and its child windows off this
// thread's queue and dispatches it (keyboard messages through the dialog
// manager), then returns; never waits.
void PumpWindowMessages(HWND window);

}  // namespace tovak
