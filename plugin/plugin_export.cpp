// The one symbol the library exports: the object the host drives.
#include "plugin/omf_plugin.h"

__attribute__((visibility("default"))) tovak::OmfPlugin plugin;
