// Loads the plug-in library and finds its one exported object, as a host does.
#pragma once
#include <string>

#include "plugin/tovakomf_host.h"

namespace tovak::host {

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
