/*
 * Searches for the media files of one import and remembers the outcomes. FindFile consults a
 * per-path cache of decisions before calling Search. Search tries the mapped or written path, then
 * the file name in the current folder and the OMF folder, and finally the user through AskUser.
 * The first file found anywhere but its written path teaches the folder mapping that later
 * searches apply. AudioFacts caches each file's header facts by path.
 */
#include "omf_import/media_locator.h"

#include "audio/audio_file_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace tovak {

MediaLocator::MediaLocator(WindowHandle owner, const std::string& omfPath)
    : owner_(owner), omfFolder_(FolderPart(omfPath)), currentFolder_(CurrentDirectory()) {
  if (omfFolder_.empty()) omfFolder_ = currentFolder_;
}

int32_t MediaLocator::FindFile(std::string& path) {
  auto known = decisions_.find(path);
  if (known != decisions_.end()) {
    if (known->second.result == kSearchFound) path = known->second.path;
    return known->second.result;
  }
  std::string found;
  const int32_t result = Search(path, found);
  // A cancel is left out of the cache. Found and not-found results are both kept, so those paths
  // are not searched or asked about again.
  if (result == kSearchCancelled) return result;
  decisions_[path] = Decision{result, found};
  if (result == kSearchFound) path = found;
  return result;
}

int32_t MediaLocator::Search(const std::string& given, std::string& found) {
  std::string mapped;
  const std::string& first = mapping_ && ApplyFolderMapping(*mapping_, given, mapped) ? mapped : given;
  if (IsRegularFile(first)) {
    found = first;
    return kSearchFound;
  }
  const std::string name = LocatorFileName(given);
  bool located = false;
  if (!name.empty()) {
    for (const std::string* folder : {&currentFolder_, &omfFolder_}) {
      if (folder->empty()) continue;
      const std::string candidate = JoinPath(*folder, name);
      if (IsRegularFile(candidate)) {
        found = candidate;
        located = true;
        break;
      }
    }
  }
  if (!located) {
    // After Skip All no dialog is shown, and every remaining file that was not found comes back as
    // not found.
    if (skipAll_) return kSearchNotFound;
    const int32_t asked = AskUser(given, found);
    if (asked != kSearchFound) return asked;
  }
  // Only the first success teaches a mapping. When the written path itself existed, the compared
  // paths agree to their starts and nothing is learnt.
  if (!mapping_) {
    FolderMapping learnt;
    if (LearnFolderMapping(given, found, learnt)) mapping_ = learnt;
  }
  return kSearchFound;
}

int32_t MediaLocator::AskUser(const std::string& given, std::string& found) {
  LocateRequest request;
  const std::string name = LocatorFileName(given);
  request.expectedName = ExpectedFileName(name);
  request.title = "Locate Audio File : \"" + request.expectedName + "\"";
  request.missingPath = given;
  request.filter = LocateFilter(name);
  std::string chosen;
  switch (CurrentUserInterface().LocateFile(owner_, request, chosen)) {
    case LocateAnswer::Found:
      found = chosen;
      currentFolder_ = FolderPart(chosen);
      return kSearchFound;
    case LocateAnswer::Cancel:
      return kSearchCancelled;
    case LocateAnswer::SkipAll:
      skipAll_ = true;
      return kSearchNotFound;
    case LocateAnswer::Skip:
      break;
  }
  return kSearchNotFound;
}

int32_t MediaLocator::AudioFacts(const std::string& path, AudioFileInfo& info) {
  auto known = facts_.find(path);
  if (known == facts_.end()) {
    Facts facts;
    facts.result = IsRegularFile(path) ? ReadAudioFileInfo(path.c_str(), facts.info) : 2;
    known = facts_.emplace(path, facts).first;
  }
  info = known->second.info;
  return known->second.result;
}

}  // namespace tovak
