/*
 * Centres a window on its owner or the work area, moving it without resizing.
 */
#include "platform/win32/centre_window.h"

namespace tovak {

void CentreWindow(HWND window, HWND owner) {
  RECT around{};
  if (!owner || IsIconic(owner) || !GetWindowRect(owner, &around))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
  RECT own{};
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // Owner spanning 0-800 and a 200-wide window give left 300; a wider window gets a negative
  // offset.
  const int left = around.left + ((around.right - around.left) - width) / 2;
  const int top = around.top + ((around.bottom - around.top) - height) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tovak
