// Media-data calls: one channel of embedded WAVE or AIFF-C media, read in
// blocks through the value's segments.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "omf/objects/bento_status_map.h"
#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/toolkit/omf_toolkit.h"

using namespace tovak::omf;

namespace {

// Frames read per block when channels are taken apart.
constexpr size_t kDeinterleaveBlock = 64 * 1024;

// The file mob and its track that a (master or file) mob's track plays.
constexpr int16_t kTrackKindSound1x = 2;
// Second track kind tried, after kTrackKindSound1x, when FileMobTrack turns a 1.x label into a
// track ID.
constexpr int16_t kTrackKindStereoSound1x = 8;

// Starts at the given mob and track and follows source clips, at most 8 mobs deep, until it
// reaches a track on a file mob. It then returns that mob in fileMob and that track's info in
// track. An error from FindTrack stops the walk and is returned. If 8 hops pass without reaching a
// file mob, the result is OM_ERR_REF_CYCLE.
omfErr_t FileMobTrack(OmfObjectFile* r, uint32_t mob, omfTrackID_t trackID, uint32_t* fileMob, TrackInfo* track) {
  uint32_t current = mob;
  omfTrackID_t id = trackID;
  // 1.x: media is named as a clip names it, by the label of a sound track.
  if (!r->is2x() && trackID <= 0x7FFF &&
      r->TrackIDForLabel(mob, kTrackKindSound1x, static_cast<int16_t>(trackID), &id) != OM_ERR_NONE &&
      r->TrackIDForLabel(mob, kTrackKindStereoSound1x, static_cast<int16_t>(trackID), &id) != OM_ERR_NONE)
    id = trackID;
  // The hop limit keeps a chain of clips that loops back on itself from running forever.
  for (int hop = 0; hop < 8; ++hop) {
    if (omfErr_t s = r->FindTrack(current, id, track)) return s;
    if (r->MobKindOf(current) == kOmfFileMob) {
      *fileMob = current;
      return OM_ERR_NONE;
    }
    // Follow the track's source clip one mob further.
    uint32_t clip = track->segment;
    std::vector<uint32_t> parts;
    // A sequence stands for its first source clip. If the sequence holds no clip, clip becomes 0
    // and the walk ends with OM_ERR_NO_MEDIA.
    if (r->IsA(clip, "SEQU") && r->SequenceComponents(clip, &parts) == OM_ERR_NONE) {
      clip = 0;
      for (uint32_t c : parts)
        if (r->IsA(c, "SCLP")) {
          clip = c;
          break;
        }
    }
    if (!clip || !r->IsA(clip, "SCLP")) return OM_ERR_NO_MEDIA;
    omfUID_t next;
    int64_t nextTrack = 0;
    if (r->ReadUID(clip, OMFI_SCLP_SourceID, &next) != OM_ERR_NONE) return OM_ERR_NO_MEDIA;
    // A missing SourceTrackID is not an error here; nextTrack stays 0.
    r->ReadInteger(clip, OMFI_SCLP_SourceTrackID, &nextTrack);
    const auto& mobs = r->MobsWithID(next);
    if (mobs.empty()) return OM_ERR_MOB_NOT_FOUND;
    // Several mobs can share one MobID. The last file mob among them is taken; when none is a file
    // mob, the first mob is used.
    uint32_t target = mobs.front();
    for (uint32_t m : mobs)
      if (r->MobKindOf(m) == kOmfFileMob) target = m;
    id = static_cast<omfTrackID_t>(nextTrack);
    // In 1.x the clip names the next track by its label within the clip's own track kind. A label
    // with no matching track in the target ends the walk.
    if (!r->is2x()) {
      int64_t kind = 0;
      r->ReadInteger(clip, OMFI_CPNT_TrackKind, &kind);
      if (r->TrackIDForLabel(target, static_cast<int16_t>(kind), static_cast<int16_t>(nextTrack), &id) != OM_ERR_NONE)
        return OM_ERR_TRACK_NOT_FOUND;
    }
    current = target;
  }
  return OM_ERR_REF_CYCLE;
}

}  // namespace

// Read-only: codecOptions must be null and mode must be kOmfMediaOpenReadOnly. The mob's track is
// resolved to a file mob, the media data stored under that mob's ID is found, and the embedded
// header is parsed into the handle's format. The handle then gives access to one channel of that
// media.
omfErr_t omfmMediaOpen(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID, const void* codecOptions,
                       omfMediaOpenMode_t mode, omfCompressEnable_t compressionEnable, omfMediaHdl_t* media) {
  (void)compressionEnable;  // uncompressed audio only
  OmfObjectFile* r = Reader(file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  if (!media) return OM_ERR_NULL_PARAM;
  *media = nullptr;
  if (codecOptions || mode != kOmfMediaOpenReadOnly) return Fail(file, OM_ERR_NOT_IMPLEMENTED, "media can only be opened for reading");
  if (!r->IsA(mob.id, "MOBJ")) return Fail(file, OM_ERR_WRONG_CLASS, "the object is not a mob");
  uint32_t fileMob = 0;
  TrackInfo track;
  if (omfErr_t s = FileMobTrack(r, mob.id, trackID, &fileMob, &track)) return Fail(file, s, "finding the file mob of a media track");
  omfUID_t id;
  if (omfErr_t s = r->MobID(fileMob, &id)) return Fail(file, s, "reading the file mob's MobID");
  uint32_t data = r->FindMediaData(id);
  const BentoValue* value = data ? r->MediaDataValue(data) : nullptr;
  if (!value) return Fail(file, OM_ERR_NO_MEDIA, "no embedded audio for this file mob");
  auto m = std::make_unique<omfMedia>();
  m->file = file;
  m->value = value;
  std::string detail;
  if (omfErr_t s = ParseEmbeddedAudio(r->container(), *value, &m->format, &detail)) return Fail(file, s, detail);
  // The channel of a file mob track: its physical track (2.x) or label (1.x).
  uint32_t channel = r->is2x() ? track.physicalTrack : static_cast<uint32_t>(std::max<int16_t>(track.label, 0));
  // A physical track or label of 0 is taken as channel 1; so is a negative 1.x label, which the
  // max above clamps to 0.
  m->channel = channel ? channel : 1;
  // Channels count from 1. A stereo image, for example, accepts only channels 1 and 2.
  if (m->channel > m->format.channels) return Fail(file, OM_ERR_MEDIA_FORMAT, "the track's channel is not in the media");
  // The descriptor's rate is exact; the image's header is the fallback.
  uint32_t mdes = 0;
  // The header's rate is a floating-point value, so the fallback is rounded to a whole rate over
  // 1; 44100.0 becomes {44100, 1}.
  if (r->MediaDescriptor(fileMob, &mdes) != OM_ERR_NONE ||
      r->ReadRational(mdes, OMFI_MDFL_SampleRate, &m->rate) != OM_ERR_NONE || m->rate.numerator <= 0 ||
      m->rate.denominator <= 0)
    m->rate = omfRational_t{static_cast<int32_t>(std::lround(m->format.sampleRate)), 1};
  // Four characters with no terminator.
  std::memcpy(m->kind, m->format.aifc ? "AIFC" : "WAVE", 4);
  *media = m.release();
  return OM_ERR_NONE;
}

omfErr_t omfmMediaClose(omfMediaHdl_t media) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  // Handles made by the writing side are closed through the writer path and are not deleted here.
  if (IsWriteMedia(media)) return WriterMediaClose(media);
  delete media;
  return OM_ERR_NONE;
}

omfErr_t omfmGetSampleCount(omfMediaHdl_t media, omfLength_t* count) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  if (!count) return OM_ERR_NULL_PARAM;
  *count = static_cast<omfLength_t>(media->format.frames);
  return OM_ERR_NONE;
}

omfErr_t omfmGetAudioInfo(omfMediaHdl_t media, omfRational_t* rate, int32_t* sampleSize, int32_t* numChannels) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  if (rate) *rate = media->rate;
  if (sampleSize) *sampleSize = static_cast<int32_t>(media->format.bitsPerSample);
  // The handle always exposes a single channel, whatever the image holds.
  if (numChannels) *numChannels = 1;
  return OM_ERR_NONE;
}

omfErr_t omfmGetMediaFacts(omfMediaHdl_t media, omfMediaFacts_t* facts) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  if (!facts) return OM_ERR_NULL_PARAM;
  std::memcpy(facts->format, media->kind, 4);
  facts->channelsInMedia = static_cast<int32_t>(media->format.channels);
  facts->channel = static_cast<int32_t>(media->channel);
  facts->bigEndian = media->format.bigEndian;
  facts->unsignedSamples = media->format.unsignedSamples;
  return OM_ERR_NONE;
}

omfErr_t omfmGotoShortFrameNumber(omfMediaHdl_t media, omfInt64 frameNumber) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  // The position may equal the frame count. That places it at the end, where a read returns 0
  // bytes.
  if (frameNumber < 0 || static_cast<uint64_t>(frameNumber) > media->format.frames)
    return Fail(media->file, OM_ERR_BAD_POSITION, "sample " + std::to_string(frameNumber) + " is past the end");
  media->position = frameNumber;
  return OM_ERR_NONE;
}

// Reads up to sampleCount samples of the open channel, starting at the current position, as packed
// samples of bytesPerSample each. Byte order and signedness are left as stored; omfmGetMediaFacts
// reports both.
omfErr_t omfmReadDataSamples(omfMediaHdl_t media, int32_t sampleCount, int32_t bufferSize, void* buffer,
                             int32_t* bytesRead) {
  if (!media) return OM_ERR_MEDIA_NOT_OPEN;
  if (!buffer || !bytesRead || sampleCount < 0 || bufferSize < 0) return OM_ERR_NULL_PARAM;
  *bytesRead = 0;
  OmfObjectFile* r = Reader(media->file);
  if (!r) return OM_ERR_FILE_NOT_OPEN;
  const EmbeddedAudioFormat& f = media->format;
  uint64_t bps = f.bytesPerSample;
  uint64_t left = f.frames - static_cast<uint64_t>(media->position);
  // The read is bounded three ways: by the samples asked for, by the frames left, and by the whole
  // samples that fit in the buffer. For example, asking for 1000 samples with 100 frames left and
  // a 1000-byte buffer at 2 bytes per sample reads 100.
  uint64_t n = std::min<uint64_t>({static_cast<uint64_t>(sampleCount), left, static_cast<uint64_t>(bufferSize) / bps});
  auto* out = static_cast<uint8_t*>(buffer);
  uint64_t frameBytes = bps * f.channels;
  // With stereo 16-bit data (4-byte frames), position 10 starts 40 bytes past dataOffset.
  uint64_t start = f.dataOffset + static_cast<uint64_t>(media->position) * frameBytes;
  if (f.channels == 1) {
    // Mono data is already packed, so it is read straight into the caller's buffer.
    if (BentoStatus s = r->container().ReadValue(*media->value, start, out, static_cast<size_t>(n * bps)))
      return Fail(media->file, OmfStatusOf(s), "reading embedded audio");
  } else {
    // The scratch block holds at most kDeinterleaveBlock / frameBytes + 1 frames. With 4-byte
    // frames that is 16385 frames (65540 bytes), or fewer when n is smaller.
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(n, kDeinterleaveBlock / frameBytes + 1) * frameBytes));
    uint64_t done = 0;
    // Offset of this channel's sample within each frame; channel 2 at 2 bytes per sample skips 2
    // bytes.
    uint64_t skip = (media->channel - 1) * bps;
    while (done < n) {
      uint64_t frames = std::min<uint64_t>(n - done, block.size() / frameBytes);
      if (BentoStatus s = r->container().ReadValue(*media->value, start + done * frameBytes, block.data(),
                                                static_cast<size_t>(frames * frameBytes)))
        return Fail(media->file, OmfStatusOf(s), "reading embedded audio");
      // One sample is taken from each frame and packed into the output.
      for (uint64_t i = 0; i < frames; ++i) std::memcpy(out + (done + i) * bps, block.data() + i * frameBytes + skip, bps);
      done += frames;
    }
  }
  // The position only advances after every block has been read. A failed read leaves it unchanged
  // and bytesRead at 0.
  media->position += static_cast<int64_t>(n);
  *bytesRead = static_cast<int32_t>(n * bps);
  return OM_ERR_NONE;
}
