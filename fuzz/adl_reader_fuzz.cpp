// libFuzzer target over the ADL reader: each input is read as an ADL file
// into a fresh Project and SourceList. Not part of the normal build; from
// the repository, after a CMake configure into build/, one command:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
//     -fno-sanitize-recover=undefined -I. -Ibuild/generated fuzz/adl_reader_fuzz.cpp
//     platform/*.cpp bytes/*.cpp time/*.cpp audio/*.cpp model/*.cpp adl/*.cpp
//     -ldl -lpthread -o adl_reader_fuzz
//   mkdir -p corpus && cp tests/adl/data/*.adl corpus/
//   ./adl_reader_fuzz -max_total_time=600 -max_len=8192 corpus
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
