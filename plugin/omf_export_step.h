// The export step's OMF writer behind the plug-in's writer seam.
#pragma once
#include <memory>

#include "model/project.h"
#include "model/source_list.h"
#include "platform/user_interface.h"
#include "plugin/export_writer.h"

namespace tovak {

std::unique_ptr<ExportWriter> CreateOmfExportWriter(Project& project, SourceList& sources, WindowHandle owner);

}  // namespace tovak
