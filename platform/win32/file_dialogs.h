// The system's open-file dialog, plain for choosing a file to import and with
// the Skip panel (dialog resource 103) for locating a missing media file.
#pragma once
#include <windows.h>

#include <string>

#include "platform/user_interface.h"

namespace tovak {

// "Name|pattern|Name|pattern||" as the dialog takes it: each part ended by a
// null character and the list by a second one. Empty for an empty filter.
std::wstring DialogFilter(const std::string& filter);

// True with the chosen path; false when cancelled.
bool ShowOpenFileDialog(HWND owner, const OpenFileRequest& request, std::string& chosenPath);

// Asks until the user picks a file named exactly as expected, skips (Skip,
// or Skip with Ctrl held for skip all) or cancels.
LocateAnswer ShowLocateDialog(HWND owner, const LocateRequest& request, std::string& chosenPath);

}  // namespace tovak
