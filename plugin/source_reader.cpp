#include "plugin/source_reader.h"

namespace tovak {

struct MediaContainer::Handles {};
struct SourceReader::Media {};

namespace {
// Embedded media are read through the OMF layer, which this build lacks.
constexpr int32_t kStatusMediaUnavailable = 1;
}  // namespace

MediaContainer::MediaContainer() = default;
MediaContainer::~MediaContainer() { Close(); }
int32_t MediaContainer::Open(const std::string&) { return kStatusMediaUnavailable; }
void MediaContainer::Close() { handles.reset(); }

SourceReader::SourceReader(MediaContainer& owner) : container(owner) {}
SourceReader::~SourceReader() { Close(); }
int32_t SourceReader::Open(const std::string&, const std::array<uint32_t, 4>&) { return kStatusMediaUnavailable; }
void SourceReader::Close() { media.reset(); }
int32_t SourceReader::ReadSamples(void*, uint32_t, uint64_t, uint64_t, uint64_t*) { return kStatusMediaUnavailable; }

SourceReader* GetSourceReader(SourceList& list, Source& source, int32_t* error) {
  if (!list.container) list.container = std::make_unique<MediaContainer>();
  if (!source.reader) {
    auto reader = std::make_unique<SourceReader>(*list.container);
    const int32_t status = reader->Open(source.path, source.mediaId);
    if (error) *error = status;
    if (status != 0) return nullptr;
    source.reader = std::move(reader);
  }
  return source.reader.get();
}

}  // namespace tovak
