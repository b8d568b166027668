/*
 * Reads embedded OMF audio for the host through the OMF toolkit. A MediaContainer holds one
 * toolkit session and one open file, shared by every reader of a SourceList. Each SourceReader
 * opens one mob track in that file, records its facts, rate, sample size and count, and serves
 * reads, then converts the bytes to the host's order. GetSourceReader creates the container and
 * the readers on first need.
 */
#include "plugin/source_reader.h"

#include <algorithm>
#include <limits>

#include "omf/toolkit/omf_toolkit.h"

namespace tovak {

struct MediaContainer::Handles {
  omfSessionHdl_t session = nullptr;
  omfHdl_t file = nullptr;
};

struct SourceReader::Media {
  omfMediaHdl_t handle = nullptr;
  omfMediaFacts_t facts;
};

namespace {

// The host takes samples as WAV files hold them: little-endian, 8-bit
// unsigned. AIFF-C media store them big-endian and 8-bit signed.
void ToHostOrder(uint8_t* bytes, size_t size, uint32_t bytesPerSample, const omfMediaFacts_t& facts) {
  // One-byte samples only need their sign flipped: a signed 0x80 (-128) becomes 0x00, the unsigned
  // minimum, and 0x00 becomes 0x80.
  if (bytesPerSample == 1) {
    if (!facts.unsignedSamples)
      for (size_t i = 0; i < size; ++i) bytes[i] ^= 0x80;
    return;
  }
  if (!facts.bigEndian || bytesPerSample == 0) return;
  // Reverses each whole sample in place, so the 16-bit bytes 0x12 0x34 become 0x34 0x12; a
  // trailing partial sample is left as it is.
  for (size_t at = 0; at + bytesPerSample <= size; at += bytesPerSample)
    std::reverse(bytes + at, bytes + at + bytesPerSample);
}

}  // namespace

MediaContainer::MediaContainer() = default;
MediaContainer::~MediaContainer() { Close(); }

int32_t MediaContainer::Open(const std::string& path) {
  if (!handles) handles = std::make_unique<Handles>();
  omfErr_t status = OM_ERR_NONE;
  // The session is begun and set up for media only once; a later Open reuses it.
  if (!handles->session) {
    status = omfsBeginSession(nullptr, &handles->session);
    if (status == OM_ERR_NONE) status = omfmInit(handles->session);
  }
  // One OMF file serves the whole list: an open file is kept, whatever the path.
  if (status == OM_ERR_NONE && !handles->file) {
    status = omfsOpenFile(path.c_str(), handles->session, &handles->file);
    if (status == OM_ERR_NONE) status = omfsSemanticCheckOff(handles->file);
  }
  // Any failed step tears down both session and file, so the next Open starts afresh.
  if (status != OM_ERR_NONE) Close();
  return status;
}

void MediaContainer::Close() {
  if (!handles) return;
  // The file is closed before the session that opened it ends.
  if (handles->file) omfsCloseFile(handles->file);
  if (handles->session) omfsEndSession(handles->session);
  handles.reset();
}

SourceReader::SourceReader(MediaContainer& owner) : container(owner) {}
SourceReader::~SourceReader() { Close(); }

int32_t SourceReader::Open(const std::string& path, const std::array<uint32_t, 4>& mediaId) {
  mobId = {mediaId[0], mediaId[1], mediaId[2]};
  trackId = mediaId[3];
  if (int32_t status = container.Open(path); status != 0) return status;
  omfHdl_t file = container.handles->file;
  omfUID_t uid;
  uid.prefix = static_cast<int32_t>(mobId[0]);
  uid.major = mobId[1];
  uid.minor = mobId[2];
  omfMobObj_t mob;
  omfErr_t status = OM_ERR_NONE;
  // A mob missing from the file is reported as a broken source, whatever status the lookup set.
  if (!omfiIsMobInFile(file, uid, &mob, &status)) return OM_ERR_BROKEN_SOURCE;
  media = std::make_unique<Media>();
  status = omfmMediaOpen(file, mob, trackId, nullptr, kOmfMediaOpenReadOnly, kOmfCompressionEnable, &media->handle);
  if (status != OM_ERR_NONE) {
    // Dropping the Media here keeps Close from calling omfmMediaClose on a handle that never
    // opened.
    media.reset();
    return status;
  }
  status = omfmGetMediaFacts(media->handle, &media->facts);
  // From here on, a failed step returns with the media still open; the reader's destructor closes
  // it.
  if (status != OM_ERR_NONE) return status;
  omfLength_t count = 0;
  status = omfmGetSampleCount(media->handle, &count);
  if (status != OM_ERR_NONE) return status;
  // Negative toolkit values are clamped: the count and the bits to 0, the channels to at least 1.
  sampleCount = count < 0 ? 0 : static_cast<uint64_t>(count);
  omfRational_t rate;
  int32_t bits = 0;
  int32_t channels = 0;
  status = omfmGetAudioInfo(media->handle, &rate, &bits, &channels);
  if (status != OM_ERR_NONE) return status;
  rateNumerator = rate.numerator;
  rateDenominator = rate.denominator;
  sampleSize = bits < 0 ? 0 : static_cast<uint32_t>(bits);
  channelCount = channels < 1 ? 1 : static_cast<uint32_t>(channels);
  position = 0;
  return 0;
}

void SourceReader::Close() {
  if (media && media->handle) omfmMediaClose(media->handle);
  media.reset();
}

int32_t SourceReader::ReadSamples(void* buffer, uint32_t bufferSize, uint64_t start, uint64_t maximum,
                                  uint64_t* samplesRead) {
  if (!media || !media->handle) return OM_ERR_MEDIA_NOT_OPEN;
  // A read that starts where the last one ended needs no seek.
  if (position != start) {
    if (start > static_cast<uint64_t>(std::numeric_limits<omfInt64>::max())) return OM_ERR_BAD_POSITION;
    if (omfErr_t status = omfmGotoShortFrameNumber(media->handle, static_cast<omfInt64>(start)); status != 0)
      return status;
    position = start;
  }
  const uint64_t left = position < sampleCount ? sampleCount - position : 0;
  // Example: with 1000 samples, position 900 and a maximum of 500, the count is 100; the int32
  // limit keeps the cast below exact.
  const uint64_t count = std::min({maximum, left, uint64_t{std::numeric_limits<int32_t>::max()}});
  if (count == 0) return 0;
  int32_t bytesRead = 0;
  const int32_t size = static_cast<int32_t>(std::min<uint64_t>(bufferSize, std::numeric_limits<int32_t>::max()));
  if (omfErr_t status = omfmReadDataSamples(media->handle, static_cast<int32_t>(count), size, buffer, &bytesRead);
      status != 0)
    return status;
  const uint32_t bytesPerSample = sampleSize / 8;
  // Bytes become whole samples: 1001 bytes of 16-bit audio count as 500, and a sample size under 8
  // bits reads as 0.
  const uint64_t read = bytesPerSample == 0 || bytesRead <= 0 ? 0 : static_cast<uint64_t>(bytesRead) / bytesPerSample;
  ToHostOrder(static_cast<uint8_t*>(buffer), static_cast<size_t>(read * bytesPerSample), bytesPerSample,
              media->facts);
  if (samplesRead) *samplesRead += read;
  position += read;
  return 0;
}

SourceReader* GetSourceReader(SourceList& list, Source& source, int32_t* error) {
  // The container is created here unopened; each reader's Open opens it on first use.
  if (!list.container) list.container = std::make_unique<MediaContainer>();
  if (!source.reader) {
    // A reader whose open failed is not kept, so the next call tries again.
    auto reader = std::make_unique<SourceReader>(static_cast<MediaContainer&>(*list.container));
    const int32_t status = reader->Open(source.path, source.mediaId);
    if (error) *error = status;
    if (status != 0) return nullptr;
    source.reader = std::move(reader);
  }
  if (error) *error = 0;
  return static_cast<SourceReader*>(source.reader.get());
}

}  // namespace tovak
