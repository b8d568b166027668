// The parts of tovakomf's help that differ between systems.
#pragma once

namespace tovak::host {

// The TOVAK_UI entry of the environment variables.
extern const char kUserInterfaceHelp[];
// Where the library is looked for when none is named.
extern const char kLibrarySearchHelp[];

}  // namespace tovak::host
