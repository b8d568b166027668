#include <cstdlib>
#include <cstring>

#include "platform/terminal_user_interface.h"
#include "platform/user_interface.h"
#include "platform/win32/windows_user_interface.h"

namespace tovak {

// Windows by default; TOVAK_UI=terminal (or noninteractive) picks the
// terminal implementation, so that hosts and test runs open no window.
std::unique_ptr<UserInterface> MakePlatformUserInterface() {
  const char* mode = std::getenv(kUserInterfaceEnvironment);
  if (mode && (std::strcmp(mode, "terminal") == 0 || std::strcmp(mode, "noninteractive") == 0))
    return std::make_unique<TerminalUserInterface>();
  return std::make_unique<WindowsUserInterface>();
}

}  // namespace tovak
