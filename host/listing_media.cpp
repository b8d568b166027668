/*
 * Builds the media finder used by inspect: a closure that turns a locator's type and path into the
 * path of an existing regular file, or an empty string when none is found. A map shared by every
 * copy of the closure caches each answer under the type and the path joined together.
 */
#include "host/listing_media.h"

#include <map>
#include <memory>

#include "omf_import/locator_paths.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/urls.h"

namespace tovak::host {

MediaFileFinder InspectMediaFinder(const std::string& omfPath) {
  std::string omfFolder = FolderPart(omfPath);
  const std::string current = CurrentDirectory();
  if (omfFolder.empty()) omfFolder = current;
  // Many clips name one file: each path is looked for once.
  auto known = std::make_shared<std::map<std::string, std::string>>();
  return [omfFolder, current, known](const std::string& type, const std::string& given) -> std::string {
    auto found = known->find(type + given);
    if (found != known->end()) return found->second;
    std::string path = given;
    std::string decoded;
    // Only NETL locators are URL-decoded; when FileUrlToPath fails, the path is tried as written.
    if (type == "NETL" && FileUrlToPath(path, decoded)) path = decoded;
    std::string where;
    if (IsRegularFile(path)) {
      where = path;
    } else if (const std::string name = LocatorFileName(path); !name.empty()) {
      // The current folder is tried before the OMF file's folder; when the OMF path has no folder,
      // both entries are the current folder.
      for (const std::string& folder : {current, omfFolder}) {
        if (folder.empty()) continue;
        if (const std::string candidate = JoinPath(folder, name); IsRegularFile(candidate)) {
          where = candidate;
          break;
        }
      }
    }
    // Misses are cached too, so a file that was not found is not searched for again.
    known->emplace(type + given, where);
    return where;
  };
}

}  // namespace tovak::host
