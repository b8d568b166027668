/*
 * Windows wording for the TOVAK_UI help entry and the library search paragraph; the entry uses the
 * same 28-column indent as the other environment variables in the usage table.
 */
#include "host/system_help.h"

namespace tovak::host {

const char kUserInterfaceHelp[] =
    "  TOVAK_UI                  how the plug-in asks: \"terminal\" on this console, which\n"
    "                            tovakomf sets when TOVAK_UI is not set; \"noninteractive\":\n"
    "                            never (dialogs are cancelled, missing media skipped); any\n"
    "                            other value: in the plug-in's own windows\n";

// Names TovakOMF.dll and tovakomf.exe in place of the POSIX file names.
const char kLibrarySearchHelp[] =
    "Without --library or TOVAKOMF_LIBRARY, TovakOMF.dll is looked for beside the\n"
    "tovakomf.exe file, then in the build tree it was built in; never in the current\n"
    "folder. The library file must keep the name TovakOMF.dll for its version to be\n"
    "found.\n";

}  // namespace tovak::host
