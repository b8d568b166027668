// The modal export settings dialog (dialog resource 202).
#pragma once
#include <windows.h>

#include "platform/user_interface.h"

namespace tovak {

// Runs the dialog owned by `owner`, opening with `selection`. True on OK with
// the selection written back; false on Cancel, on the close box or when the
// dialog could not be shown (selection unchanged).
bool RunSettingsDialogWindow(HWND owner, SettingsSelection& selection);

}  // namespace tovak
