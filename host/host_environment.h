// The stand-in's environment variables, as UTF-8 texts.
#pragma once
#include <string>

namespace tovak::host {

// The variable's value; empty when it is not set.
std::string EnvironmentVariable(const char* name);

}  // namespace tovak::host
