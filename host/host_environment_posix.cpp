/*
 * Reads a variable with getenv, empty when unset.
 */
#include <cstdlib>

#include "host/host_environment.h"

namespace tovak::host {

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace tovak::host
