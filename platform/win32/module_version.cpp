#include "platform/module_version.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/win32/module_file_name.h"
#include "platform/win32/wide_text.h"

namespace tovak {

const char kLibraryFileName[] = "TovakOMF.DLL";

// Only modules already loaded are matched; nothing is loaded here, and the result is empty when no
// module of that name is present.
std::string FindLoadedModule(std::string_view fileName) {
  if (fileName.empty()) return {};
  // A name with a folder would make the system look for that file instead
  // of among the loaded modules.
  if (fileName.find_first_of("/\\") != std::string_view::npos) return {};
  const std::wstring name = WideFromUtf8(fileName);
  // An empty converted name is treated as no module rather than passed to the system.
  HMODULE module = name.empty() ? nullptr : GetModuleHandleW(name.c_str());
  return module ? ModuleFileName(module) : std::string();
}

namespace {

// One string of the version information's string table; empty when absent.
std::string VersionString(const std::vector<unsigned char>& block, WORD language, WORD codePage,
                          const wchar_t* name) {
  wchar_t query[96];
  // The language and code page form eight hex digits in the key: language 0x0409 with code page
  // 0x04b0 gives "\StringFileInfo\040904b0\ProductName".
  std::swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage,
                name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), query, &value, &length) || value == nullptr || length == 0) return {};
  // The length counts characters with the terminator; never read past it.
  const auto* text = static_cast<const wchar_t*>(value);
  // Stops at the first terminator or at the reported length, whichever comes first.
  size_t count = 0;
  while (count < length && text[count] != L'\0') ++count;
  return Utf8FromWide(std::wstring_view(text, count));
}

}  // namespace

bool LoadModuleVersion(const std::string& modulePath, ModuleVersion& version) {
  // Cleared first, so a false return never leaves fields from an earlier call.
  version = ModuleVersion{};
  if (modulePath.empty()) return false;
  const std::wstring path = WideFromUtf8(modulePath);
  DWORD ignored = 0;
  // Zero means the file has no version resource or cannot be read.
  const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<unsigned char> block(size, 0);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return false;

  void* value = nullptr;
  UINT length = 0;
  bool found = false;
  // Each 32-bit half holds two 16-bit parts, high word first: MS 0x00020005 and LS 0x00010003 give
  // 2.5.1.3.
  if (VerQueryValueW(block.data(), L"\\", &value, &length) && value != nullptr &&
      length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    version.fileVersion[0] = HIWORD(fixed->dwFileVersionMS);
    version.fileVersion[1] = LOWORD(fixed->dwFileVersionMS);
    version.fileVersion[2] = HIWORD(fixed->dwFileVersionLS);
    version.fileVersion[3] = LOWORD(fixed->dwFileVersionLS);
    found = true;
  }
  // Only the first language and code-page pair of the Translation list is used; without the list
  // the strings stay empty.
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) && value != nullptr &&
      length >= 2 * sizeof(WORD)) {
    const auto* translation = static_cast<const WORD*>(value);
    version.productName = VersionString(block, translation[0], translation[1], L"ProductName");
    version.companyName = VersionString(block, translation[0], translation[1], L"CompanyName");
    version.legalNotice = VersionString(block, translation[0], translation[1], L"LegalCopyright");
  }
  // The result reflects the fixed version only; strings found without it still give false.
  return found;
}

}  // namespace tovak
