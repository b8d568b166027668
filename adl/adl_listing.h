// What the plug-in understands of an ADL file, printed for a user.
#pragma once
#include <ostream>
#include <string>

namespace tovak {

// Reads the file the way Export does (into a Project and a SourceList) and
// prints tracks, sources with their paths and time references, every field
// of every event, gain points, and the reader's warnings. 0 on success;
// ReadAdl's failure (1, after telling the user) otherwise.
int InspectAdlFile(const std::string& path, std::ostream& out);

}  // namespace tovak
