// The full file name of a loaded module, in UTF-8.
#pragma once
#include <windows.h>

#include <string>

namespace tovak {

// Empty when the module is null or its name cannot be read.
std::string ModuleFileName(HMODULE module);

}  // namespace tovak
