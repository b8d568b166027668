/*
 * Builds and owns the list of Sources that a project's clip events play. BuildFromEvents visits
 * each clip event, gives it the index of a matching Source and adds a new Source when none
 * matches. FindSource looks Sources up by index. ClearSources drops readers, sources, volumes and
 * the shared container, in that order.
 */
#include "plugin/source_list.h"

#include "plugin/source_reader.h"

namespace tovak {

Source::Source() = default;
Source::~Source() = default;
SourceList::SourceList() = default;
SourceList::~SourceList() { ClearSources(*this); }

void ClearSources(SourceList& list) {
  list.nextIndex = 0;
  list.lastHostSource = -2;
  // Readers close their media before the container that holds them.
  for (auto& source : list.sources) source->reader.reset();
  list.sources.clear();
  list.volumes.clear();
  list.container.reset();
}

namespace {

int32_t AddEventSource(Event& event, void* context) {
  auto& list = *static_cast<SourceList*>(context);
  for (const auto& source : list.sources) {
    // An embedded event matches only an embedded Source with the same media id; any other event
    // matches by path alone.
    const bool match = event.embedded ? (source->embedded && source->mediaId == event.mediaId)
                                      : source->path == event.sourcePath;
    if (match) {
      event.sourceIndex = source->index;
      return 0;
    }
  }
  auto source = std::make_unique<Source>();
  // Indexes count up from 0 in first-seen order and restart only when ClearSources resets
  // nextIndex.
  source->index = list.nextIndex++;
  source->path = event.sourcePath;
  source->timeReference = event.fileInfo.timeReference;
  source->mediaId = event.mediaId;
  source->embedded = event.embedded;
  event.sourceIndex = source->index;
  list.sources.push_back(std::move(source));
  return 0;
}

}  // namespace

int32_t BuildFromEvents(SourceList& list, Project& project) {
  return VisitEvents(project, kEventClip, AddEventSource, &list);
}

uint32_t CountSources(const SourceList& list) { return static_cast<uint32_t>(list.sources.size()); }

Source* FindSource(const SourceList& list, uint32_t index) {
  for (const auto& source : list.sources)
    if (source->index == index) return source.get();
  return nullptr;
}

// Example: indexes 0 and 1 both give 0, and index 5 gives 4.
uint32_t HostSourceNumber(const Source& source) { return source.index <= 1 ? 0 : source.index - 1; }

}  // namespace tovak
