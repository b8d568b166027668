// The converters the import and export flows call, gathered in one place so
// the flows read as their steps and tests can drive them with stand-ins.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/project.h"
#include "platform/user_interface.h"
#include "plugin/export_writer.h"
#include "model/source_list.h"

namespace tovak {

struct ConversionSteps {
  // Reads an OMF composition into the project; reports its own errors.
  std::function<int32_t(Project& project, SourceList& sources, const std::string& omfPath)> importOmf;
  // Reads the host's ADL file into the project and the source list.
  std::function<int32_t(const std::string& adlPath, Project& project, SourceList& sources)> readAdl;
  // Writes the project as an ADL file for the host.
  std::function<int32_t(const std::string& adlPath, Project& project, SourceList& sources)> writeAdl;
  // Makes the OMF writer of one export.
  std::function<std::unique_ptr<ExportWriter>(Project& project, SourceList& sources, WindowHandle owner)> createWriter;
};

ConversionSteps DefaultConversionSteps();

// The OMF layer's description of a status, as shown to the user.
std::string OmfStatusText(int32_t status);

}  // namespace tovak
