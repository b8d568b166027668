// libFuzzer target over the ADL reader and writer: each input is read as an
// ADL file into a fresh Project and SourceList; what was read is written
// back, read again and written again, and the two written files must agree.
// Built with the other targets by `make fuzz` (fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "fuzz_input.h"
#include "model/project.h"
#include "model/source_list.h"
#include "time/sample_rate.h"

namespace {

// Clock, GUID and version fixed, so that equal projects give equal bytes.
const tovak::AdlWriterEnvironment& FixedEnvironment() {
  static const tovak::AdlWriterEnvironment environment{
      [] { return tovak::UtcTime{2026, 1, 2, 3, 4, 5}; },
      [](tovak::Guid& guid) {
        guid = tovak::Guid{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
        return true;
      },
      [] { return std::string("1.0.0.0"); }};
  return environment;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads `path` and writes what was read to `written`; false when either fails.
bool ReadAndWrite(const std::string& path, const std::string& written) {
  tovak::Project project;
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  tovak::SourceList sources;
  const bool ok = tovak::ReadAdl(path, project, sources) == 0 &&
                  tovak::WriteAdl(written, project, sources, FixedEnvironment()) == 0;
  tovak::ResetProject(project);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovak::ScriptedUserInterface* ui = tovak::fuzz::Interface();
  const std::string input = tovak::fuzz::WriteInput(data, size, ".adl");
  if (input.empty()) return 0;
  const std::string first = input + ".1.adl", second = input + ".2.adl";
  if (ReadAndWrite(input, first)) {
    // Our own file must read back and come out the same.
    if (!ReadAndWrite(first, second) || FileBytes(first) != FileBytes(second)) {
      std::fprintf(stderr, "ADL round trip differs: %s then %s\n", first.c_str(), second.c_str());
      __builtin_trap();
    }
  }
  std::remove(first.c_str());
  std::remove(second.c_str());
  ui->ClearRecords();
  return 0;
}
