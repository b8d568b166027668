/*
 * Returns the first candidate that is a regular file, in list order.
 */
#include "host/library_search.h"

#include "platform/regular_file.h"

namespace tovak::host {

std::string FindLibrary(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates)
    if (IsRegularFile(candidate)) return candidate;
  return {};
}

}  // namespace tovak::host
