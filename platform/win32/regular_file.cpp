#include "platform/regular_file.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tovak {

// The file attributes do not tell a device from a file ("NUL" and "CON.wav"
// name devices in every folder), so the path is opened without any access,
// which neither reads nor blocks, and the handle's type is asked.
PathKind KindOfPath(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.empty()) return PathKind::Missing;
  HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Something may be there that cannot be opened even so (in use, no
    // rights); its attributes still say whether it is a folder.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Other : PathKind::RegularFile;
  }
  PathKind kind = PathKind::Other;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    kind = PathKind::RegularFile;
  CloseHandle(handle);
  return kind;
}

}  // namespace tovak
