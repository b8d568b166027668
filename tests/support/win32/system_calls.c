/*
 * Implements the test system calls on Windows, where paths arrive as UTF-8 and reach the wide API
 * after Widen converts them. Failures of the library calls leave a message with GetLastError's
 * code in a static buffer for TestLibraryError. There is no file-size limit here, so those calls
 * only report why, and the files that are no regular file are device names.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/system_calls.h"

static char lastError[512];

static wchar_t* Widen(const char* text) {
  /* Passing -1 counts the terminating null, so the second conversion must fill exactly count wide
     characters or the copy is dropped. */
  int count = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
  wchar_t* wide;
  if (count <= 0) return NULL;
  wide = (wchar_t*)calloc((size_t)count, sizeof(wchar_t));
  if (wide && MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, count) != count) {
    free(wide);
    wide = NULL;
  }
  return wide;
}

static void NoteError(const char* what) {
  snprintf(lastError, sizeof lastError, "%s failed (error %lu)", what, (unsigned long)GetLastError());
}

void* TestLoadLibrary(const char* path) {
  wchar_t* wide = Widen(path);
  HMODULE library = wide ? LoadLibraryW(wide) : NULL;
  if (!library) NoteError("LoadLibraryW");
  free(wide);
  return (void*)library;
}

void* TestLibrarySymbol(void* library, const char* name) {
  FARPROC symbol = GetProcAddress((HMODULE)library, name);
  void* address;
  if (!symbol) NoteError("GetProcAddress");
  /* A data export comes back as a procedure address. */
  memcpy(&address, &symbol, sizeof address);
  return address;
}

int TestUnloadLibrary(void* library) { return FreeLibrary((HMODULE)library) ? 0 : -1; }

int TestLibraryIsLoaded(const char* path) {
  wchar_t* wide = Widen(path);
  /* GetModuleHandleW adds no reference, so nothing is released after the lookup. */
  HMODULE library = wide ? GetModuleHandleW(wide) : NULL;
  free(wide);
  return library != NULL;
}

const char* TestLibraryError(void) { return lastError; }

char TestPathSeparator(void) { return '\\'; }

int TestSetEnvironment(const char* name, const char* value) { return _putenv_s(name, value) == 0 ? 0 : -1; }

const char* TestFileSizeLimitUnavailable(void) {
  return "Windows has no per-process file-size limit (RLIMIT_FSIZE) to make writes fail as on a full disk";
}

int TestLimitFileSize(uint64_t bytes) {
  (void)bytes;
  return -1;
}

void TestLiftFileSizeLimit(void) {}

size_t TestPathsOfNoRegularFile(const char* folder, char* paths, size_t count, size_t size) {
  /* A device name names the device in every folder, with any extension. */
  static const char* const devices[] = {"NUL", "%s\\NUL", "%s\\nul.adl", "\\\\.\\NUL"};
  size_t made = 0;
  size_t i;
  for (i = 0; i < sizeof devices / sizeof devices[0] && made < count; ++i) {
    /* Formats without %s ignore the folder argument; a truncated path is not counted, and the next
       one reuses its slot. */
    if (snprintf(paths + made * size, size, devices[i], folder) < (int)size) ++made;
  }
  return made;
}
