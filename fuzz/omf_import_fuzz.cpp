// libFuzzer target: the OMF import driver end to end, OMF bytes in and a
// project out. The scripted interface answers every dialog at once (a
// locate request is skipped), so no run waits for a user.
#include <cstdint>

#include "fuzz_input.h"
#include "model/project.h"
#include "model/source_list.h"
#include "omf_import/omf_importer.h"
#include "time/sample_rate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tovak::ScriptedUserInterface* ui = tovak::fuzz::Interface();
  const std::string path = tovak::fuzz::WriteInput(data, size, ".omf");
  if (path.empty()) return 0;
  tovak::Project project;
  tovak::InitProject(project);
  tovak::SetSampleRateCode(project, tovak::kSampleRate48000);
  tovak::SourceList sources;
  tovak::ImportOmfFile(project, sources, path);
  tovak::ResetProject(project);
  ui->ClearRecords();
  return 0;
}
