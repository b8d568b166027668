// The one way the library tells the user something.
#pragma once
#include <string>

#include "platform/user_interface.h"

namespace tovak {

// Shows a message box owned by `owner`, or, when that is none, by the window
// that Import or ShowExportSettings last received.
void ReportMessage(WindowHandle owner, const std::string& text, const std::string& caption, MessageIcon icon);

// Remembers the owner of later messages that name none.
void SetDefaultMessageOwner(WindowHandle owner);

}  // namespace tovak
