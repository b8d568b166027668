#include "plugin/conversion_steps.h"

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "plugin/omf_export_step.h"
#include "platform/report_message.h"

namespace tovak {

namespace {

// A converter this build does not have: the step fails with a clear message,
// as a failing step would, and nothing pretends to succeed.
int32_t Missing(const std::string& what, const std::string& caption) {
  ReportMessage(nullptr, what + " is not available in this build of TovakOMF.", caption, MessageIcon::Error);
  return kStatusConverterMissing;
}

}  // namespace

ConversionSteps DefaultConversionSteps() {
  ConversionSteps steps;
  steps.importOmf = [](Project&, SourceList&, const std::string&) {
    return Missing("Reading OMF compositions", "OMF Import");
  };
  steps.readAdl = [](const std::string& adlPath, Project& project, SourceList& sources) {
    return ReadAdl(adlPath, project, sources);
  };
  steps.writeAdl = [](const std::string& adlPath, Project& project, SourceList& sources) {
    return WriteAdl(adlPath, project, sources);
  };
  steps.createWriter = [](Project& project, SourceList& sources, WindowHandle owner) {
    return CreateOmfExportWriter(project, sources, owner);
  };
  return steps;
}

}  // namespace tovak
