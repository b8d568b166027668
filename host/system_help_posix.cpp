/*
 * POSIX wording for two parts of tovakomf's help: the TOVAK_UI entry, aligned in the usage table's
 * 28-column layout, and where the library is searched for when none is named.
 */
#include "host/system_help.h"

namespace tovak::host {

const char kUserInterfaceHelp[] =
    "  TOVAK_UI                  \"noninteractive\": never ask on the terminal (dialogs are\n"
    "                            cancelled, missing media skipped); by default the\n"
    "                            plug-in asks on the terminal when there is one\n";

// Printed as a paragraph of its own, so unlike the TOVAK_UI entry it carries no column indent.
const char kLibrarySearchHelp[] =
    "Without --library or TOVAKOMF_LIBRARY, libTovakOMF.so is looked for beside the\n"
    "tovakomf file (symbolic links followed), then in the library folder of its\n"
    "install (../lib/<multiarch>, ../lib), then in the build tree it was built in;\n"
    "never in the current folder. The library file must keep the name libTovakOMF.so\n"
    "for its version to be found.\n";

}  // namespace tovak::host
