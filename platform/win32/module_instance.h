// The module (DLL or program) this code is linked into, whose resources hold
// the dialogs.
#pragma once
#include <windows.h>

namespace tovak {

// Found from an address inside the module, so it names the DLL when the code
// runs in the DLL and the program when a test links the code statically.
HINSTANCE ThisModule();

}  // namespace tovak
