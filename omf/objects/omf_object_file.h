// Folder omf/objects/: OMF objects of revisions 1.x and 2.x over the
// container (classes, properties, mobs, media data), reading and writing, and
// the toolkit's types and status numbers. Includes omf/container/ and bytes/.
//
// The OMF object level over a Bento container: revision and byte order,
// classes, properties by number decoded by their stored type, mobs, tracks,
// components and media data. Objects are named by their container ids.
// Every value is read from the file when asked for; what is kept in memory
// is per-object bookkeeping (classes, mob lists, MobID index).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "omf/container/bento_container.h"
#include "omf/objects/omf_properties.h"
#include "omf/objects/omf_types.h"

namespace tovak::omf {

// How a stored type's bytes are read.
enum class ValueKind {
  Unknown, Integer, Boolean, Rational, ClassID, UID, TimeStamp, VersionType,
  ProductVersion, String, Bytes, ObjRef, ObjRefArray, MobIndex, IntArray,
};

// Data kinds of 1.x files are track kinds, named by pseudo ids in this range
// (no 1.x object has an id there besides the header, id 1).
constexpr uint32_t kTrackKindIdBase = 0x100;

struct TrackInfo {
  uint32_t object = 0;          // MSLT (2.x) or TRAK (1.x)
  omfTrackID_t trackID = 0;     // 2.x TrackID; 1.x position among the mob's tracks
  omfRational_t editRate;
  omfPosition_t origin = 0;
  uint32_t segment = 0;         // the track's component, 0 if none
  std::string name;
  int16_t label = 0;            // 1.x label number
  int16_t trackKind = 0;        // 1.x track kind of the component
  uint32_t physicalTrack = 0;   // 2.x PhysicalTrack, 0 when absent
};

class OmfObjectFile {
 public:
  omfErr_t Open(const std::string& path, std::string* detail, uint64_t containerEnd = 0);

  BentoContainer& container() { return bento_; }
  omfFileRev_t revision() const { return revision_; }
  bool is2x() const { return revision_ == kOmfRev2x; }
  bool omfBigEndian() const { return omfBigEndian_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  void AddWarning(std::string w) { warnings_.push_back(std::move(w)); }

  // --- properties ---
  // The value of a property number (or of a file property id >= 0x10000).
  const BentoValue* Find(uint32_t object, omfProperty_t property);
  ValueKind KindOf(const BentoValue& value) const;
  const std::string& TypeNameOf(const BentoValue& value) const;
  // The file's property id for a number (0 when the file never names it).
  uint32_t FilePropertyId(omfProperty_t property, int which = 0) const;
  // The number of a file property id (the id itself when we have none).
  omfProperty_t PropertyNumber(uint32_t filePropertyId) const;
  std::string PropertyName(omfProperty_t property) const;

  omfErr_t ReadInteger(uint32_t object, omfProperty_t property, int64_t* out);
  omfErr_t ReadBoolean(uint32_t object, omfProperty_t property, bool* out);
  omfErr_t ReadRational(uint32_t object, omfProperty_t property, omfRational_t* out);
  omfErr_t ReadClassID(uint32_t object, omfProperty_t property, char out[4]);
  omfErr_t ReadUID(uint32_t object, omfProperty_t property, omfUID_t* out);
  omfErr_t ReadTimeStamp(uint32_t object, omfProperty_t property, omfTimeStamp_t* out);
  omfErr_t ReadString(uint32_t object, omfProperty_t property, std::string* out);
  omfErr_t ReadBytes(uint32_t object, omfProperty_t property, size_t maxLength,
                     std::vector<uint8_t>* out);
  omfErr_t ReadObjRef(uint32_t object, omfProperty_t property, uint32_t* out);
  // Absent arrays read as empty.
  omfErr_t ReadObjRefArray(uint32_t object, omfProperty_t property, std::vector<uint32_t>* out);
  // 1.x header index: (MobID, object) pairs.
  omfErr_t ReadMobIndex(uint32_t object, omfProperty_t property,
                        std::vector<std::pair<omfUID_t, uint32_t>>* out);
  // Decoders shared with the calls that read a value given as a value.
  omfErr_t DecodeInteger(const BentoValue& value, int64_t* out);
  omfErr_t DecodeRational(const BentoValue& value, omfRational_t* out);

  // --- classes ---
  // The object's class tag (4 characters) or "" when it has none.
  const std::string& ClassOf(uint32_t object);
  // True when the object's class is tag or descends from it.
  bool IsA(uint32_t object, const char* tag);
  bool ClassIsA(const std::string& cls, const char* tag);

  // --- mobs ---
  const std::vector<uint32_t>& Mobs();
  const std::vector<uint32_t>& PrimaryMobs();
  // kOmfCompMob, kOmfMasterMob, kOmfFileMob, kOmfTapeMob, kOmfFilmMob, or
  // kOmfAllMob for a mob of no known kind.
  omfMobKind_t MobKindOf(uint32_t mob);
  bool MatchesKind(uint32_t mob, omfMobKind_t kind);
  omfErr_t MobID(uint32_t mob, omfUID_t* out) { return ReadUID(mob, OMFI_MOBJ_MobID, out); }
  // Mobs carrying the MobID, in file order.
  const std::vector<uint32_t>& MobsWithID(const omfUID_t& id);
  omfErr_t MediaDescriptor(uint32_t mob, uint32_t* descriptor);

  // --- tracks ---
  omfErr_t Tracks(uint32_t mob, std::vector<uint32_t>* tracks);
  omfErr_t GetTrackInfo(uint32_t mob, uint32_t track, TrackInfo* info);
  omfErr_t FindTrack(uint32_t mob, omfTrackID_t trackID, TrackInfo* info);
  // 1.x: the position-based ID of the track with that kind and label.
  omfErr_t TrackIDForLabel(uint32_t mob, int16_t trackKind, int16_t label, omfTrackID_t* id);

  // --- components ---
  omfErr_t DataKindOf(uint32_t component, uint32_t* dataKind);
  // "omfi:data:Sound" and so on, also for 1.x track kinds.
  std::string DataKindName(uint32_t dataKind);
  omfErr_t LengthOf(uint32_t component, int64_t* length);
  omfErr_t SequenceComponents(uint32_t sequence, std::vector<uint32_t>* out);
  // The 2.x effect ID of an effect ("omfi:effect:...").
  omfErr_t EffectID(uint32_t effect, std::string* id);

  // --- media data ---
  // The media data object of a file mob's MobID, or 0.
  uint32_t FindMediaData(const omfUID_t& fileMobID);
  const BentoValue* MediaDataValue(uint32_t mediaData);

 private:
  omfErr_t DetectRevision(std::string* detail);
  omfErr_t ReadRef(const BentoValue& value, uint32_t* out);
  void BuildPropertyIds();
  void BuildClassDictionary();
  void BuildMobLists();
  void BuildMediaIndex();
  std::vector<std::string> ClassChain(const std::string& tag);
  omfErr_t LengthOfDepth(uint32_t component, int64_t* length, int depth);

  BentoContainer bento_;
  omfFileRev_t revision_ = kOmfRev2x;
  bool omfBigEndian_ = false;
  std::vector<std::string> warnings_;

  // Per property number: the file's ids of its names (up to three spellings).
  std::unordered_map<omfProperty_t, std::vector<uint32_t>> propertyIds_;
  std::unordered_map<uint32_t, omfProperty_t> propertyNumbers_;
  std::unordered_map<uint32_t, ValueKind> typeKinds_;
  // Classes met so far, each tag kept once; per object (by its position
  // among the container's ids) the tag's number plus one, 0 until read.
  // Far smaller than a map from id to text when files hold 100,000 objects.
  std::deque<std::string> classTags_;
  std::unordered_map<std::string, uint16_t> classTagNumbers_;
  std::vector<uint16_t> objectClasses_;
  std::unordered_map<std::string, std::string> dictionaryParents_;
  std::unordered_map<std::string, std::vector<std::string>> classChains_;
  std::unordered_map<uint32_t, omfMobKind_t> mobKinds_;

  bool mobListsBuilt_ = false;
  std::vector<uint32_t> mobs_, primaryMobs_;
  struct UIDHash {
    size_t operator()(const omfUID_t& u) const {
      return std::hash<uint64_t>()((uint64_t{u.major} << 32) ^ u.minor ^
                                   (uint64_t(uint32_t(u.prefix)) << 16));
    }
  };
  struct UIDEq {
    bool operator()(const omfUID_t& a, const omfUID_t& b) const { return a == b; }
  };
  std::unordered_map<omfUID_t, std::vector<uint32_t>, UIDHash, UIDEq> mobsById_;
  bool mediaIndexBuilt_ = false;
  std::unordered_map<omfUID_t, uint32_t, UIDHash, UIDEq> mediaById_;
};

}  // namespace tovak::omf
