#include "plugin/conversion_steps.h"

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "omf_import/omf_importer.h"
#include "platform/report_message.h"

namespace tovak {

namespace {

class MissingOmfWriter final : public ExportWriter {
 public:
  int32_t Run(const std::string&) override {
    errorCode = kStatusConverterMissing;
    return errorCode;
  }
};

}  // namespace

ConversionSteps DefaultConversionSteps() {
  ConversionSteps steps;
  steps.importOmf = [](Project& project, SourceList& sources, const std::string& omfPath) {
    return ImportOmfFile(project, sources, omfPath);
  };
  steps.readAdl = [](const std::string& adlPath, Project& project, SourceList& sources) {
    return ReadAdl(adlPath, project, sources);
  };
  steps.writeAdl = [](const std::string& adlPath, Project& project, SourceList& sources) {
    return WriteAdl(adlPath, project, sources);
  };
  steps.createWriter = [](Project&, SourceList&, WindowHandle) -> std::unique_ptr<ExportWriter> {
    return std::make_unique<MissingOmfWriter>();
  };
  return steps;
}

}  // namespace tovak
