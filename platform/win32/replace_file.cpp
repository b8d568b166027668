#include "platform/replace_file.h"

#include <windows.h>

#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tovak {

// MoveFileExW replaces an existing target in one step; the C library's
// rename() refuses when the target exists.
bool ReplaceWithFile(const std::string& finished, const std::string& target, std::string* reason) {
  const std::wstring from = WideFromUtf8(finished);
  const std::wstring to = WideFromUtf8(target);
  if (!from.empty() && !to.empty() &&
      MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD error = (from.empty() || to.empty()) ? ERROR_INVALID_NAME : GetLastError();
  if (reason) *reason = SystemErrorText(error);
  return false;
}

}  // namespace tovak
