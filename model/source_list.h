// The media files (or embedded OMF media tracks) that a project's clips play,
// each with the index by which Events and the ADL refer to it.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/project.h"
#include "platform/volumes.h"

namespace tovak {

struct HostAccessTable;

// What the plug-in keeps open to read a Source's embedded media (and the OMF
// file of a whole list). The list owns it and closes it when cleared; only the
// plug-in knows what it is.
class OpenMedia {
 public:
  virtual ~OpenMedia() = default;
};

struct Source {
  Source();
  ~Source();
  uint32_t index = 0;
  std::string path;  // the media file; for embedded media the OMF file
  uint64_t timeReference = 0;
  uint32_t channelCount = 0;
  uint32_t firstChannel = 0;
  uint64_t length = 0;
  uint32_t embedded = 0;
  std::array<uint32_t, 4> mediaId{};  // three mob-id words, one track-id word
  std::unique_ptr<OpenMedia> reader;
};

// VolumeInfo (platform/volumes.h): on this system a volume is known by its
// label and the folder it is mounted at, in place of a drive letter.

struct SourceList {
  SourceList();
  ~SourceList();
  SourceList(const SourceList&) = delete;
  SourceList& operator=(const SourceList&) = delete;

  std::vector<std::unique_ptr<Source>> sources;
  std::vector<VolumeInfo> volumes;  // filled on first need
  uint32_t nextIndex = 0;
  int32_t lastHostSource = -2;
  const HostAccessTable* hostAccess = nullptr;  // not owned; set by Export
  std::unique_ptr<OpenMedia> container;
};

void ClearSources(SourceList& list);

// Gives every clip Event the index of the Source that plays its media,
// appending a Source for media not met before. Always 0.
int32_t BuildFromEvents(SourceList& list, Project& project);

// Appends a Source for a media file named in an ADL. A path without a folder
// adds nothing and answers 0. Otherwise the Source is kept even when the
// file's audio facts cannot be read, and the answer is ReadAudioFileInfo's
// (2 for a missing file). A given time reference replaces the file's.
int32_t AddSourceFile(SourceList& list, const std::string& path, uint32_t index,
                      std::optional<uint64_t> timeReference = std::nullopt);

uint32_t CountSources(const SourceList& list);
Source* FindSource(const SourceList& list, uint32_t index);

// The first Source that plays the Event's media (by path, or by index when
// the Event has no path) and covers its source channel.
Source* FindSourceForEvent(const SourceList& list, const Event& event);

// Export list only: asks the host which source it is about to deliver,
// waiting while it answers -2 or the number it gave last. None when the
// list has no host access, the host answers another negative number, no
// Source has that number, or `abort` (when given) is raised while waiting:
// a host that never answers must not keep an aborted export alive.
Source* WaitForHostSource(SourceList& list, const std::atomic<uint32_t>* abort = nullptr);

// Values of an export's abort flag. The host's abort stops only an export
// that embeds audio; the library being unloaded stops any export, since the
// unloading waits for the worker, and the worker must not go on into system
// calls that need the lock the unloading holds.
inline constexpr uint32_t kAbortByHost = 1;
inline constexpr uint32_t kAbortForUnload = 2;

// The mount folder of the volume labelled `label`, listing the machine's
// volumes on first need; false when no volume has that label.
bool FindVolumeDrive(SourceList& list, const std::string& label, std::string& root);

// The number a host function knows a Source by: its index - 1, 0 for 0 and 1.
uint32_t HostSourceNumber(const Source& source);

}  // namespace tovak
