/* Implements the test system calls with POSIX and the dynamic loader: libraries load through
   dlopen, the file-size limit goes through RLIMIT_FSIZE, and the files that are no regular file
   are a FIFO and /dev/zero. The loader calls keep the last dlerror text for TestLibraryError, and
   the limit calls keep the limit in force before, so TestLiftFileSizeLimit undoes only what
   TestLimitFileSize set. */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/system_calls.h"

static const char* lastError = "";

void* TestLoadLibrary(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) lastError = dlerror();
  return library;
}

void* TestLibrarySymbol(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (!symbol) lastError = dlerror();
  return symbol;
}

int TestUnloadLibrary(void* library) { return dlclose(library); }

int TestLibraryIsLoaded(const char* path) {
  /* RTLD_NOLOAD answers a handle only for a library already loaded and adds a reference to it,
     which the dlclose below gives back. */
  void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!library) return 0;
  dlclose(library);
  return 1;
}

const char* TestLibraryError(void) { return lastError ? lastError : ""; }

char TestPathSeparator(void) { return '/'; }

int TestSetEnvironment(const char* name, const char* value) { return setenv(name, value, 1); }

static struct rlimit savedLimit;
static int limitSet = 0;

const char* TestFileSizeLimitUnavailable(void) { return NULL; }

int TestLimitFileSize(uint64_t bytes) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
  /* Only the limit in force before the first call is kept, so after repeated calls the lift still
     restores that one. */
  if (!limitSet) savedLimit = limit;
  signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = (rlim_t)bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
  limitSet = 1;
  return 0;
}

void TestLiftFileSizeLimit(void) {
  if (!limitSet) return;
  setrlimit(RLIMIT_FSIZE, &savedLimit);
  signal(SIGXFSZ, SIG_DFL);
  limitSet = 0;
}

size_t TestPathsOfNoRegularFile(const char* folder, char* paths, size_t count, size_t size) {
  size_t made = 0;
  /* If mkfifo fails, made stays 0 and /dev/zero is written into the first slot instead. */
  if (count > made && snprintf(paths + made * size, size, "%s/pipe", folder) < (int)size &&
      mkfifo(paths + made * size, 0600) == 0)
    ++made;
  if (count > made && snprintf(paths + made * size, size, "/dev/zero") < (int)size) ++made;
  return made;
}
