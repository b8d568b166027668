// Types, handles and status numbers of the OMF toolkit calls (omf_toolkit.h).
// The calls mirror the OMF Interchange Toolkit's names; signatures, handle
// types and numbers are our own.
#pragma once
#include <cstdint>

// --- Status numbers ---------------------------------------------------------
// 0 is success. The numbers the converters test for are fixed; the rest are
// ours. omfsGetErrorString gives the text of each.
typedef int32_t omfErr_t;
enum : omfErr_t {
  OM_ERR_NONE = 0,
  OM_ERR_FILE_NOT_OPEN = 20,       // the file handle is not open (or none)
  OM_ERR_NULL_PARAM = 21,          // a required argument was missing
  OM_ERR_BAD_SESSION = 23,         // no session, or the session has ended
  OM_ERR_OPEN_FAILED = 25,         // the file cannot be opened for reading
  OM_ERR_NOT_CONTAINER = 26,       // no container label: not an OMF file
  OM_ERR_BAD_LABEL = 27,           // a label whose fields are impossible
  OM_ERR_BAD_TOC = 28,             // the table of contents is corrupt
  OM_ERR_NOT_OMF = 29,             // a container, but no OMF header in it
  OM_ERR_BAD_BYTE_ORDER = 30,      // the header's byte order is neither II nor MM
  OM_ERR_READ_FAILED = 31,         // reading the file failed (I/O error, truncation)
  OM_ERR_TOO_LARGE = 33,           // a count or size beyond what we accept
  OM_ERR_BAD_VALUE = 34,           // a stored value has an impossible size or content
  OM_ERR_BAD_TYPE = 35,            // the stored type cannot be read as asked
  OM_ERR_BAD_OBJECT = 36,          // the handle names no object of this file
  OM_ERR_WRONG_CLASS = 37,         // the object is not of the class the call needs
  OM_ERR_NO_MORE_OBJECTS = 38,     // an iteration has reached its end
  OM_ERR_INT_OVERFLOW = 39,        // a number does not fit the result
  OM_ERR_ZERO_RATE = 40,           // an edit rate with a zero numerator or denominator
  OM_ERR_REF_CYCLE = 41,           // object references loop or nest too deeply
  OM_ERR_BAD_TIMECODE = 42,        // a timecode text that cannot be read
  OM_ERR_TRACK_NOT_FOUND = 43,     // the mob has no track with that ID
  OM_ERR_NO_MEDIA = 44,            // no embedded media data for this mob
  OM_ERR_MEDIA_FORMAT = 45,        // embedded media that is not PCM WAVE or AIFF-C
  OM_ERR_MEDIA_NOT_OPEN = 46,      // the media handle is not open
  OM_ERR_BAD_POSITION = 47,        // a media position past the end of the media
  OM_ERR_NOT_IMPLEMENTED = 48,     // the call is not available for this file
  OM_ERR_MOB_NOT_FOUND = 89,       // no mob with that MobID in the file
  OM_ERR_NO_SUCH_ELEMENT = 117,    // an array has no element at that index
  OM_ERR_DATA_SIZE = 122,          // a value's stored size differs from the size asked for
  OM_ERR_PROP_NOT_PRESENT = 123,   // the object does not carry the property
  OM_ERR_DATAKIND_NOT_FOUND = 124, // no such data kind in the file
  OM_ERR_DUPLICATE_TRACK = 138,    // the mob already has a track with that ID
  OM_ERR_BROKEN_SOURCE = 139,      // a source clip leads to no master and file mob
  OM_ERR_EFFECT_MISMATCH = 144,    // not the effect asked for, or a slot it needs is missing
  OM_ERR_BAD_TRAN_EFFECT = 145,    // not a valid transition effect
  OM_ERR_NO_TRACK = 168,           // no current track, or a damaged track record
  OM_ERR_NO_SEQUENCE = 169,        // the current track has no sequence
  OM_ERR_NO_MEMORY = 170,          // an allocation failed
};

// --- Plain values -----------------------------------------------------------
typedef bool omfBool;
typedef int64_t omfLength_t;    // lengths in edit units (64-bit)
typedef int64_t omfPosition_t;  // positions in edit units (64-bit)
typedef int64_t omfInt64;
typedef uint32_t omfTrackID_t;
typedef int32_t omfNumSlots_t;
typedef int32_t omfNumTracks_t;
typedef int32_t omfArgIDType_t;
typedef int32_t omfUsageCode_t;  // 1.x mob usage: 0 ordinary, 7 master mob, ...
typedef int16_t omfTrackType_t;  // 1.x track kind: 1 picture, 2 sound, 3 timecode, ...
typedef int32_t omfType_t;       // a property's stored type, as the file numbers it
typedef char omfClassID_t[4];    // four characters, not terminated

struct omfRational_t {
  int32_t numerator = 0;
  int32_t denominator = 1;
};

// A mob's identity: compare all three words, never interpret them.
struct omfUID_t {
  int32_t prefix = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
};
inline bool operator==(const omfUID_t& a, const omfUID_t& b) {
  return a.prefix == b.prefix && a.major == b.major && a.minor == b.minor;
}

struct omfTimeStamp_t {
  uint32_t seconds = 0;  // since 1970-01-01
  omfBool isGMT = false;
};

enum omfDropType_t : int32_t { kOmfTcNonDrop = 0, kOmfTcDrop = 1 };
struct omfTimecode_t {
  omfPosition_t startFrame = 0;  // frames since 00:00:00:00
  omfDropType_t drop = kOmfTcNonDrop;
  uint16_t fps = 0;              // nominal frames per second (30 for 29.97)
};

// Where a source clip points: the mob, its track and the start in the
// clip's own edit rate. A zero MobID ends a source chain.
struct omfSourceRef_t {
  omfUID_t sourceID;
  omfTrackID_t sourceTrackID = 0;
  omfPosition_t startTime = 0;
};

enum omfFileRev_t : int32_t {
  kOmfRev1x = 0,   // OMF 1.x in a 1.0d4 container
  kOmfRevIMA = 1,  // OMF 1.x in a 1.0d5 container
  kOmfRev2x = 2,   // OMF 2.x
};

enum omfMobKind_t : int32_t {
  kOmfCompMob = 0,
  kOmfMasterMob = 1,
  kOmfFileMob = 2,
  kOmfTapeMob = 3,
  kOmfFilmMob = 4,
  kOmfPrimaryMob = 5,  // OMF 2.x only: the header's primary mobs
  kOmfAllMob = 6,
};

// Search criteria of the "GetNext" iteration calls; a null criterion (or
// kOmfNoSearch) visits every element.
enum omfSearchTag_t : int32_t {
  kOmfNoSearch = 0,
  kOmfByMobID = 1,
  kOmfByMobKind = 2,
};
struct omfSearchCrit_t {
  omfSearchTag_t searchTag = kOmfNoSearch;
  omfUID_t mobID;
  omfMobKind_t mobKind = kOmfAllMob;
};

// Data-kind comparisons: exact, or whether the data can be converted to
// (kOmfConvertTo) or from (kOmfConvertFrom) the kind tested.
enum omfDirectionCode_t : int32_t { kOmfExactMatch = 0, kOmfConvertTo = 1, kOmfConvertFrom = 2 };

enum omfInterpKind_t : int32_t { kOmfConstInterp = 1, kOmfLinearInterp = 2 };
typedef int16_t omfEditHint_t;

// Rounding of omfiConvertEditRate: 0 truncates toward minus infinity.
enum omfRounding_t : int32_t { kOmfRoundFloor = 0, kOmfRoundCeiling = 1, kOmfRoundNearest = 2 };

enum omfFileFormat_t : int32_t { kOmfiMedia = 0, kForeignMedia = 1 };
enum omfMediaOpenMode_t : int32_t { kOmfMediaOpenReadOnly = 0, kOmfMediaOpenAppend = 1 };
enum omfCompressEnable_t : int32_t { kOmfCompressionDisable = 0, kOmfCompressionEnable = 1 };

// --- Handles ----------------------------------------------------------------
// Objects are named by their number inside one file; id 0 is "none". The
// same value type serves every object role (mob, track, segment, ...).
struct omfObject_t {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};
inline bool operator==(omfObject_t a, omfObject_t b) { return a.id == b.id; }
inline bool operator!=(omfObject_t a, omfObject_t b) { return a.id != b.id; }
typedef omfObject_t omfMobObj_t;
typedef omfObject_t omfSegObj_t;
typedef omfObject_t omfCpntObj_t;
typedef omfObject_t omfMSlotObj_t;  // a track: 2.x mob slot, 1.x TRAK
typedef omfObject_t omfESlotObj_t;
typedef omfObject_t omfCtlPtObj_t;
typedef omfObject_t omfDDefObj_t;   // a data kind (in 1.x files a track kind)
typedef omfObject_t omfEDefObj_t;
typedef omfObject_t omfEffObj_t;
typedef omfObject_t omfMDesObj_t;
typedef omfObject_t omfLocatorObj_t;

// Opaque handles; the structures live in omf/omf_handles.h.
struct omfSession;
struct omfFile;
struct omfIterator;
struct omfMedia;
typedef omfSession* omfSessionHdl_t;
typedef omfFile* omfHdl_t;
typedef omfIterator* omfIterHdl_t;
typedef omfMedia* omfMediaHdl_t;

// What the writing application says about itself (all fields optional).
struct omfProductIdentification_t {
  const char* companyName = nullptr;
  const char* productName = nullptr;
  const char* productVersionString = nullptr;
  const char* platform = nullptr;
  int32_t productID = 0;
};

// Result of omfiMobFindSource.
struct omfFindSourceInfo_t {
  omfMobObj_t mob;             // the mob found
  omfTrackID_t trackID = 0;    // its track that the chain reached
  omfPosition_t position = 0;  // position in that track's edit rate
  omfRational_t editRate;      // that track's edit rate
};
