// Paths as other machines write them in OMF locators: Windows paths with
// backslashes and drive letters, Unix paths, older Mac paths with colons,
// and "file:" URLs. Nothing here looks at the disk.
#pragma once
#include <string>
#include <string_view>

namespace tovak {

// The file-name part: after the last '/' or '\'; a path with neither (an
// older Mac path) is cut after its last ':'.
std::string LocatorFileName(std::string_view path);

// The name the locate dialog expects: the file name with each character a
// file name cannot hold ("*/:<>?\| and byte 0x95) made an underscore.
std::string ExpectedFileName(std::string_view name);

// The open-file filter for a missing file, by its extension.
std::string LocateFilter(std::string_view name);

// A learnt move of folders: paths starting with oldPrefix now start with
// newPrefix. '\' and '/' count as the same character.
struct FolderMapping {
  std::string oldPrefix;
  std::string newPrefix;
};

// Learns the mapping from a path as written and where that file was found:
// the two are compared from their ends while they agree; the parts before
// the first difference are the prefixes. False when either path is used up
// first (nothing to learn).
bool LearnFolderMapping(std::string_view givenPath, std::string_view foundPath, FolderMapping& mapping);

// The path with the old prefix replaced by the new one and every '\' of the
// rest made '/'; false (mapped untouched) when the path does not start with
// the old prefix.
bool ApplyFolderMapping(const FolderMapping& mapping, std::string_view path, std::string& mapped);

}  // namespace tovak
