/* Loads the plug-in library through dlopen and finds exports through dlsym; TOVAK_UI is set in
   this process's environment, replacing any earlier value. */
#define _POSIX_C_SOURCE 200809L /* setenv */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "c_host_library.h"

void AnswerDialogsWithoutAsking(void) { setenv("TOVAK_UI", "noninteractive", 1); }

void* OpenPluginLibrary(const char* path) {
  /* RTLD_NOW makes an unresolved symbol fail the load here instead of at its first call. */
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
  return library;
}

void* FindPluginObject(void* library, const char* name) { return dlsym(library, name); }

void ClosePluginLibrary(void* library) { dlclose(library); }
