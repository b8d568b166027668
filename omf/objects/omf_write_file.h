// The OMF object level for writing: builds the objects of an OMF 1.x
// (revision 0, 1.0d4 container) or OMF 2.x (revision 2) file in a Bento
// container writer, in the shapes and with the property names and types the
// toolkit's own files use for that revision. Small values stay in memory
// until Close; embedded audio is streamed into the file as it comes.
//
// Objects are named by their container ids, as on the reading side. A data
// kind of a 2.x file is its DDEF object; in a 1.x file it is the pseudo id
// kTrackKindIdBase + track kind, as the reader names it.
//
// What this level checks when objects are created: handles name objects of
// the right class; data kinds exist (OM_ERR_DATAKIND_NOT_FOUND, 124); a
// transition carries a valid transition effect (OM_ERR_BAD_TRAN_EFFECT, 145,
// when semantic checking is on); a mob takes no second track with an
// existing ID (OM_ERR_DUPLICATE_TRACK, 138); numbers that a 1.x file stores
// in 32 bits fit them (OM_ERR_INT_OVERFLOW, 39).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "omf/objects/audio_image_header.h"
#include "omf/container/bento_writer.h"
#include "omf/objects/omf_properties.h"
#include "omf/objects/omf_types.h"

namespace tovak::omf {

// Track kinds of 1.x components.
enum : int16_t { kTrackKindNone = 0, kTrackKindPicture = 1, kTrackKindSound = 2,
                 kTrackKindTimecode = 3, kTrackKindEdgecode = 4, kTrackKindStereoSound = 8 };

struct WriteIdentification {
  std::string companyName, productName, productVersionString, platform;
  int32_t productID = 0;
  bool hasPlatform = false;
};

// Kinds of descriptor a file mob can carry.
enum class DescriptorKind { kWave, kAifc, kSd2 };

class OmfWriteFile {
 public:
  OmfWriteFile();
  ~OmfWriteFile();

  // revision: kOmfRev1x (0) or kOmfRev2x (2); revision 1 is not written.
  omfErr_t Create(const std::string& path, omfFileRev_t revision, const WriteIdentification& id);
  // II (false) or MM (true); only before the first object is created.
  omfErr_t SetByteOrder(bool bigEndian);
  omfErr_t Close();
  void Discard();
  bool IsOpen() const { return open_; }
  omfFileRev_t revision() const { return revision_; }
  bool is2x() const { return revision_ == kOmfRev2x; }
  // The OMF values' order (the header's ByteOrder); the container's is bento().bigEndian().
  bool bigEndian() const { return omfBigEndian_; }
  BentoWriter& bento() { return bento_; }
  bool semanticCheck = true;

  // --- data kinds and classes ---
  omfErr_t LookupDataKind(const std::string& name, omfDDefObj_t* kind);
  bool IsSoundKind(omfDDefObj_t kind);
  std::string DataKindName(omfDDefObj_t kind);
  // Four-character class tag, "" when the object is none of ours.
  std::string ClassOf(uint32_t object) const;
  bool IsA(uint32_t object, const char* tag) const;

  // --- mobs ---
  omfErr_t NewCompositionMob(const std::string& name, bool primary, omfMobObj_t* mob);
  omfErr_t NewMasterMob(const std::string& name, bool primary, omfMobObj_t* mob);
  // A file mob whose descriptor has the codec's class (WAVE -> WAVD, AIFC ->
  // AIFD, SDII -> SD2D), sample rate and sample size.
  omfErr_t NewFileMob(const std::string& name, omfRational_t editRate, const std::string& codec,
                      omfRational_t sampleRate, uint32_t bitsPerSample, omfMobObj_t* mob);
  omfErr_t MobID(omfMobObj_t mob, omfUID_t* id);
  omfErr_t FindMob(const omfUID_t& id, omfMobObj_t* mob);
  omfErr_t AppendComment(omfMobObj_t mob, const std::string& category, const std::string& comment);
  omfErr_t AddLocator(omfMobObj_t fileMob, bool network, const std::string& path);
  omfErr_t Descriptor(omfMobObj_t fileMob, omfMDesObj_t* descriptor);

  // --- tracks ---
  // trackKind is the 1.x track kind (derived from the segment's data kind).
  omfErr_t AppendTrack(omfMobObj_t mob, omfRational_t editRate, omfSegObj_t segment,
                       omfPosition_t origin, omfTrackID_t trackID, const std::string& name,
                       omfMSlotObj_t* track);
  omfErr_t AddNilReference(omfMobObj_t fileMob, omfTrackID_t trackID, omfLength_t length,
                           omfDDefObj_t kind, omfRational_t editRate);
  omfErr_t AddMasterTrack(omfMobObj_t master, omfDDefObj_t kind, omfTrackID_t masterTrackID,
                          omfTrackID_t fileTrackID, const std::string& name, omfMobObj_t fileMob);
  omfErr_t NumTracks(omfMobObj_t mob, int32_t* count);
  // The mob's track objects in order.
  omfErr_t Tracks(omfMobObj_t mob, std::vector<uint32_t>* tracks);
  omfErr_t TrackInfo(omfMobObj_t mob, omfMSlotObj_t track, omfRational_t* editRate,
                     std::string* name, omfPosition_t* origin, omfTrackID_t* trackID,
                     omfSegObj_t* segment);

  // --- components ---
  omfErr_t NewSequence(omfDDefObj_t kind, omfSegObj_t* sequence);
  omfErr_t AppendToSequence(omfSegObj_t sequence, omfCpntObj_t component);
  omfErr_t NewSourceClip(omfDDefObj_t kind, omfLength_t length, const omfSourceRef_t& ref,
                         omfSegObj_t* clip);
  omfErr_t NewFiller(omfDDefObj_t kind, omfLength_t length, omfSegObj_t* filler);
  omfErr_t NewDissolveEffect(omfLength_t length, omfEffObj_t* effect);
  bool IsValidTransitionEffect(omfEffObj_t effect);
  omfErr_t NewTransition(omfDDefObj_t kind, omfLength_t length, omfPosition_t cutPoint,
                         omfEffObj_t effect, omfCpntObj_t* transition);
  omfErr_t NewTimecode(omfLength_t length, const omfTimecode_t& timecode, omfSegObj_t* clip);
  omfErr_t Length(omfCpntObj_t component, omfLength_t* length);
  omfErr_t DeleteObject(uint32_t object);

  // --- properties by number ---
  omfErr_t WriteString(uint32_t object, omfProperty_t property, const std::string& value);
  omfErr_t WriteInteger(uint32_t object, omfProperty_t property, int64_t value, int size);
  omfErr_t WriteLength(uint32_t object, omfProperty_t property, int64_t value);
  omfErr_t ReadInteger(uint32_t object, omfProperty_t property, int64_t* value);
  omfErr_t ReadUID(uint32_t object, omfProperty_t property, omfUID_t* value);
  omfErr_t ReadObjRef(uint32_t object, omfProperty_t property, uint32_t* value);

  // --- embedded audio ---
  // Starts the media data of fileMob; master (optional) gets tracks
  // masterTrackID.. for the channels.
  omfErr_t BeginAudioMedia(omfMobObj_t master, omfTrackID_t masterTrackID, omfMobObj_t fileMob,
                           omfRational_t sampleRate, uint32_t bitsPerSample, uint32_t channels);
  omfErr_t SetAudioMemoryBits(uint32_t bitsPerSample);
  omfErr_t WriteAudioFrames(uint64_t frames, const void* buffer, size_t bufferSize);
  omfErr_t EndAudioMedia();
  bool mediaOpen() const { return media_.active; }

 private:
  struct TrackRec {
    uint32_t mob = 0, object = 0, segment = 0;
    omfTrackID_t trackID = 0;
    int16_t label = 0, kind = 0;
    omfRational_t editRate;
  };
  struct FileMobRec {
    uint32_t descriptor = 0;
    DescriptorKind kind = DescriptorKind::kWave;
    AudioImageFormat format;
    omfRational_t editRate;  // of the file mob's tracks
    bool hasMedia = false;
  };
  struct MediaState {
    bool active = false;
    uint32_t master = 0, fileMob = 0, descriptor = 0, data = 0;
    omfTrackID_t masterTrackID = 0;
    AudioImageFormat format;
    uint32_t memoryBits = 0;
    uint64_t frames = 0;
    std::vector<uint8_t> scratch;  // samples turned into the media's byte order
  };

  // The four tag bytes of a class as one number, and an object's (0 for none).
  static uint32_t TagValue(const char* tag) {
    uint32_t v;
    std::memcpy(&v, tag, 4);
    return v;
  }
  uint32_t TagOf(uint32_t object) const;
  uint32_t Prop(omfProperty_t number);
  uint32_t PropNamed(const char* name);
  uint32_t Type(const char* name);
  uint32_t NewObject(const char* tag);
  void Put(uint32_t object, uint32_t property, const char* type, std::string bytes,
           BentoRefs refs = BentoRefs::kNone);
  void PutInt(uint32_t object, uint32_t property, const char* type, int64_t value, int size);
  void PutRational(uint32_t object, uint32_t property, const char* type, omfRational_t r);
  void PutUID(uint32_t object, uint32_t property, const omfUID_t& id);
  void PutTimeStamp(uint32_t object, uint32_t property, uint32_t seconds);
  void PutString(uint32_t object, uint32_t property, const char* type, const std::string& s);
  void PutRef(uint32_t object, uint32_t property, uint32_t target);
  void AppendRef(uint32_t object, uint32_t property, uint32_t target);
  void PutRefArray(uint32_t object, uint32_t property, const std::vector<uint32_t>& targets);
  void PutMobIndex(uint32_t object, uint32_t property,
                   const std::vector<std::pair<omfUID_t, uint32_t>>& entries);
  void PutLengthValue(uint32_t object, uint32_t property, int64_t value, bool position);
  std::string C32(uint32_t v) const;
  std::string O16(uint32_t v) const;
  std::string O32(uint32_t v) const;
  std::string O64(uint64_t v) const;
  uint64_t DecodeO(std::string_view b) const;
  uint32_t DecodeC32(const char* p) const;

  omfErr_t CheckLength(int64_t value) const;
  omfErr_t NewMob(const char* tag2x, const std::string& name, int32_t usage, bool primary,
                  omfMobObj_t* mob);
  omfUID_t NextMobID();
  omfErr_t CheckKind(omfDDefObj_t kind, int16_t* trackKind);
  void SetKind(uint32_t object, omfDDefObj_t kind);
  void SetComponentLength(uint32_t object, int64_t length);
  void SetEditRate(uint32_t component, const omfRational_t& rate);
  void SetEditRateTree(uint32_t component, const omfRational_t& rate, int depth);
  const TrackRec* FindTrackRec(uint32_t mob, omfTrackID_t trackID, int16_t kind) const;
  // A mob's tracks (none for other objects); the second makes the list when new.
  const std::vector<TrackRec>& TracksOf(uint32_t mob) const;
  std::vector<TrackRec>& MutableTracksOf(uint32_t mob);
  omfErr_t SetTrackLength(const TrackRec& track, int64_t length);
  void WriteHeaderLists();
  void WriteSummaries();
  void WriteGroupLengths();
  void Start();  // creates the header's objects before the first other one
  void CreateDefinitions();

  BentoWriter bento_;
  bool omfBigEndian_ = false;
  bool open_ = false;
  omfFileRev_t revision_ = kOmfRev2x;
  bool objectsCreated_ = false;
  WriteIdentification identification_;
  uint32_t created_ = 0;  // creation time, seconds since 1970
  uint32_t mobCounter_ = 0;

  static constexpr omfProperty_t kIndexedProperties = 2048;
  static constexpr uint32_t kUnresolved = 0xFFFFFFFF;
  std::vector<uint32_t> propIndex_ = std::vector<uint32_t>(kIndexedProperties, kUnresolved);
  std::unordered_map<omfProperty_t, uint32_t> propIds_;  // numbers beyond the index
  struct TypeSlot {
    const char* name = nullptr;
    uint32_t id = 0;
  };
  std::array<TypeSlot, 64> typeIds_{};
  std::vector<uint32_t> classTags_;  // by id - 0x10000: the four tag bytes, 0 for none

  std::vector<uint32_t> mobs_, primaryMobs_, compositionMobs_, sourceMobs_, mediaData_,
      definitions_, identifications_;
  std::unordered_map<std::string, uint32_t> dataKinds_;  // 2.x DDEF by name
  uint32_t dissolveDef_ = 0;                             // 2.x EDEF
  std::unordered_set<uint32_t> effects1x_;               // 1.x dissolve stand-ins
  struct UIDHash {
    size_t operator()(const omfUID_t& u) const {
      return std::hash<uint64_t>()((uint64_t{u.major} << 32) ^ u.minor ^ uint32_t(u.prefix));
    }
  };
  struct UIDEq {
    bool operator()(const omfUID_t& a, const omfUID_t& b) const { return a == b; }
  };
  std::unordered_map<omfUID_t, uint32_t, UIDHash, UIDEq> mobsById_;
  // Found by index, not hashed: every clip makes a master mob.
  std::vector<uint32_t> trackListOf_;  // by object id - 0x10000: its list in trackLists_, 0 for none
  std::vector<std::vector<TrackRec>> trackLists_ = std::vector<std::vector<TrackRec>>(1);
  std::unordered_map<uint32_t, int64_t> sequenceLengths_;       // by sequence
  std::unordered_map<uint32_t, FileMobRec> fileMobs_;           // by file mob
  std::unordered_map<uint32_t, uint32_t> attributes_;           // mob -> its (innermost) ATTR
  MediaState media_;
};

}  // namespace tovak::omf
