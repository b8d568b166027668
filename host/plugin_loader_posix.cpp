/*
 * Loads the plug-in with dlopen and finds its exported object with dlsym; the handle is closed
 * only by the destructor, so the plugin pointer is valid only while the PluginLibrary lives.
 */
#include "host/plugin_loader.h"

#include <dlfcn.h>

namespace tovak::host {

std::string ExplicitLibraryPath(const std::string& named) {
  // A name without '/' gets "./" so dlopen takes it as a path, not a name to search for.
  return named.find('/') == std::string::npos ? "./" + named : named;
}

PluginLibrary::~PluginLibrary() {
  if (handle_) dlclose(handle_);
}

bool PluginLibrary::Load(const std::string& path) {
  // RTLD_NOW makes unresolved symbols fail here rather than at first use.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = "cannot load " + path + ": " + (why ? why : "unknown error");
    return false;
  }
  void* symbol = dlsym(handle_, TOVAK_PLUGIN_SYMBOL);
  if (!symbol) {
    error_ = path + " has no '" TOVAK_PLUGIN_SYMBOL "' object";
    return false;
  }
  plugin_ = static_cast<TovakPluginInterface*>(symbol);
  return true;
}

}  // namespace tovak::host
