// The system's own text for a Win32 error code, in UTF-8.
#pragma once
#include <windows.h>

#include <string>

namespace tovak {

// "error 5" style text when the system has none for the code.
std::string SystemErrorText(DWORD code);

}  // namespace tovak
