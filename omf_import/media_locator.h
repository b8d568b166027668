// Finding the media files an OMF file names, for one import: the path as
// written, then the learnt folder mapping, the current folder, the folder of
// the OMF file, and finally the user through the locate dialog. What was
// decided for a path (and the audio facts of a file) is kept, so a file used
// by many clips is searched for, asked about and read once.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "audio/audio_file_info.h"
#include "omf_import/locator_paths.h"
#include "platform/user_interface.h"

namespace tovak {

// Search results.
inline constexpr int32_t kSearchFound = 0;
inline constexpr int32_t kSearchNotFound = 2;  // not found, or skipped by the user
inline constexpr int32_t kSearchCancelled = -1000;

class MediaLocator {
 public:
  // omfPath: the OMF file being imported; media delivered beside it is found there.
  MediaLocator(WindowHandle owner, const std::string& omfPath);

  // Looks for the file a locator names; on kSearchFound, path holds where it is.
  int32_t FindFile(std::string& path);

  // The audio facts of a found file, read once per import: 0, or the
  // reader's result (2 no file, 22 not readable, 32 read error).
  int32_t AudioFacts(const std::string& path, AudioFileInfo& info);

  bool skipAll() const { return skipAll_; }
  const std::optional<FolderMapping>& folderMapping() const { return mapping_; }
  const std::string& currentFolder() const { return currentFolder_; }

 private:
  int32_t Search(const std::string& given, std::string& found);
  int32_t AskUser(const std::string& given, std::string& found);

  WindowHandle owner_;
  std::string omfFolder_;
  // Where the user last found a file: the next missing one is looked for
  // there first. Kept here rather than in the process's current directory,
  // which the host's own relative paths depend on.
  std::string currentFolder_;
  std::optional<FolderMapping> mapping_;
  bool skipAll_ = false;
  struct Decision {
    int32_t result = kSearchNotFound;
    std::string path;
  };
  std::map<std::string, Decision> decisions_;
  struct Facts {
    int32_t result = 0;
    AudioFileInfo info;
  };
  std::map<std::string, Facts> facts_;
};

}  // namespace tovak
