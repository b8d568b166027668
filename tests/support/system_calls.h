/* What the tests need from the system they run on, for the few tests that
 * load the library as a host does, limit the file size or make files that
 * are no regular file. One implementation per system, in posix/ and win32/.
 * Plain C, so the C host test uses it too. */
#ifndef TOVAK_TEST_SYSTEM_CALLS_H
#define TOVAK_TEST_SYSTEM_CALLS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a shared library by its UTF-8 path; null on failure (see
 * TestLibraryError). */
void* TestLoadLibrary(const char* path);
/* The address of an exported symbol; null when there is none. */
void* TestLibrarySymbol(void* library, const char* name);
/* Unloads; 0 on success. */
int TestUnloadLibrary(void* library);
/* 1 when a library of that path is loaded in this process. */
int TestLibraryIsLoaded(const char* path);
/* The system's text for the last failure of the calls above. */
const char* TestLibraryError(void);

/* The separator the system writes between folders. */
char TestPathSeparator(void);

/* Sets an environment variable for this process; 0 on success. */
int TestSetEnvironment(const char* name, const char* value);

/* Null when the system can make writes past a size fail as a full disk
 * does; otherwise why it cannot. */
const char* TestFileSizeLimitUnavailable(void);
/* Makes every write past `bytes` fail with EFBIG in this process (the signal
 * a POSIX system would send is ignored); 0 on success. */
int TestLimitFileSize(uint64_t bytes);
/* Lifts the limit set by TestLimitFileSize. */
void TestLiftFileSizeLimit(void);

/* Writes into `paths` (up to `count` paths of `size` bytes each) paths of
 * things that are no regular file and that a reader must refuse at once:
 * a FIFO made in `folder` and a device that never ends on Linux; device
 * names, alone and inside `folder`, on Windows. Answers how many. */
size_t TestPathsOfNoRegularFile(const char* folder, char* paths, size_t count, size_t size);

#ifdef __cplusplus
}
#endif

#endif
