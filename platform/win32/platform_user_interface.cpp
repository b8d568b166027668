// The user interface a Windows build starts with: real windows by default.
// With TOVAK_UI=terminal or TOVAK_UI=noninteractive in the environment (a
// console host such as tovakomf.exe, test runs) the terminal implementation
// is used instead, which never opens a window.
#include "platform/terminal_user_interface.h"
#include "platform/user_interface.h"
#include "platform/win32/windows_user_interface.h"

namespace tovak {

std::unique_ptr<UserInterface> MakePlatformUserInterface() {
  if (TerminalUserInterfaceChosen()) return std::make_unique<TerminalUserInterface>();
  return std::make_unique<WindowsUserInterface>();
}

}  // namespace tovak
