// A readable dump of an OMF file: revision, byte orders, identification and
// the tree of mobs, tracks and segments with their descriptors, locators
// and embedded media. For users checking an import, and for developers
// comparing our reading with the file's bytes.
#pragma once
#include <ostream>
#include <string>

#include "omf/toolkit/omf_file_facts.h"

namespace tovak {

// The listing of what InspectOmf gathered.
void PrintOmfInspection(const OmfInspection& inspection, std::ostream& out);

// Gathers and prints. 0 on success, else a status whose text
// omfsGetErrorString gives (the reason, "PATH: reason", is printed to out).
int InspectOmfFile(const std::string& path, std::ostream& out, const MediaFileFinder& finder = {});

}  // namespace tovak
