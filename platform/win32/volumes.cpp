/*
 * Lists each lettered drive whose volume information can be read, as its label in UTF-8 with its
 * "X:" name; drives whose information cannot be read, such as a removable drive with no medium,
 * are left out.
 */
#include "platform/volumes.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tovak {

std::vector<VolumeInfo> ListVolumes() {
  std::vector<VolumeInfo> volumes;
  // A drive without a medium would otherwise ask the user to insert one.
  DWORD savedMode = 0;
  // The earlier mode is put back only if this call succeeded.
  const bool modeSet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &savedMode);
  const DWORD drives = GetLogicalDrives();
  // Bit 0 stands for A, bit 2 for C: a mask of 0b101 gives A and C.
  for (int bit = 0; bit < 26; ++bit) {
    if ((drives & (DWORD{1} << bit)) == 0) continue;
    const wchar_t letter = static_cast<wchar_t>(L'A' + bit);
    const wchar_t root[] = {letter, L':', L'\\', L'\0'};
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) continue;
    const char drive[] = {static_cast<char>('A' + bit), ':', '\0'};
    volumes.push_back({Utf8FromWide(label), drive});
  }
  if (modeSet) SetThreadErrorMode(savedMode, nullptr);
  return volumes;
}

}  // namespace tovak
