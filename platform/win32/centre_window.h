// Placing a dialog over the window that owns it.
#pragma once
#include <windows.h>

namespace tovak {

// Centres `window` on `owner`, or on the screen's work area when there is no
// owner or the owner is minimised. Leaves size and window order alone.
void CentreWindow(HWND window, HWND owner);

}  // namespace tovak
