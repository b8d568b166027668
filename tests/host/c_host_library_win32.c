/*
 * Windows loader for the plug-in library: the UTF-8 path is widened for LoadLibraryW, a failure
 * prints GetLastError's code, and an export's address is copied out of the function pointer
 * GetProcAddress returns.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "c_host_library.h"

void AnswerDialogsWithoutAsking(void) { _putenv("TOVAK_UI=noninteractive"); }

void* OpenPluginLibrary(const char* path) {
  wchar_t wide[MAX_PATH * 4];
  HMODULE library;
  /* The buffer holds MAX_PATH * 4 wide characters including the terminator; when the conversion
     returns zero, as for a longer path, nothing is loaded. */
  if (!MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, (int)(sizeof wide / sizeof wide[0]))) {
    fprintf(stderr, "cannot load %s: the name does not fit\n", path);
    return NULL;
  }
  library = LoadLibraryW(wide);
  if (!library) fprintf(stderr, "cannot load %s: error %lu\n", path, (unsigned long)GetLastError());
  return (void*)library;
}

void* FindPluginObject(void* library, const char* name) {
  /* GetProcAddress gives every export as a function, the object included. */
  FARPROC address = GetProcAddress((HMODULE)library, name);
  void* object;
  /* memcpy moves the address's bits between a function pointer and an object pointer, which C does
     not let a plain cast convert. */
  memcpy(&object, &address, sizeof object);
  return object;
}

void ClosePluginLibrary(void* library) { FreeLibrary((HMODULE)library); }
