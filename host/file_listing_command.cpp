// `tovakomf inspect FILE`: what the plug-in understands of an ADL or OMF
// file, printed for the user, or with --json as one JSON object. It uses the
// library's code directly, not the slot table, since no slot shows a file's
// contents.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "adl/adl_listing.h"
#include "adl/adl_reader.h"
#include "host/host_commands.h"
#include "host/input_file.h"
#include "host/listing_json.h"
#include "host/listing_media.h"
#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_listing.h"
#include "platform/open_file.h"
#include "time/sample_rate.h"

namespace tovak::host {

namespace {

// ADL files are text that opens with the ADL tag; anything else is taken
// for OMF, whose files carry no magic at their start.
bool LooksLikeAdl(const std::string& path) {
  std::filebuf file;
  if (!OpenFileBuffer(file, path, std::ios::in | std::ios::binary)) return false;
  std::string head(512, '\0');
  head.resize(static_cast<size_t>(file.sgetn(head.data(), static_cast<std::streamsize>(head.size()))));
  return head.find("<ADL>") != std::string::npos;
}

// The whole listing is made before any of it is written: a large one goes
// out in one write, and a failure leaves nothing half printed.
int Print(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return Fail("cannot write the listing to standard output");
  return 0;
}

// Every text is made valid UTF-8 where it is gathered; should one slip
// through, it is written with replacement characters rather than failing.
std::string JsonText(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

int InspectAdlJson(const std::string& path) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);  // as Export starts
  SourceList sources;
  // The ADL reader tells the user itself why a file cannot be read.
  std::vector<std::string> warnings;
  if (ReadAdl(path, project, sources, &warnings) != 0) return 1;
  return Print(JsonText(AdlInspectionJson(path, project, sources, warnings)));
}

}  // namespace

int RunInspect(const CommandContext& context) {
  const std::string& path = context.line.arguments[0];
  if (std::string problem = InputFileProblem(path); !problem.empty()) return Fail(problem);
  if (LooksLikeAdl(path)) {
    if (context.line.json) return InspectAdlJson(path);
    std::ostringstream out;
    if (InspectAdlFile(path, out) != 0) return 1;
    return Print(out.str());
  }
  OmfInspection inspection;
  std::string error;
  if (InspectOmf(path, InspectMediaFinder(path), inspection, error) != 0) return Fail(error);
  if (context.line.json) return Print(JsonText(OmfInspectionJson(inspection)));
  std::ostringstream out;
  PrintOmfInspection(inspection, out);
  return Print(out.str());
}

}  // namespace tovak::host
