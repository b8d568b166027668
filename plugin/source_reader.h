// Reading the audio of media embedded in an OMF file, for the host (the
// import list's embedded Sources).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/source_list.h"

namespace tovak {

// The OMF file that holds the embedded media of one source list, opened on
// first need and kept open until the list is cleared.
class MediaContainer : public OpenMedia {
 public:
  MediaContainer();
  ~MediaContainer() override;
  MediaContainer(const MediaContainer&) = delete;
  MediaContainer& operator=(const MediaContainer&) = delete;

  int32_t Open(const std::string& path);
  void Close();

  struct Handles;
  std::unique_ptr<Handles> handles;  // toolkit session and file, none until opened
};

// One open embedded media track.
class SourceReader : public OpenMedia {
 public:
  explicit SourceReader(MediaContainer& container);
  ~SourceReader() override;
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  int32_t Open(const std::string& path, const std::array<uint32_t, 4>& mediaId);
  void Close();
  // Reads up to `maximum` samples from `start` into the buffer and adds the
  // number read to *samplesRead.
  int32_t ReadSamples(void* buffer, uint32_t bufferSize, uint64_t start, uint64_t maximum, uint64_t* samplesRead);

  MediaContainer& container;
  struct Media;
  std::unique_ptr<Media> media;
  std::array<uint32_t, 3> mobId{};
  uint32_t trackId = 0;
  uint64_t position = 0;
  uint64_t sampleCount = 0;
  int32_t rateNumerator = 0;
  int32_t rateDenominator = 0;
  uint32_t sampleSize = 0;
  uint32_t channelCount = 1;
};

// The Source's reader, opening the list's container and the reader on first
// need; null with *error set when opening failed.
SourceReader* GetSourceReader(SourceList& list, Source& source, int32_t* error);

}  // namespace tovak
