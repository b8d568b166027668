// libFuzzer target over the ADL reader: each input is read as an ADL file
// into a fresh Project and SourceList. Not part of the normal build; built
// by hand with clang and -fsanitize=fuzzer,address,undefined.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "adl/adl_reader.h"
#include "model/project.h"
#include "model/source_list.h"
#include "platform/scripted_user_interface.h"

namespace {

tovak::ScriptedUserInterface* Interface() {
  static tovak::ScriptedUserInterface* ui = [] {
    auto scripted = std::make_unique<tovak::ScriptedUserInterface>();
    tovak::ScriptedUserInterface* raw = scripted.get();
    tovak::SetUserInterface(std::move(scripted));
    return raw;
  }();
  return ui;
}

const std::string& InputPath() {
  static const std::string path = "/tmp/tovak_adl_fuzz_" + std::to_string(getpid()) + ".adl";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovak::ScriptedUserInterface* ui = Interface();
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

  tovak::Project project;
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  tovak::SourceList sources;
  tovak::ReadAdl(InputPath(), project, sources);
  tovak::ResetProject(project);
  ui->ClearRecords();
  return 0;
}
