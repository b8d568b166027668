/*
 * Converts text between UTF-8 and UTF-16 through the Win32 code-page calls, each in two passes: a
 * first call with no buffer learns the length, and a second fills a string of exactly that length.
 * An empty input and every failure both yield an empty string. WideFromUtf8 falls back to the ANSI
 * code page when strict UTF-8 decoding fails.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace tovak {

namespace {

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text) {
  // The Win32 calls take an int length, so a text longer than INT_MAX is refused here instead of
  // being truncated by the cast below.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  // A second count that differs from the first means the conversion did not complete, so the
  // partly filled string is dropped.
  if (MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), count) != count) return {};
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  // MB_ERR_INVALID_CHARS makes any invalid sequence fail the whole call, so for a non-empty text
  // an empty result here means strict UTF-8 decoding failed.
  std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  // With flags 0 the ANSI pass does not reject any bytes for being invalid, so it serves as the
  // fallback reading.
  if (wide.empty()) wide = Widen(CP_ACP, 0, text);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int count = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string narrow(static_cast<size_t>(count), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), count, nullptr, nullptr) != count) return {};
  return narrow;
}

}  // namespace tovak
