// Where `inspect` looks for the media files an OMF file names: as the
// import does, without asking the user.
#pragma once
#include <string>

#include "omf/toolkit/omf_file_facts.h"

namespace tovak::host {

// The path as written (a network locator's URL decoded), then the file's
// name in the current folder and in the folder of the OMF file.
MediaFileFinder InspectMediaFinder(const std::string& omfPath);

}  // namespace tovak::host
