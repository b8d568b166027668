// The commands of the host stand-in; each drives the plug-in through its
// slot table only and returns the process exit code.
#pragma once
#include <string>
#include <vector>

#include "plugin/tovakomf_host.h"

namespace tovak::host {

struct ExportOptions {
  std::string switches;  // option-switch text handed to slot 19
};

int RunInfo(TovakPluginInterface& plugin);
int RunSettings(TovakPluginInterface& plugin);
int RunSwitches(TovakPluginInterface& plugin, const std::string& switches);
int RunImport(TovakPluginInterface& plugin, const std::string& omfPath, const std::string& adlPath);
int RunExport(TovakPluginInterface& plugin, const std::string& adlPath, const std::string& omfPath,
              const ExportOptions& options);
// Prints what the plug-in understands of an ADL or OMF file.
int RunInspect(const std::string& path);

}  // namespace tovak::host
