// What every fuzz target shares: the readers take paths, so each input is
// written to a file of this process first, and a scripted user interface
// stands in for every dialog so that nothing ever waits for an answer.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/scripted_user_interface.h"

namespace tovak::fuzz {

inline ScriptedUserInterface* Interface() {
  static ScriptedUserInterface* ui = [] {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ScriptedUserInterface* raw = scripted.get();
    SetUserInterface(std::move(scripted));
    return raw;
  }();
  return ui;
}

// A file named for this process and `suffix`, holding the input; empty when
// it cannot be written.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* suffix) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/tovak_fuzz_" +
                     std::to_string(getpid()) + suffix;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return {};
  return path;
}

}  // namespace tovak::fuzz
