/*
 * Builds the converters the plug-in uses outside tests. Each of the four lambdas forwards its
 * arguments unchanged to the matching function and returns that function's result: OMF import, ADL
 * read, ADL write and the OMF writer factory.
 */
#include "plugin/conversion_steps.h"

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "omf_import/omf_importer.h"
#include "plugin/omf_export_step.h"
#include "platform/report_message.h"

namespace tovak {

ConversionSteps DefaultConversionSteps() {
  ConversionSteps steps;
  steps.importOmf = [](Project& project, SourceList& sources, const std::string& omfPath) {
    return ImportOmfFile(project, sources, omfPath);
  };
  // readAdl and writeAdl take the path first, while importOmf takes it last, to match the
  // std::function signatures they fill.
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
