// Loads the plug-in library and finds its one exported object, as a host
// does: with dlopen on POSIX systems, LoadLibraryW on Windows.
#pragma once
#include <string>

#include "plugin/tovakomf_host.h"

namespace tovak::host {

// The path as the loader must be given it to load that file and no other:
// a bare name would make the system search its own folders for a library of
// that name.
std::string ExplicitLibraryPath(const std::string& named);

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // Loads the library at `path`; false with error() set when it fails.
  bool Load(const std::string& path);
  TovakPluginInterface* plugin() const { return plugin_; }
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  TovakPluginInterface* plugin_ = nullptr;
  std::string error_;
};

}  // namespace tovak::host
