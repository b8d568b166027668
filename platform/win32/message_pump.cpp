#include "platform/win32/message_pump.h"

namespace tovak {

namespace {

// A timer that falls due again while its last tick is handled would keep the
// queue from ever running empty; a pump takes at most this many messages per
// window and leaves the rest for the next one.
constexpr int kMessagesPerWindow = 64;

// Takes the messages waiting for one window.
void PumpOne(HWND dialog, HWND target) {
  MSG message{};
  // The dialog may be destroyed by a message dispatched here (a Cancel that
  // closes it); stop then, as nothing more is addressed to it.
  for (int taken = 0; taken < kMessagesPerWindow && IsWindow(dialog); ++taken) {
    if (!PeekMessageW(&message, target, 0, 0, PM_REMOVE)) return;
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

void PumpWindowMessages(HWND window) {
  // A window filter does not reliably take the timers of child windows, so
  // each control is asked for by its own handle. The next control is found
  // before a message is dispatched: the window may be gone after it.
  HWND child = GetWindow(window, GW_CHILD);
  PumpOne(window, window);
  while (child && IsWindow(window)) {
    HWND next = GetWindow(child, GW_HWNDNEXT);
    PumpOne(window, child);
    child = next;
  }
}

}  // namespace tovak
