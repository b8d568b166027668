// File mobs, descriptors, locators, comments and embedded audio of the
// writing side.
#include <bit>
#include <cmath>

#include "omf/objects/bento_status_map.h"
#include "omf/objects/omf_object_file.h"
#include "omf/objects/omf_write_file.h"
#include "omf/objects/omf_write_status.h"

namespace tovak::omf {
namespace {

// Upper bound BeginAudioMedia puts on the channel count; each channel becomes one file mob track
// and, with a master mob, one master track.
constexpr uint32_t kMaxChannels = 64;

// Frames at one rate as units of another, rounded down.
int64_t ConvertFrames(uint64_t frames, omfRational_t from, omfRational_t to) {
  // A rate with a zero or negative part leaves the count unchanged instead of dividing by zero or
  // flipping its sign.
  if (from.numerator <= 0 || from.denominator <= 0 || to.numerator <= 0 || to.denominator <= 0)
    return static_cast<int64_t>(frames);
  if (from.numerator == to.numerator && from.denominator == to.denominator)
    return static_cast<int64_t>(frames);
  // The value is frames × to.numerator × from.denominator / (to.denominator × from.numerator), in
  // long double so that large frame counts keep their precision. For example, 96000 frames at
  // 48000/1 into 25/1 gives 96000 × 25 / 48000 = 50.
  long double v = static_cast<long double>(frames) * to.numerator * from.denominator /
                  (static_cast<long double>(to.denominator) * from.numerator);
  // The small epsilon keeps a result that should be whole, but lands just below it after division,
  // from being floored one unit short.
  return static_cast<int64_t>(std::floor(v + 1e-9L));
}

}  // namespace

// Checks the rates and codec, writes the descriptor object, then creates the SMOB that points at
// it. The FileMobRec kept in fileMobs_ is what Descriptor, AddLocator, BeginAudioMedia,
// WriteSummaries and EndAudioMedia later look up.
omfErr_t OmfWriteFile::NewFileMob(const std::string& name, omfRational_t editRate,
                                  const std::string& codec, omfRational_t sampleRate,
                                  uint32_t bitsPerSample, omfMobObj_t* mob) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!mob) return OM_ERR_NULL_PARAM;
  if (editRate.numerator <= 0 || editRate.denominator <= 0 || sampleRate.numerator <= 0 ||
      sampleRate.denominator <= 0)
    return OM_ERR_ZERO_RATE;
  FileMobRec rec;
  const char* tag;
  const char* codecDesc;
  // Each codec picks the descriptor class and codec description. An unknown codec is refused
  // before any object is created.
  if (codec == "WAVE") {
    rec.kind = DescriptorKind::kWave, tag = "WAVD", codecDesc = "WAVE Codec";
  } else if (codec == "AIFC") {
    rec.kind = DescriptorKind::kAifc, tag = "AIFD", codecDesc = "AIFC Codec";
  } else if (codec == "SDII") {
    rec.kind = DescriptorKind::kSd2, tag = "SD2D", codecDesc = "SDII Codec";
  } else {
    return OM_ERR_MEDIA_FORMAT;
  }
  if (bitsPerSample == 0 || bitsPerSample > 32) return OM_ERR_MEDIA_FORMAT;
  // SDII has no image kind of its own; its format only carries the channel count and sample size
  // that WriteSummaries writes into the SD2D properties.
  rec.format.kind = rec.kind == DescriptorKind::kAifc ? AudioImageKind::kAifc : AudioImageKind::kWave;
  rec.format.bitsPerSample = bitsPerSample;
  rec.format.sampleRate = sampleRate;
  // This is the edit rate of the file mob's tracks. BeginAudioMedia gives it to the nil-reference
  // tracks, and EndAudioMedia converts sample frames into it.
  rec.editRate = editRate;

  // Start must run before NewObject so that the header's objects are created first.
  Start();
  // The descriptor first, so that the mob can refer to it.
  uint32_t d = NewObject(tag);
  if (!is2x()) PutInt(d, Prop(OMFI_MDES_MobKind), "omfi:PhysicalMobType", 1, 2);
  // The length starts at 0 and IsOMFI at false. BeginAudioMedia sets IsOMFI to 1, and
  // EndAudioMedia writes the frame count as the length.
  PutLengthValue(d, Prop(OMFI_MDFL_Length), 0, false);
  PutInt(d, Prop(OMFI_MDFL_IsOMFI), "omfi:Boolean", 0, 1);
  PutRational(d, Prop(OMFI_MDFL_SampleRate), is2x() ? "omfi:Rational" : "omfi:ExactEditRate", sampleRate);
  PutString(d, Prop(OMFI_MDES_KitCodecID), "omfi:String", codec);
  PutString(d, Prop(OMFI_MDES_KitCodecDesc), "omfi:String", codecDesc);
  const char* bytesType = is2x() ? "omfi:DataValue" : "omfi:VarLenBytes";
  // This first summary is written again by WriteSummaries at Close with the final channel count.
  // SD2D descriptors get no summary bytes.
  if (rec.kind == DescriptorKind::kWave)
    Put(d, Prop(OMFI_WAVD_Summary), bytesType, AudioSummary(rec.format));
  else if (rec.kind == DescriptorKind::kAifc)
    Put(d, Prop(OMFI_AIFD_Summary), bytesType, AudioSummary(rec.format));
  rec.descriptor = d;

  omfMobObj_t m;
  if (omfErr_t s = NewMob("SMOB", name, 0, false, &m)) return s;
  // A 2.x file links the descriptor through the SMOB's MediaDescription; a 1.x file links it
  // through the MOBJ's PhysicalMedia and also stores the edit rate on the mob itself.
  PutRef(m.id, is2x() ? Prop(OMFI_SMOB_MediaDescription) : Prop(OMFI_MOBJ_PhysicalMedia), d);
  if (!is2x()) PutRational(m.id, Prop(OMFI_CPNT_EditRate), "omfi:ExactEditRate", editRate);
  sourceMobs_.push_back(m.id);
  // Only mobs recorded here count as file mobs for Descriptor, AddLocator and BeginAudioMedia; any
  // other mob gets OM_ERR_WRONG_CLASS.
  fileMobs_.emplace(m.id, rec);
  *mob = m;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::Descriptor(omfMobObj_t fileMob, omfMDesObj_t* descriptor) {
  auto it = fileMobs_.find(fileMob.id);
  if (it == fileMobs_.end()) return OM_ERR_WRONG_CLASS;
  descriptor->id = it->second.descriptor;
  return OM_ERR_NONE;
}

// Summaries describe the channels the file mob ended with.
void OmfWriteFile::WriteSummaries() {
  // Runs over every file mob. SD2D descriptors get their channel count and sample size as 4-byte
  // integers instead of summary bytes.
  const char* bytesType = is2x() ? "omfi:DataValue" : "omfi:VarLenBytes";
  for (auto& [mob, rec] : fileMobs_) {
    if (rec.kind == DescriptorKind::kSd2) {
      const char* t = is2x() ? "omfi:Int32" : "omfi:Long";
      PutInt(rec.descriptor, Prop(OMFI_SD2D_NumOfChannels), t, rec.format.channels, 4);
      PutInt(rec.descriptor, Prop(OMFI_SD2D_BitsPerSample), t, rec.format.bitsPerSample, 4);
      continue;
    }
    const std::vector<TrackRec>& tracks = TracksOf(mob);
    // Without embedded media, the channel count becomes the number of tracks the file mob ended
    // with; two AddNilReference calls give 2 channels. With media, the count set by
    // BeginAudioMedia stands.
    if (!rec.hasMedia && !tracks.empty()) rec.format.channels = static_cast<uint32_t>(tracks.size());
    Put(rec.descriptor, Prop(rec.kind == DescriptorKind::kWave ? OMFI_WAVD_Summary : OMFI_AIFD_Summary),
        bytesType, AudioSummary(rec.format));
  }
}

// 1.x mobs store the length of their longest track.
void OmfWriteFile::WriteGroupLengths() {
  if (is2x()) return;
  // A track whose length cannot be read is skipped. Tracks of 100 and 250 units give 250, clamped
  // to INT32_MAX because the value is stored as a 4-byte Long.
  for (uint32_t m : mobs_) {
    int64_t longest = 0;
    for (const TrackRec& r : TracksOf(m)) {
      omfLength_t l = 0;
      if (Length(omfCpntObj_t{r.segment}, &l) == OM_ERR_NONE) longest = std::max(longest, l);
    }
    PutInt(m, Prop(OMFI_TRKG_GroupLength), "omfi:Long", std::min<int64_t>(longest, INT32_MAX), 4);
  }
}

// Each call appends one more locator to the descriptor's Locator list: a NETL holding a URL when
// network is true, otherwise a UNXL holding a path.
omfErr_t OmfWriteFile::AddLocator(omfMobObj_t fileMob, bool network, const std::string& path) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  auto it = fileMobs_.find(fileMob.id);
  if (it == fileMobs_.end()) return OM_ERR_WRONG_CLASS;
  uint32_t loc = NewObject(network ? "NETL" : "UNXL");
  PutString(loc, Prop(network ? OMFI_NETL_URLString : OMFI_UNXL_PathName), "omfi:String", path);
  AppendRef(it->second.descriptor, Prop(OMFI_MDES_Locator), loc);
  return OM_ERR_NONE;
}

// The first comment on a mob creates its ATTR list and attaches it as UserAttributes. attributes_
// remembers the list that comments go into, so later calls only append one string ATTB, named by
// category.
omfErr_t OmfWriteFile::AppendComment(omfMobObj_t mob, const std::string& category,
                                     const std::string& comment) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!IsA(mob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  auto it = attributes_.find(mob.id);
  if (it == attributes_.end()) {
    uint32_t attr = NewObject("ATTR");
    // The list is written as an empty array first, and AppendRef extends it.
    PutRefArray(attr, Prop(OMFI_ATTR_AttrRefs), {});
    PutRef(mob.id, Prop(OMFI_MOBJ_UserAttributes), attr);
    if (!is2x()) {
      // 1.x keeps user comments one level down, in an attribute named _USER:
      // the usual place for them in 1.x files.
      uint32_t user = NewObject("ATTB");
      PutInt(user, Prop(OMFI_ATTB_Kind), "omfi:AttrKind", 3, 2);
      PutString(user, Prop(OMFI_ATTB_Name), "omfi:String", "_USER");
      uint32_t inner = NewObject("ATTR");
      PutRefArray(inner, Prop(OMFI_ATTR_AttrRefs), {});
      PutRef(user, Prop(OMFI_ATTB_ObjAttribute), inner);
      AppendRef(attr, Prop(OMFI_ATTR_AttrRefs), user);
      // The map keeps the inner list, so every later 1.x comment lands under _USER and not beside
      // it.
      attr = inner;
    }
    it = attributes_.emplace(mob.id, attr).first;
  }
  uint32_t attb = NewObject("ATTB");
  PutInt(attb, Prop(OMFI_ATTB_Kind), "omfi:AttrKind", 2, 2);
  PutString(attb, Prop(OMFI_ATTB_Name), "omfi:String", category);
  PutString(attb, Prop(OMFI_ATTB_StringAttribute), "omfi:String", comment);
  AppendRef(it->second, Prop(OMFI_ATTR_AttrRefs), attb);
  return OM_ERR_NONE;
}

// Adds a source clip with an empty source reference as track trackID, with origin 0 and no name.
// Any mob is accepted, not only file mobs.
omfErr_t OmfWriteFile::AddNilReference(omfMobObj_t fileMob, omfTrackID_t trackID, omfLength_t length,
                                       omfDDefObj_t kind, omfRational_t editRate) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!IsA(fileMob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  omfSourceRef_t none;
  omfSegObj_t clip;
  if (omfErr_t s = NewSourceClip(kind, length, none, &clip)) return s;
  omfMSlotObj_t track;
  // If the track is refused, for example because of a duplicate ID, the clip is deleted so that no
  // unreferenced component is left behind.
  if (omfErr_t s = AppendTrack(fileMob, editRate, clip, 0, trackID, "", &track)) {
    DeleteObject(clip.id);
    return s;
  }
  uint32_t desc = 0;
  // In 2.x the track's descriptor also records trackID as its PhysicalTrack.
  if (is2x() && ReadObjRef(track.id, OMFI_MSLT_TrackDesc, &desc) == OM_ERR_NONE)
    PutInt(desc, Prop(OMFI_TRKD_PhysicalTrack), "omfi:UInt32", trackID, 4);
  return OM_ERR_NONE;
}

// Finds the file mob's track fileTrackID and copies its length and edit rate into a new clip. That
// clip refers to the file mob's MobID and to that track, and becomes master track masterTrackID.
omfErr_t OmfWriteFile::AddMasterTrack(omfMobObj_t master, omfDDefObj_t kind,
                                      omfTrackID_t masterTrackID, omfTrackID_t fileTrackID,
                                      const std::string& name, omfMobObj_t fileMob) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  if (!IsA(master.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  int16_t trackKind = 0;
  if (omfErr_t s = CheckKind(kind, &trackKind)) return s;
  // A master track leads to a file mob track; without one there is nothing
  // to point at, and the caller learns it.
  if (!fileMob) return OM_ERR_MOB_NOT_FOUND;
  if (!IsA(fileMob.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  // The file track must also have the same 1.x track kind, so a sound master track cannot point at
  // a picture track.
  const TrackRec* source = FindTrackRec(fileMob.id, fileTrackID, trackKind);
  if (!source) return OM_ERR_TRACK_NOT_FOUND;
  omfLength_t length = 0;
  // The length is read now; tracks made by BeginAudioMedia are still 0 here and are corrected by
  // EndAudioMedia.
  if (omfErr_t s = Length(omfCpntObj_t{source->segment}, &length)) return s;
  omfSourceRef_t ref;
  if (omfErr_t s = ReadUID(fileMob.id, OMFI_MOBJ_MobID, &ref.sourceID)) return s;
  ref.sourceTrackID = fileTrackID;
  omfSegObj_t clip;
  if (omfErr_t s = NewSourceClip(kind, length, ref, &clip)) return s;
  omfRational_t rate = source->editRate;
  if (omfErr_t s = AppendTrack(master, rate, clip, 0, masterTrackID, name, nullptr)) {
    DeleteObject(clip.id);
    return s;
  }
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::SetTrackLength(const TrackRec& track, int64_t length) {
  // CheckLength comes first, so a length too large for a 1.x file changes nothing.
  if (omfErr_t s = CheckLength(length)) return s;
  SetComponentLength(track.segment, length);
  return OM_ERR_NONE;
}

// --- embedded audio ---------------------------------------------------------------

omfErr_t OmfWriteFile::BeginAudioMedia(omfMobObj_t master, omfTrackID_t masterTrackID,
                                       omfMobObj_t fileMob, omfRational_t sampleRate,
                                       uint32_t bitsPerSample, uint32_t channels) {
  if (!open_) return OM_ERR_FILE_NOT_OPEN;
  // One media value may be open at a time, and each file mob takes embedded media only once. SD2D
  // file mobs never take it.
  if (media_.active) return OM_ERR_WRONG_ORDER;  // one media value at a time
  auto it = fileMobs_.find(fileMob.id);
  if (it == fileMobs_.end()) return OM_ERR_WRONG_CLASS;
  FileMobRec& rec = it->second;
  if (rec.hasMedia) return OM_ERR_WRONG_ORDER;
  if (master && !IsA(master.id, "MOBJ")) return OM_ERR_WRONG_CLASS;
  if (rec.kind == DescriptorKind::kSd2) return OM_ERR_MEDIA_FORMAT;
  if (channels == 0 || channels > kMaxChannels || bitsPerSample == 0 || bitsPerSample > 32)
    return OM_ERR_MEDIA_FORMAT;
  if (sampleRate.numerator <= 0 || sampleRate.denominator <= 0) return OM_ERR_ZERO_RATE;
  omfDDefObj_t sound;
  if (omfErr_t s = LookupDataKind("omfi:data:Sound", &sound)) return s;

  // Channel c becomes file track c. With channels 2 and masterTrackID 5, master tracks 5 and 6
  // point at file tracks 1 and 2; all of them start at length 0.
  for (uint32_t c = 1; c <= channels; ++c)
    if (omfErr_t s = AddNilReference(fileMob, c, 0, sound, rec.editRate)) return s;
  if (master)
    for (uint32_t c = 1; c <= channels; ++c)
      if (omfErr_t s = AddMasterTrack(master, sound, masterTrackID + c - 1, c, "", fileMob)) return s;

  rec.hasMedia = true;
  rec.format.channels = channels;
  rec.format.bitsPerSample = bitsPerSample;
  rec.format.sampleRate = sampleRate;
  // IsOMFI becomes 1 once the media is embedded, and the sample rate given here replaces the one
  // from NewFileMob.
  PutInt(rec.descriptor, Prop(OMFI_MDFL_IsOMFI), "omfi:Boolean", 1, 1);
  PutRational(rec.descriptor, Prop(OMFI_MDFL_SampleRate), is2x() ? "omfi:Rational" : "omfi:ExactEditRate",
              sampleRate);

  bool wave = rec.kind == DescriptorKind::kWave;
  uint32_t data = NewObject(wave ? "WAVE" : "AIFC");
  omfUID_t id;
  if (omfErr_t s = ReadUID(fileMob.id, OMFI_MOBJ_MobID, &id)) return s;
  // 2.x data objects store the MobID under MDAT; 1.x objects store it under the property of their
  // own class.
  PutUID(data, Prop(is2x() ? OMFI_MDAT_MobID : wave ? OMFI_WAVE_MobID : OMFI_AIFC_MobID), id);
  mediaData_.push_back(data);
  uint32_t prop = Prop(wave ? OMFI_WAVE_AudioData : OMFI_AIFC_AudioData);
  if (BentoStatus s = bento_.BeginStream(data, prop, Type(is2x() ? "omfi:DataValue" : "omfi:VarLenBytes")))
    return OmfStatusOf(s);
  // The header's sizes are patched when the media is closed.
  std::string header = AudioImageHeader(rec.format, 0);
  if (BentoStatus s = bento_.WriteStream(header.data(), header.size())) return OmfStatusOf(s);

  // The scratch buffer is carried across media values so that its allocation is reused, while
  // every other field is reset.
  std::vector<uint8_t> scratch = std::move(media_.scratch);
  media_ = MediaState();
  media_.scratch = std::move(scratch);
  media_.active = true;
  media_.master = master.id;
  media_.masterTrackID = masterTrackID;
  media_.fileMob = fileMob.id;
  media_.descriptor = rec.descriptor;
  media_.data = data;
  media_.format = rec.format;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::SetAudioMemoryBits(uint32_t bitsPerSample) {
  if (!media_.active) return OM_ERR_MEDIA_NOT_OPEN;
  // Samples are stored as they come: no conversion between sizes.
  if (bitsPerSample != media_.format.bitsPerSample) return OM_ERR_MEDIA_FORMAT;
  media_.memoryBits = bitsPerSample;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::WriteAudioFrames(uint64_t frames, const void* buffer, size_t bufferSize) {
  if (!media_.active) return OM_ERR_MEDIA_NOT_OPEN;
  // Zero frames return before the buffer check, so a null buffer is accepted with no frames.
  if (frames == 0) return OM_ERR_NONE;
  if (!buffer) return OM_ERR_NULL_PARAM;
  uint64_t frameBytes = uint64_t{media_.format.channels} * BytesPerSample(media_.format.bitsPerSample);
  // Dividing, rather than multiplying, avoids overflow. With 2 channels of 2-byte samples a frame
  // is 4 bytes, so a 1000-byte buffer holds at most 250 frames.
  if (frames > bufferSize / frameBytes) return OM_ERR_DATA_SIZE;
  const size_t bytes = static_cast<size_t>(frames * frameBytes);
  // Samples come in this machine's order and are stored in the media's:
  // big-endian for AIFC, little-endian for WAVE.
  const size_t width = BytesPerSample(media_.format.bitsPerSample);
  const bool storeBigEndian = media_.format.kind == AudioImageKind::kAifc;
  // Each sample wider than one byte is reversed in scratch when the storage order differs from
  // this machine's order; bytes 01 02 become 02 01. The caller's buffer is left untouched, and
  // scratch only grows.
  if (width > 1 && storeBigEndian != (std::endian::native == std::endian::big)) {
    if (media_.scratch.size() < bytes) media_.scratch.resize(bytes);
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint8_t* out = media_.scratch.data();
    for (size_t at = 0; at < bytes; at += width)
      for (size_t k = 0; k < width; ++k) out[at + k] = in[at + width - 1 - k];
    buffer = out;
  }
  if (BentoStatus s = bento_.WriteStream(buffer, bytes)) return OmfStatusOf(s);
  media_.frames += frames;
  return OM_ERR_NONE;
}

omfErr_t OmfWriteFile::EndAudioMedia() {
  if (!media_.active) return OM_ERR_MEDIA_NOT_OPEN;
  // The state is copied and marked inactive first, so the media counts as closed even if a later
  // step fails.
  MediaState m = media_;
  media_.active = false;
  uint64_t dataBytes = m.frames * m.format.channels * BytesPerSample(m.format.bitsPerSample);
  // For example, 3 frames of 1 channel and 1-byte samples give 3 data bytes, so one zero byte
  // follows them.
  if (dataBytes & 1) {
    // An odd chunk is padded with one byte, counted in the value.
    uint8_t zero = 0;
    if (BentoStatus s = bento_.WriteStream(&zero, 1)) return OmfStatusOf(s);
  }
  std::string header = AudioImageHeader(m.format, m.frames);
  if (BentoStatus s = bento_.PatchStream(0, header.data(), header.size())) return OmfStatusOf(s);
  if (BentoStatus s = bento_.EndStream()) return OmfStatusOf(s);
  if (omfErr_t s = CheckLength(static_cast<int64_t>(m.frames))) return s;
  // The descriptor's length is in sample frames, but the track lengths use the file mob's edit
  // rate: 96000 frames at 48000/1 become 50 units at 25/1.
  PutLengthValue(m.descriptor, Prop(OMFI_MDFL_Length), static_cast<int64_t>(m.frames), false);
  FileMobRec& rec = fileMobs_[m.fileMob];
  int64_t units = ConvertFrames(m.frames, m.format.sampleRate, rec.editRate);
  for (const TrackRec& t : TracksOf(m.fileMob))
    if (omfErr_t s = SetTrackLength(t, units)) return s;
  if (m.master) {
    const std::vector<TrackRec>& masterTracks = TracksOf(m.master);
    // Only the master tracks created for this media, masterTrackID through masterTrackID +
    // channels − 1, are updated; other tracks of the master keep their lengths.
    for (const TrackRec& t : masterTracks)
      if (t.trackID >= m.masterTrackID && t.trackID < m.masterTrackID + m.format.channels)
        if (omfErr_t s = SetTrackLength(t, units)) return s;
  }
  return OM_ERR_NONE;
}

}  // namespace tovak::omf
