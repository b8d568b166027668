// The media files (or embedded OMF media tracks) that a project's clips play,
// each with the index by which Events and the ADL refer to it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/project.h"

namespace tovak {

struct HostAccessTable;
class SourceReader;
class MediaContainer;

struct Source {
  Source();
  ~Source();
  uint32_t index = 0;
  std::string path;
  uint64_t timeReference = 0;
  uint32_t channelCount = 0;
  uint32_t firstChannel = 0;
  uint64_t length = 0;
  uint32_t embedded = 0;
  std::array<uint32_t, 4> mediaId{};  // three mob-id words, one track-id word
  std::unique_ptr<SourceReader> reader;
};

struct VolumeInfo {
  std::string label;
  std::string root;  // where the volume is mounted
};

struct SourceList {
  SourceList();
  ~SourceList();
  SourceList(const SourceList&) = delete;
  SourceList& operator=(const SourceList&) = delete;

  std::vector<std::unique_ptr<Source>> sources;
  std::vector<VolumeInfo> volumes;
  uint32_t nextIndex = 0;
  int32_t lastHostSource = -2;
  const HostAccessTable* hostAccess = nullptr;  // not owned; set by Export
  std::unique_ptr<MediaContainer> container;
};

void ClearSources(SourceList& list);
int32_t BuildFromEvents(SourceList& list, Project& project);
uint32_t CountSources(const SourceList& list);
Source* FindSource(const SourceList& list, uint32_t index);

// The number a host function knows a Source by: its index - 1, 0 for 0 and 1.
uint32_t HostSourceNumber(const Source& source);

}  // namespace tovak
