// The entry point on Windows: the arguments are taken as the wide text the
// system keeps them in and handed on as UTF-8, so that no name is squeezed
// through the ANSI code page; the console shows UTF-8 output as such.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host_main.h"
#include "platform/win32/wide_text.h"

int main() {
  std::vector<std::string> args;
  int count = 0;
  if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) args.push_back(tovak::Utf8FromWide(words[i]));
    LocalFree(words);
  }
  // tovakomf is a console program: unless the user chose otherwise, the
  // plug-in asks on the console, not in windows of its own. Set before the
  // library is loaded, which reads it then.
  if (!_wgetenv(L"TOVAK_UI")) _wputenv_s(L"TOVAK_UI", L"terminal");
  // Lines end in "\n" as on every other system: listings and JSON are the
  // same bytes wherever they are made. The library shares this C runtime,
  // so its messages follow.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const UINT previousOutput = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = tovak::host::RunTovakomf(args);
  SetConsoleOutputCP(previousOutput);
  return status;
}
