/*
 * Implements the Windows user interface by casting each owner handle to an HWND and forwarding
 * every call to the dialog functions it includes. For a message box, the text and caption are
 * first converted from UTF-8 to UTF-16 for MessageBoxW. The dialogs return their answers through
 * the caller's out parameters. The progress surface is created on the heap and handed to the
 * caller, who then owns it.
 */
#include "platform/win32/windows_user_interface.h"

#include <windows.h>

#include "platform/win32/file_dialogs.h"
#include "platform/win32/progress_dialog.h"
#include "platform/win32/settings_dialog.h"
#include "platform/win32/wide_text.h"

namespace tovak {

namespace {

// The owner is cast straight to an HWND, so a null owner stays null, which MessageBoxW takes as a
// box with no owner window.
HWND Window(WindowHandle owner) { return static_cast<HWND>(owner); }

// Information, and any value outside the enum, falls through the switch to MB_ICONINFORMATION.
UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return MB_ICONERROR;
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Information:
      break;
  }
  return MB_ICONINFORMATION;
}

}  // namespace

void WindowsUserInterface::ShowMessage(WindowHandle owner, const std::string& text, const std::string& caption,
                                       MessageIcon icon) {
  // MB_OK gives a single button, so the return value carries no choice and is not read; the call
  // blocks until the box is closed.
  MessageBoxW(Window(owner), WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK | IconStyle(icon));
}

bool WindowsUserInterface::OpenFileDialog(WindowHandle owner, const OpenFileRequest& request, std::string& chosenPath) {
  return ShowOpenFileDialog(Window(owner), request, chosenPath);
}

bool WindowsUserInterface::RunSettingsDialog(WindowHandle owner, SettingsSelection& selection) {
  return RunSettingsDialogWindow(Window(owner), selection);
}

LocateAnswer WindowsUserInterface::LocateFile(WindowHandle owner, const LocateRequest& request,
                                              std::string& chosenPath) {
  return ShowLocateDialog(Window(owner), request, chosenPath);
}

std::unique_ptr<ProgressSurface> WindowsUserInterface::OpenProgressSurface(WindowHandle owner,
                                                                           const std::string& title) {
  // The caller owns the returned surface, and the surface is closed when that unique_ptr is
  // released.
  return std::make_unique<ProgressDialogSurface>(Window(owner), title);
}

}  // namespace tovak
