// The commands of the host stand-in. Those that load the plug-in drive it
// through its slot table only, as a host does; each returns the exit status.
#pragma once
#include "host/command_table.h"

namespace tovak::host {

int RunInfo(const CommandContext& context);
int RunSettings(const CommandContext& context);
int RunSwitches(const CommandContext& context);
int RunImport(const CommandContext& context);
int RunExport(const CommandContext& context);
// Prints what the plug-in understands of an ADL or OMF file.
int RunInspect(const CommandContext& context);
int RunHelp(const CommandContext& context);

// Prints "tovakomf: <text>" on standard error; the exit status of a failure.
int Fail(const std::string& text);

}  // namespace tovak::host
