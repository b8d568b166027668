#include "plugin/omf_export_step.h"

#include "omf_export/omf_writer.h"

namespace tovak {

namespace {

// Hands the options set by Export to the OmfWriter when the worker runs it,
// and its outcome back; the writer watches this object's abort flag.
class OmfExportWriter final : public ExportWriter {
 public:
  OmfExportWriter(Project& project, SourceList& sources, WindowHandle owner)
      : writer_(project, sources, owner, abortRequested) {}

  int32_t Run(const std::string& targetPath) override {
    writer_.audioFormat = audioFormat;
    writer_.embedMedia = embedMedia;
    writer_.videoEditRate = videoEditRate;
    writer_.omfVersion2 = omfVersion2;
    writer_.useNetworkLocators = useNetworkLocators;
    const int32_t result = writer_.Run(targetPath);
    errorCode = writer_.errorCode;
    errorDetail = writer_.errorDetail;
    return result;
  }

 private:
  OmfWriter writer_;
};

}  // namespace

std::unique_ptr<ExportWriter> CreateOmfExportWriter(Project& project, SourceList& sources, WindowHandle owner) {
  return std::make_unique<OmfExportWriter>(project, sources, owner);
}

}  // namespace tovak
