/*
 * Converts between UTF-8 and UTF-16 with the Win32 conversion calls in two passes: the first,
 * without a buffer, returns the length needed, and the second fills a string of exactly that size.
 */
#include "host/wide_text_win32.h"

#include <windows.h>

namespace tovak::host {

std::wstring Wide(const std::string& utf8) {
  // Empty input returns at once, since a zero length would make the sizing call fail.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

}  // namespace tovak::host
