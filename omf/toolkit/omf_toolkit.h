// Folder omf/toolkit/: the toolkit-named calls the converters use, over the
// object level, and the listing behind `inspect`. Includes omf/objects/,
// omf/container/ and bytes/.
//
// The OMF toolkit calls used by the import side and by host audio access:
// thin functions over our own OMF object level (omf_object_file.h).
//
// Every call returns a status (omf_types.h), 0 for success, except the
// classification calls, which return a boolean and report their status
// through an out-parameter that may be null. Out-parameters that a call
// documents as optional may be null. Text buffers are always terminated and
// cut to their size.
//
// The creation calls (export) are declared separately, in
// omf_toolkit_create.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "omf/objects/omf_properties.h"
#include "omf/objects/omf_types.h"

// --- Session and file -------------------------------------------------------
// identification may be null.
omfErr_t omfsBeginSession(const omfProductIdentification_t* identification,
                          omfSessionHdl_t* session);
omfErr_t omfmInit(omfSessionHdl_t session);
// Opens an OMF file for reading. A file is closed with omfsCloseFile, before
// its session ends.
omfErr_t omfsOpenFile(const char* path, omfSessionHdl_t session, omfHdl_t* file);
omfErr_t omfsSemanticCheckOff(omfHdl_t file);
omfErr_t omfsFileGetRev(omfHdl_t file, omfFileRev_t* revision);
omfErr_t omfsCloseFile(omfHdl_t file);
// Closes any file of the session that is still open, then ends it.
omfErr_t omfsEndSession(omfSessionHdl_t session);

// --- Errors and memory ------------------------------------------------------
// A short English text for any status; never null.
const char* omfsGetErrorString(omfErr_t status);
// The text of the status, followed by details the file recorded for the
// last failure of that status (what was being read, where), into buffer.
omfErr_t omfsGetExpandedErrorString(omfHdl_t file, omfErr_t status, int32_t bufferSize,
                                    char* buffer);
// Records a status as the file's last error (for omfsGetExpandedErrorString).
void omfRegErr(omfHdl_t file, omfErr_t status);
// The same, with the details the expanded text shows after the status text.
void omfRegErr(omfHdl_t file, omfErr_t status, const char* detail);
// Memory from the toolkit's allocator: null when none is left.
void* omfsMalloc(std::size_t size);
void omfsFree(void* memory);

// --- Iteration --------------------------------------------------------------
// An iterator serves one walk; its first "GetNext" call binds it to the walk
// (which call, which object). Using it for another walk restarts it.
omfErr_t omfiIteratorAlloc(omfHdl_t file, omfIterHdl_t* iterator);
omfErr_t omfiIteratorDispose(omfHdl_t file, omfIterHdl_t iterator);

omfErr_t omfiGetNumMobs(omfHdl_t file, omfMobKind_t kind, omfNumSlots_t* count);
// criteria may be null (every mob). At the end: OM_ERR_NO_MORE_OBJECTS; for a
// search by MobID that has no (further) match: OM_ERR_MOB_NOT_FOUND (89).
omfErr_t omfiGetNextMob(omfIterHdl_t iterator, const omfSearchCrit_t* criteria, omfMobObj_t* mob);

omfErr_t omfiMobGetNumTracks(omfHdl_t file, omfMobObj_t mob, omfNumTracks_t* count);
omfErr_t omfiMobGetNextTrack(omfIterHdl_t iterator, omfMobObj_t mob,
                             const omfSearchCrit_t* criteria, omfMSlotObj_t* track);

omfErr_t omfiSequenceGetNumCpnts(omfHdl_t file, omfSegObj_t sequence, int32_t* count);
// offset (optional) receives the component's position in the sequence. A
// transition starts where it overlaps the segment before it; the segment
// after a transition is given the position where the transition ends, so
// that its real start is that position less the transition's length.
omfErr_t omfiSequenceGetNextCpnt(omfIterHdl_t iterator, omfSegObj_t sequence,
                                 const omfSearchCrit_t* criteria, omfPosition_t* offset,
                                 omfCpntObj_t* component);

omfErr_t omfiNestedScopeGetNumSlots(omfHdl_t file, omfSegObj_t scope, omfNumSlots_t* count);
omfErr_t omfiNestedScopeGetNextSlot(omfIterHdl_t iterator, omfSegObj_t scope,
                                    const omfSearchCrit_t* criteria, omfSegObj_t* slot);

omfErr_t omfiEffectGetNumSlots(omfHdl_t file, omfEffObj_t effect, omfNumSlots_t* count);
omfErr_t omfiEffectGetNextSlot(omfIterHdl_t iterator, omfEffObj_t effect,
                               const omfSearchCrit_t* criteria, omfESlotObj_t* slot);

omfErr_t omfiVaryValueGetNumPoints(omfHdl_t file, omfSegObj_t value, int32_t* count);
omfErr_t omfiVaryValueGetNextPoint(omfIterHdl_t iterator, omfSegObj_t value,
                                   const omfSearchCrit_t* criteria, omfCtlPtObj_t* point);

// Locators of a mob's media descriptor (none for a mob without one).
omfErr_t omfmMobGetNumLocators(omfHdl_t file, omfMobObj_t mob, omfNumSlots_t* count);
omfErr_t omfmMobGetNextLocator(omfIterHdl_t iterator, omfMobObj_t mob, omfLocatorObj_t* locator);

// Every property an object carries, in file order. property is the number of
// omf_properties.h when the property is one we know, else the file's own id.
// type (optional) is the file's id of the stored type.
omfErr_t omfiGetNextProperty(omfIterHdl_t iterator, omfObject_t object, omfProperty_t* property,
                             omfType_t* type);

// --- Classification ---------------------------------------------------------
omfBool omfiIsACompositionMob(omfHdl_t file, omfMobObj_t mob, omfErr_t* status);
omfBool omfiIsAMasterMob(omfHdl_t file, omfMobObj_t mob, omfErr_t* status);
omfBool omfiIsAFileMob(omfHdl_t file, omfMobObj_t mob, omfErr_t* status);
omfBool omfiIsASequence(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsASourceClip(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsAFiller(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsATransition(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsAnEffect(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsANestedScope(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsAScopeRef(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsATimecodeClip(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsAConstValue(omfHdl_t file, omfObject_t object, omfErr_t* status);
omfBool omfiIsAVaryValue(omfHdl_t file, omfObject_t object, omfErr_t* status);
// Sound kinds are omfi:data:Sound and omfi:data:StereoSound (1.x: track kinds
// 2 and 8). Rational conversion (kOmfConvertTo) also accepts integer kinds.
omfBool omfiIsSoundKind(omfHdl_t file, omfDDefObj_t dataKind, omfDirectionCode_t match,
                        omfErr_t* status);
omfBool omfiIsRationalKind(omfHdl_t file, omfDDefObj_t dataKind, omfDirectionCode_t match,
                           omfErr_t* status);
// classID: four characters ("TRKG"); true for the class and its descendants,
// private classes included through the file's class dictionary.
omfBool omfsIsTypeOf(omfHdl_t file, omfObject_t object, const char* classID, omfErr_t* status);
// mob (optional) receives the first mob with that MobID.
omfBool omfiIsMobInFile(omfHdl_t file, omfUID_t mobID, omfMobObj_t* mob, omfErr_t* status);

// --- Object data ------------------------------------------------------------
omfErr_t omfiMobGetInfo(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID, int32_t nameSize,
                        char* name, omfTimeStamp_t* lastModified, omfTimeStamp_t* creationTime);
omfErr_t omfiMobGetMobID(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID);
// trackID: the 2.x TrackID; in 1.x files the track's 1-based position among
// the mob's tracks (the label number is property OMFI_TRAK_LabelNumber).
omfErr_t omfiTrackGetInfo(omfHdl_t file, omfMobObj_t mob, omfMSlotObj_t track,
                          omfRational_t* editRate, int32_t nameSize, char* name,
                          omfPosition_t* origin, omfTrackID_t* trackID, omfSegObj_t* segment);
omfErr_t omfiComponentGetInfo(omfHdl_t file, omfCpntObj_t component, omfDDefObj_t* dataKind,
                              omfLength_t* length);
// In 1.x files the reference's track ID is the label number as stored: the
// label of a track of the clip's own track kind (OMFI_CPNT_TrackKind).
omfErr_t omfiSourceClipGetInfo(omfHdl_t file, omfSegObj_t clip, omfDDefObj_t* dataKind,
                               omfLength_t* length, omfSourceRef_t* reference);
// The mob the clip points at; OM_ERR_MOB_NOT_FOUND (89) when it is not in the file.
omfErr_t omfiSourceClipResolveRef(omfHdl_t file, omfSegObj_t clip, omfMobObj_t* mob);
// Follows the source chain from a track of mob at offset (in that track's
// edit rate) to the first mob of the kind asked for (kOmfFileMob, ...). In
// 1.x files trackID is a label number, as omfiSourceClipGetInfo reports it:
// the track is the first with that label and trackKind (any kind for 0);
// found->trackID is position-based.
omfErr_t omfiMobFindSource(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                           omfPosition_t offset, omfMobKind_t kind, omfFindSourceInfo_t* found,
                           omfTrackType_t trackKind = 0);
omfErr_t omfiTimecodeGetInfo(omfHdl_t file, omfSegObj_t timecodeClip, omfDDefObj_t* dataKind,
                             omfLength_t* length, omfTimecode_t* timecode);
omfErr_t omfiEffectGetInfo(omfHdl_t file, omfEffObj_t effect, omfDDefObj_t* dataKind,
                           omfLength_t* length, omfEDefObj_t* effectDef);
omfErr_t omfiEffectDefGetInfo(omfHdl_t file, omfEDefObj_t effectDef, int32_t idSize,
                              char* effectID, int32_t nameSize, char* name, int32_t descSize,
                              char* description, omfArgIDType_t* bypass, omfBool* isTimeWarp);
omfErr_t omfiEffectSlotGetInfo(omfHdl_t file, omfESlotObj_t slot, omfArgIDType_t* argID,
                               omfSegObj_t* value);
// OM_ERR_EFFECT_MISMATCH (144) when the effect is not omfi:effect:MonoAudioGain
// or has no multiplier (argument 1). inputSegment is none when absent.
omfErr_t omfeMonoAudioGainGetInfo(omfHdl_t file, omfEffObj_t effect, omfLength_t* length,
                                  omfSegObj_t* inputSegment, omfSegObj_t* multiplier);
// The value's bytes in the file's OMF byte order converted to this machine's:
// a Rational is two int32, an Int32 one. OM_ERR_DATA_SIZE (122) when the
// stored value's size is not valueSize; nothing is written then.
omfErr_t omfiConstValueGetInfo(omfHdl_t file, omfSegObj_t value, omfDDefObj_t* dataKind,
                               omfLength_t* length, int32_t valueSize, int32_t* bytesRead,
                               void* valueData);
omfErr_t omfiVaryValueGetInfo(omfHdl_t file, omfSegObj_t value, omfDDefObj_t* dataKind,
                              omfLength_t* length, omfInterpKind_t* interpolation);
// As omfiConstValueGetInfo for the point's value (122 on a size mismatch).
omfErr_t omfiControlPtGetInfo(omfHdl_t file, omfCtlPtObj_t point, omfRational_t* time,
                              omfEditHint_t* editHint, omfDDefObj_t* dataKind, int32_t valueSize,
                              int32_t* bytesRead, void* valueData);
// The full property name ("OMFI:PVOL:MC:Level") of a number or file id.
omfErr_t omfiGetPropertyName(omfHdl_t file, omfProperty_t property, int32_t nameSize, char* name);
// type: the locator's class ("NETL", "UNXL", ...); path: its path, URL or text.
omfErr_t omfmLocatorGetInfo(omfHdl_t file, omfLocatorObj_t locator, omfClassID_t type,
                            int32_t pathSize, char* path);
omfErr_t omfmMobGetMediaDescription(omfHdl_t file, omfMobObj_t mob, omfMDesObj_t* descriptor);
// True when this file holds media data for the file mob with that MobID
// (kOmfiMedia; kForeignMedia always answers false).
omfBool omfmIsMediaDataPresent(omfHdl_t file, omfUID_t fileMobID, omfFileFormat_t format,
                               omfErr_t* status = nullptr);

// --- Properties by number ---------------------------------------------------
// Values are decoded by their stored type and size: an integer read accepts
// any integer type whose value fits. OM_ERR_PROP_NOT_PRESENT (123) when the
// object does not carry the property.
omfErr_t omfsReadInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t* data);
omfErr_t omfsReadInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t* data);
omfErr_t omfsReadBoolean(omfHdl_t file, omfObject_t object, omfProperty_t property, omfBool* data);
omfErr_t omfsReadClassID(omfHdl_t file, omfObject_t object, omfProperty_t property,
                         omfClassID_t data);
omfErr_t omfsReadRational(omfHdl_t file, omfObject_t object, omfProperty_t property,
                          omfRational_t* data);
omfErr_t omfsReadExactEditRate(omfHdl_t file, omfObject_t object, omfProperty_t property,
                               omfRational_t* data);
omfErr_t omfsReadObjRef(omfHdl_t file, omfObject_t object, omfProperty_t property,
                        omfObject_t* data);
// index counts from 1. OM_ERR_NO_SUCH_ELEMENT (117) when the array has no
// element there, also when the object carries no such array at all.
omfErr_t omfsGetNthObjRefArray(omfHdl_t file, omfObject_t object, omfProperty_t property,
                               omfObject_t* data, int32_t index);
omfErr_t omfsReadUsageCodeType(omfHdl_t file, omfObject_t object, omfProperty_t property,
                               omfUsageCode_t* data);
omfErr_t omfsReadTrackType(omfHdl_t file, omfObject_t object, omfProperty_t property,
                           omfTrackType_t* data);
omfErr_t omfsReadUID(omfHdl_t file, omfObject_t object, omfProperty_t property, omfUID_t* data);

// --- Conversion -------------------------------------------------------------
// position x destRate / srcRate, exact 128-bit arithmetic, rounded once.
omfErr_t omfiConvertEditRate(omfRational_t srcRate, omfPosition_t srcPosition,
                             omfRational_t destRate, omfRounding_t rounding,
                             omfPosition_t* destPosition);
// Accepts every value that fits 32 bits as a signed or as an unsigned number
// and keeps its low 32 bits; OM_ERR_INT_OVERFLOW otherwise (2^32 and above).
omfErr_t omfsTruncInt64toInt32(omfInt64 value, int32_t* result);
// "HH:MM:SS:FF" (';' or '.' before the frames marks drop frame) at a frame rate.
omfErr_t omfsStringToTimecode(const char* text, omfRational_t frameRate, omfTimecode_t* timecode);
// 1.x: the position-based track ID of the track of mob mobID with that label
// and track kind. 2.x: the label is the track ID.
omfErr_t CvtTrackNumtoID(omfHdl_t file, omfUID_t mobID, int16_t trackLabel,
                         omfTrackType_t trackKind, omfTrackID_t* trackID);

// --- Media data -------------------------------------------------------------
// Opens one channel of the embedded media reached from a track of mob (a
// master mob or a file mob) for reading. In 1.x files trackID is the label
// of a sound track, as a source clip names it (else the position-based ID). codecOptions must be null; mode
// kOmfMediaOpenReadOnly.
omfErr_t omfmMediaOpen(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                       const void* codecOptions, omfMediaOpenMode_t mode,
                       omfCompressEnable_t compressionEnable, omfMediaHdl_t* media);
omfErr_t omfmMediaClose(omfMediaHdl_t media);
// Samples of the opened channel.
omfErr_t omfmGetSampleCount(omfMediaHdl_t media, omfLength_t* count);
// numChannels is the opened stream's, always 1 (one channel of the media).
omfErr_t omfmGetAudioInfo(omfMediaHdl_t media, omfRational_t* rate, int32_t* sampleSize,
                          int32_t* numChannels);
// Positions at sample frameNumber, counted from 0.
omfErr_t omfmGotoShortFrameNumber(omfMediaHdl_t media, omfInt64 frameNumber);
// Reads up to sampleCount samples (as many whole samples as fit the buffer)
// from the current position as stored: WAVE little-endian (8-bit unsigned),
// AIFF-C big-endian (8-bit signed). bytesRead receives the bytes delivered.
omfErr_t omfmReadDataSamples(omfMediaHdl_t media, int32_t sampleCount, int32_t bufferSize,
                             void* buffer, int32_t* bytesRead);

// Facts of an open media stream beyond those of omfmGetAudioInfo, for
// callers that convert the stored bytes (host audio access, inspection).
struct omfMediaFacts_t {
  omfClassID_t format;         // "WAVE" or "AIFC"
  int32_t channelsInMedia = 0; // channels interleaved in the media
  int32_t channel = 0;         // the opened one, counted from 1
  omfBool bigEndian = false;   // sample byte order as stored
  omfBool unsignedSamples = false;  // 8-bit WAVE samples are unsigned
};
omfErr_t omfmGetMediaFacts(omfMediaHdl_t media, omfMediaFacts_t* facts);
