/*
 * Builds and queries the list of Sources that a project's clips play. BuildFromEvents seeds a
 * SourceIndex with the Sources already listed, then visits the clip Events. Each Event reuses the
 * Source matched by media id (embedded) or by path (otherwise), and media not met before gets a
 * new Source numbered from nextIndex. AddSourceFile appends ADL-named Sources under the caller's
 * index, and the lookups scan the vector in order. WaitForHostSource polls the host through
 * hostAccess and keeps its last answer in lastHostSource; ClearSources resets that answer, the
 * numbering and the cached volume list.
 */
#include "model/source_list.h"

#include <map>

#include "audio/audio_file_reader.h"
#include "platform/sleep.h"
#include "model/host_access.h"

namespace tovak {

namespace {

// Pause between two questions to the host while it has no new source to name.
constexpr uint32_t kHostPollMilliseconds = 100;
// The host's "not ready" answer, also the lastHostSource of a freshly cleared list.
constexpr int32_t kHostSourceNotReady = -2;

bool HasSeparator(const std::string& path) {
  return path.find('/') != std::string::npos || path.find('\\') != std::string::npos;
}

// The sources met so far, by what identifies their media, so that a
// project of many clips over many files is indexed in one pass.
struct SourceIndex {
  SourceList& list;
  std::map<std::string, uint32_t> byPath;
  std::map<std::array<uint32_t, 4>, uint32_t> byMediaId;
};

// Visitor for BuildFromEvents. Embedded media is matched only by mediaId, so two clips with the
// same mob and track ids share a Source even when their OMF paths differ.
int32_t AddEventSource(Event& event, void* context) {
  auto& index = *static_cast<SourceIndex*>(context);
  SourceList& list = index.list;
  if (event.embedded) {
    auto known = index.byMediaId.find(event.mediaId);
    if (known != index.byMediaId.end()) {
      event.sourceIndex = known->second;
      return 0;
    }
  } else if (auto known = index.byPath.find(event.sourcePath); known != index.byPath.end()) {
    event.sourceIndex = known->second;
    return 0;
  }
  auto source = std::make_unique<Source>();
  // Post-increment: with nextIndex 0, the first new media gets index 0 and the second gets 1.
  source->index = list.nextIndex++;
  source->path = event.sourcePath;
  // Taken from the first Event that names this media; later Events that match it leave the Source
  // unchanged.
  source->timeReference = event.fileInfo.timeReference;
  source->mediaId = event.mediaId;
  source->embedded = event.embedded;
  event.sourceIndex = source->index;
  if (event.embedded)
    index.byMediaId.emplace(event.mediaId, source->index);
  else
    index.byPath.emplace(event.sourcePath, source->index);
  list.sources.push_back(std::move(source));
  return 0;
}

}  // namespace

Source::Source() = default;
Source::~Source() = default;
SourceList::SourceList() = default;
// Clearing on destruction keeps the reader-before-container release order below.
SourceList::~SourceList() { ClearSources(*this); }

void ClearSources(SourceList& list) {
  list.nextIndex = 0;
  // Resetting to the not-ready value means the host's first answer after clearing is never taken
  // for a repeat.
  list.lastHostSource = kHostSourceNotReady;
  // Readers close their media before the container that holds them.
  for (auto& source : list.sources) source->reader.reset();
  list.sources.clear();
  list.volumes.clear();
  list.container.reset();
}

int32_t BuildFromEvents(SourceList& list, Project& project) {
  // Seeding the maps with the listed Sources lets a second build, or a list begun by
  // AddSourceFile, reuse them instead of appending duplicates.
  SourceIndex index{list, {}, {}};
  for (const auto& source : list.sources) {
    if (source->embedded)
      index.byMediaId.emplace(source->mediaId, source->index);
    else
      index.byPath.emplace(source->path, source->index);
  }
  return VisitEvents(project, kEventClip, AddEventSource, &index);
}

int32_t AddSourceFile(SourceList& list, const std::string& path, uint32_t index,
                      std::optional<uint64_t> timeReference) {
  // A bare name is not a media file the host wrote out.
  if (!HasSeparator(path)) return 0;
  auto source = std::make_unique<Source>();
  source->index = index;
  source->path = path;
  // One channel by default, so a Source whose file cannot be read still covers channel
  // firstChannel (0) in FindSourceForEvent.
  source->channelCount = 1;
  AudioFileInfo info;
  const int32_t status = ReadAudioFileInfo(path.c_str(), info);
  if (status == 0) {
    source->timeReference = info.timeReference;
    source->channelCount = info.channelCount;
  }
  // The caller's reference wins even when the file's own was read.
  if (timeReference) source->timeReference = *timeReference;
  list.sources.push_back(std::move(source));
  return status;
}

uint32_t CountSources(const SourceList& list) { return static_cast<uint32_t>(list.sources.size()); }

Source* FindSource(const SourceList& list, uint32_t index) {
  for (const auto& source : list.sources)
    if (source->index == index) return source.get();
  return nullptr;
}

Source* FindSourceForEvent(const SourceList& list, const Event& event) {
  for (const auto& source : list.sources) {
    // An Event without a path is matched by its sourceIndex alone.
    const bool media = event.sourcePath.empty() ? source->index == event.sourceIndex
                                                : source->path == event.sourcePath;
    if (!media) continue;
    // With firstChannel 2 and channelCount 2 the Source covers channels 2 and 3; a count of 0
    // leaves only firstChannel.
    const uint32_t lastChannel = source->firstChannel + (source->channelCount > 0 ? source->channelCount - 1 : 0);
    if (event.sourceChannel >= source->firstChannel && event.sourceChannel <= lastChannel) return source.get();
  }
  return nullptr;
}

Source* WaitForHostSource(SourceList& list, const std::atomic<uint32_t>* abort) {
  if (!list.hostAccess || !list.hostAccess->currentSourceFn) return nullptr;
  int32_t number = 0;
  for (;;) {
    // Checked before every question to the host, so a raised flag ends the wait within one poll
    // interval.
    if (abort && abort->load(std::memory_order_relaxed) != 0) return nullptr;
    number = list.hostAccess->currentSourceFn();
    if (number == kHostSourceNotReady || (number >= 0 && number == list.lastHostSource)) {
      SleepMilliseconds(kHostPollMilliseconds);
      continue;
    }
    break;
  }
  if (number < 0) return nullptr;
  // Recorded even when no Source carries that number, so the next call waits for a different
  // answer.
  list.lastHostSource = number;
  for (const auto& source : list.sources)
    if (HostSourceNumber(*source) == static_cast<uint32_t>(number)) return source.get();
  return nullptr;
}

bool FindVolumeDrive(SourceList& list, const std::string& label, std::string& root) {
  // An empty listing is asked for again on the next call, because emptiness is what marks the list
  // as unfilled.
  if (list.volumes.empty()) list.volumes = ListVolumes();
  return FindVolumeByLabel(list.volumes, label, root);
}

// Index 5 gives 4; indexes 0 and 1 both give 0.
uint32_t HostSourceNumber(const Source& source) { return source.index <= 1 ? 0 : source.index - 1; }

}  // namespace tovak
