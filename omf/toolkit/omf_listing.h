// A readable dump of an OMF file: revision, byte orders, identification and
// the tree of mobs, tracks and segments with their descriptors, locators
// and embedded media. For users checking an import, and for developers
// comparing our reading with the file's bytes.
#pragma once
#include <ostream>
#include <string>

namespace tovak {

// 0 on success, else a status whose text omfsGetErrorString gives (the
// reason is printed to out as well).
int InspectOmfFile(const std::string& path, std::ostream& out);

}  // namespace tovak
