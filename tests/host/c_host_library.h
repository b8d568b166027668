/* How the C host loads the library: dlopen on POSIX systems, LoadLibraryW
 * on Windows. */
#ifndef TOVAK_TEST_C_HOST_LIBRARY_H
#define TOVAK_TEST_C_HOST_LIBRARY_H

/* Makes the plug-in's dialogs answer without waiting for a person; call
 * before the library is loaded. */
void AnswerDialogsWithoutAsking(void);

/* The loaded library, or NULL with the system's reason printed. */
void* OpenPluginLibrary(const char* path);

/* The address of an exported object, or NULL. */
void* FindPluginObject(void* library, const char* name);

void ClosePluginLibrary(void* library);

#endif
