// The media of every Source: file mobs with descriptors and locators for
// external files, or master and file mobs with the audio the host delivers
// embedded in the OMF file.
#include <algorithm>
#include <vector>

#include "audio/audio_file_type.h"
#include "model/host_access.h"
#include "omf_export/omf_writer.h"
#include "platform/files.h"
#include "platform/urls.h"

namespace tovak {

namespace {

// The final component of a path, whichever separator it uses.
std::string FileNameOf(const std::string& path) {
  // A path ending in a separator yields an empty name; one without any separator is returned
  // whole.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The search resumes after the inserted text, so a replacement containing what, as "file:"
// contains ":", is never replaced again.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A format entry giving the sample size; the bit count is narrowed to a signed 16-bit value.
omfAudioFormatEntry_t SampleSizeEntry(uint32_t bits) {
  omfAudioFormatEntry_t e;
  e.code = kOmfAFmtSampleSize;
  e.operand.sampleSize = static_cast<int16_t>(bits);
  return e;
}

}  // namespace

std::string LocatorUrl(const std::string& path) {
  std::string url = PathToFileUrl(path);
  ReplaceAll(url, ":", "%3A");
  ReplaceAll(url, "file%3A", "file:");
  return url;
}

int32_t OmfWriter::AddSourceComments(omfMobObj_t mob) {
  if (omfErr_t s = omfiMobAppendComment(file, mob, "Soundroll", "Tape  Unknown")) return s;
  return omfiMobAppendComment(file, mob, "Deva Tracks", "A1");
}

// When embedding, it writes sources in the order WaitForHostSource hands them out until that
// returns null, checking for an abort after each wait. Otherwise it walks the list in order and
// fills a zero length from the host. A source whose file is absent gets no file mob and is only
// remembered in missingMedia.
int32_t OmfWriter::WriteMedia() {
  if (embedMedia == 1) {
    for (;;) {
      Source* source = WaitForHostSource(sources, &abortRequested);
      if (Aborted()) return kStatusExportCancelled;
      if (!source) return 0;
      if (int32_t s = WriteSourceMedia(*source)) return s;
    }
  }
  for (auto& source : sources.sources) {
    if (source->length == 0)
      if (int32_t s = HostSourceLength(*source, &source->length)) return s;
    if (Unloading()) return kStatusExportCancelled;
    if (!FileExists(source->path)) {
      // Its clips fail when they need it, naming the file.
      missingMedia.insert(source.get());
      continue;
    }
    if (int32_t s = WriteSourceMedia(*source)) return s;
  }
  return 0;
}

// Sets source.mediaId, which AppendClip reads. Entries 0 to 2 hold a mob ID: the master mob when
// embedding, the file mob otherwise. Entry 3, always 1 here, is added to a clip's channel to give
// the referenced track.
int32_t OmfWriter::WriteSourceMedia(Source& source) {
  const std::string name = FileNameOf(source.path);
  if (embedMedia == 1) {
    omfMobObj_t master;
    if (omfErr_t s = omfmMasterMobNew(file, name.c_str(), true, &master)) return s;
    if (int32_t s = AddSourceComments(master)) return s;
    omfUID_t id;
    if (omfErr_t s = omfsReadUID(file, master, OMFI_MOBJ_MobID, &id)) return s;
    source.mediaId = {static_cast<uint32_t>(id.prefix), id.major, id.minor, 1};
    return EmbedSourceAudio(master, source);
  }

  // The file's own bytes say what it is; its name only when they cannot be
  // read (a Sound Designer II file keeps its header outside the data).
  const uint32_t format = AudioFileTypeOfFile(source.path.c_str());
  if (format == kAudioFileTypeUnknown)
    return WithDetail(OM_ERR_NOT_AUDIO_FILE, "The media file " + source.path + " is not a WAVE or AIFF audio file.");
  uint32_t bits = 16;
  if (HostSourceBits(source, &bits)) return kStatusHostAudioFailed;
  // The nil references count in the tracks' edit units; the descriptor below keeps the length in
  // samples.
  const int64_t length = Units(source.length);
  omfAudioFormatEntry_t info[3];
  info[0] = SampleSizeEntry(bits);
  info[1].code = kOmfAFmtSampleRate;
  info[1].operand.sampleRate = sampleEditRate;
  omfMobObj_t fileMob;
  if (omfErr_t s = omfmFileMobNewWithMediaInfo(file, name.c_str(), sampleEditRate, CodecForFormat(format), nullptr,
                                               static_cast<int32_t>(sizeof info), info, &fileMob))
    return s;
  // One nil reference per channel, tracks 1 to channelCount, which AppendClip's master tracks
  // point at; zero channels adds none.
  for (uint32_t c = 1; c <= source.channelCount; ++c)
    if (omfErr_t s = omfmMobAddNilReference(file, fileMob, c, length, soundKind, EditRate())) return s;
  source.mediaId[3] = 1;

  // The descriptor counts samples, whatever the tracks' edit rate.
  omfObject_t descriptor;
  // 1.x keeps the descriptor as PhysicalMedia with a 32-bit length, so a length beyond the int32
  // range fails with the truncation's status. 2.x writes a 64-bit length to MediaDescription. Each
  // path releases the descriptor before checking the write.
  if (Is1x()) {
    if (omfErr_t s = omfsReadObjRef(file, fileMob, OMFI_MOBJ_PhysicalMedia, &descriptor)) return s;
    int32_t length32 = 0;
    omfErr_t s = omfsTruncInt64toInt32(static_cast<omfInt64>(source.length), &length32);
    if (!s) s = omfsWriteInt32(file, descriptor, OMFI_MDFL_Length, length32);
    CMReleaseObject(descriptor);
    if (s) return s;
  } else {
    if (omfErr_t s = omfsReadObjRef(file, fileMob, OMFI_SMOB_MediaDescription, &descriptor)) return s;
    omfErr_t s = omfsWriteLength(file, descriptor, OMFI_MDFL_Length, static_cast<omfLength_t>(source.length));
    CMReleaseObject(descriptor);
    if (s) return s;
  }
  omfUID_t id;
  if (omfErr_t s = omfsReadUID(file, fileMob, OMFI_MOBJ_MobID, &id)) return s;
  source.mediaId[0] = static_cast<uint32_t>(id.prefix);
  source.mediaId[1] = id.major;
  source.mediaId[2] = id.minor;

  // Network locators are written only in 2.x when useNetworkLocators is set; otherwise a Unix
  // locator carries the path as it stands.
  if (!Is1x() && useNetworkLocators)
    return omfmMobAddNetworkLocator(file, fileMob, 1, LocatorUrl(source.path).c_str());
  return omfmMobAddUnixLocator(file, fileMob, 1, source.path.c_str());
}

// Creates a file mob in the chosen codec, links it to the master through audio media, then copies
// the host's audio block by block through ReadHostBlock. The host's length and channel count
// replace the Source's before copying, and AppendClip later bounds clips by them.
int32_t OmfWriter::EmbedSourceAudio(omfMobObj_t master, Source& source) {
  const std::string name = FileNameOf(source.path);
  omfMobObj_t fileMob;
  if (omfErr_t s = omfmFileMobNew(file, name.c_str(), EditRate(), CodecForFormat(audioFormat), &fileMob)) return s;
  HostReader reader;
  reader.source = &source;
  uint64_t length = 0;
  uint32_t channels = 1;
  if (HostSourceLength(source, &length) || HostSourceChannels(source, &channels)) return kStatusHostAudioFailed;
  // A source without channels has no frames to copy and no block size.
  if (channels == 0)
    return WithDetail(kStatusHostAudioFailed, "The host reported no audio channels for " + source.path + ".");
  // Without a table the depth option is kDepthOption24. A table option below 5 is used as given,
  // and 5 or more picks 16 or 24 from the source's bits.
  uint32_t depth = kDepthOption24;
  if (const HostAccessTable* table = sources.hostAccess) {
    depth = table->bitDepthOption;
    if (depth >= 5) {
      uint32_t bits = 16;
      if (HostSourceBits(source, &bits)) return kStatusHostAudioFailed;
      depth = bits == 16 ? kDepthOption16 : kDepthOption24;
    }
  }
  // Only kDepthOption16 declares 16-bit media; every other option declares 24.
  const uint32_t sampleSize = depth == kDepthOption16 ? 16 : 24;
  omfMediaHdl_t media = nullptr;
  if (omfErr_t s = omfmAudioMediaCreate(file, master, 1, fileMob, sampleEditRate, kOmfCompressionEnable,
                                        static_cast<int32_t>(sampleSize), static_cast<int32_t>(channels), &media))
    return s;
  const omfAudioFormatEntry_t memoryFormat[2] = {SampleSizeEntry(sampleSize), omfAudioFormatEntry_t{}};
  if (omfErr_t s = omfmSetAudioMemFormat(media, memoryFormat)) {
    omfmMediaClose(media);
    return s;
  }
  source.channelCount = channels;
  source.length = length;

  std::vector<uint8_t> buffer(kHostBlockBytes);
  const uint32_t bytesPerSample = depth == 3 || depth == 4 ? 3 : 2;
  // For 24-bit stereo, 262144 / 3 / 2 gives 43690 frames per block; 16-bit stereo gives 65536.
  const uint64_t blockFrames = kHostBlockBytes / bytesPerSample / channels;
  uint64_t remaining = length;
  int32_t status = 0;
  while (remaining != 0 && status == 0) {
    uint64_t frames = std::min(blockFrames, remaining);
    const uint64_t asked = frames;
    status = ReadHostBlock(reader, buffer.data(), kHostBlockBytes, depth, 0, channels, &frames);
    // A cancel keeps its own status; every other read failure becomes kStatusHostAudioFailed.
    if (status == kStatusExportCancelled) break;
    if (status) {
      status = kStatusHostAudioFailed;
      break;
    }
    // A host that delivers nothing while frames remain would keep the copy
    // going for ever.
    if (frames == 0) {
      status = WithDetail(kStatusHostAudioFailed, "The host delivered no audio for " + source.path + " at frame " +
                                                          std::to_string(reader.position) + ".");
      break;
    }
    // A host that reports more frames than asked still has only the frames the block was sized for
    // written.
    frames = std::min(frames, asked);
    if (omfErr_t s = omfmWriteRawData(media, static_cast<int32_t>(frames), buffer.data(), kHostBlockBytes)) {
      status = s;
      break;
    }
    remaining = frames < remaining ? remaining - frames : 0;
    if (Aborted()) status = kStatusExportCancelled;
  }
  // The media are closed on every exit after creation, and the copy's status wins over the
  // close's.
  const omfErr_t closed = omfmMediaClose(media);
  return status ? status : closed;
}

}  // namespace tovak
