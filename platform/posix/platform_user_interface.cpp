/*
 * On POSIX the platform user interface is the terminal-based one.
 */
#include "platform/terminal_user_interface.h"
#include "platform/user_interface.h"

namespace tovak {

std::unique_ptr<UserInterface> MakePlatformUserInterface() { return std::make_unique<TerminalUserInterface>(); }

}  // namespace tovak
