// The OMF toolkit calls of the export side: creating a file and its objects.
// Thin functions over the writing object level (omf_write_file.h). A file
// created here is an omfHdl_t like a file opened for reading; omfsCloseFile
// finishes it (writes the table of contents and the label), and the read
// calls the export side makes on it (omfsReadUID, omfsReadObjRef,
// omfiMobGetNumTracks, ...) are answered from the objects made so far.
//
// Statuses: those of omf_types.h and omf_write_status.h. A call on a handle
// that is not a file open for writing fails with OM_ERR_FILE_NOT_OPEN (20).
#pragma once
#include <cstddef>
#include <cstdint>

#include "omf/objects/omf_properties.h"
#include "omf/objects/omf_types.h"
#include "omf/objects/omf_write_status.h"

// --- File -------------------------------------------------------------------
// revision: kOmfRev2x (OMF 2.x) or kOmfRev1x (OMF 1.x in a 1.0d4 container).
// An existing file at path is replaced.
omfErr_t omfsCreateFile(const char* path, omfSessionHdl_t session, omfFileRev_t revision,
                        omfHdl_t* file);
// 0x4949 ("II", little-endian) or 0x4D4D ("MM", big-endian); before the
// first object is created.
omfErr_t omfsFileSetDefaultByteOrder(omfHdl_t file, int16_t byteOrder);

// --- Data kinds and effects -------------------------------------------------
// False with OM_ERR_DATAKIND_NOT_FOUND (124) for a kind the file lacks.
omfBool omfiDatakindLookup(omfHdl_t file, const char* name, omfDDefObj_t* dataKind,
                           omfErr_t* status);
// An audio dissolve for a transition; inputs and level must be none.
omfErr_t omfeMonoAudioDissolveNew(omfHdl_t file, omfLength_t length, omfSegObj_t inputA,
                                  omfSegObj_t inputB, omfSegObj_t level, omfEffObj_t* effect);
omfBool IsValidTranEffect(omfHdl_t file, omfEffObj_t effect, omfErr_t* status);

// --- Mobs and tracks --------------------------------------------------------
omfErr_t omfiCompMobNew(omfHdl_t file, const char* name, omfBool isPrimary, omfMobObj_t* mob);
omfErr_t omfmMasterMobNew(omfHdl_t file, const char* name, omfBool isPrimary, omfMobObj_t* mob);
// codec: "WAVE", "AIFC" or "SDII".
omfErr_t omfmFileMobNew(omfHdl_t file, const char* name, omfRational_t editRate,
                        const char* codec, omfMobObj_t* mob);
// mediaInfo: entries of a 32-bit code and an 8-byte operand (see
// omfAudioFormatEntry_t), ended by code 0, infoSize bytes in all.
omfErr_t omfmFileMobNewWithMediaInfo(omfHdl_t file, const char* name, omfRational_t editRate,
                                     const char* codec, const void* codecOptions,
                                     int32_t infoSize, const void* mediaInfo, omfMobObj_t* mob);
omfErr_t omfiMobAppendNewTrack(omfHdl_t file, omfMobObj_t mob, omfRational_t editRate,
                               omfSegObj_t segment, omfPosition_t origin, omfTrackID_t trackID,
                               const char* trackName, omfMSlotObj_t* track);
// A file mob track whose media starts here (source 0-0-0).
omfErr_t omfmMobAddNilReference(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                                omfLength_t length, omfDDefObj_t dataKind, omfRational_t editRate);
// A master mob track that plays track fileTrackID of fileMob.
omfErr_t omfmMobAddMasterTrack(omfHdl_t file, omfMobObj_t master, omfDDefObj_t dataKind,
                               omfTrackID_t masterTrackID, omfTrackID_t fileTrackID,
                               const char* trackName, omfMobObj_t fileMob);
// format: the toolkit's file-format argument; accepted and not stored.
omfErr_t omfmMobAddNetworkLocator(omfHdl_t file, omfMobObj_t fileMob, int32_t format, const char* url);
omfErr_t omfmMobAddUnixLocator(omfHdl_t file, omfMobObj_t fileMob, int32_t format, const char* path);
omfErr_t omfiMobAppendComment(omfHdl_t file, omfMobObj_t mob, const char* category,
                              const char* comment);

// --- Components -------------------------------------------------------------
omfErr_t omfiSequenceNew(omfHdl_t file, omfDDefObj_t dataKind, omfSegObj_t* sequence);
omfErr_t omfiSequenceAppendCpnt(omfHdl_t file, omfSegObj_t sequence, omfCpntObj_t component);
omfErr_t omfiSourceClipNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length,
                           omfSourceRef_t reference, omfSegObj_t* clip);
omfErr_t omfiFillerNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length,
                       omfSegObj_t* filler);
omfErr_t omfiTransitionNew(omfHdl_t file, omfDDefObj_t dataKind, omfLength_t length,
                           omfPosition_t cutPoint, omfEffObj_t effect, omfCpntObj_t* transition);
omfErr_t omfsObjectDelete(omfHdl_t file, omfObject_t object);

// --- Simple tracks ------------------------------------------------------------
// The record of a track under construction. The export side allocates it
// with omfsMalloc and fills it; omfcSimpleTimecodeTrackNew allocates one
// itself. omfcSimpleTrackClose releases it (omfsFree).
constexpr uint32_t kOmfSimpleTrackMagic = 0x5452414B;  // "TRAK"
struct omfcSimpleTrack_t {
  uint32_t magic = kOmfSimpleTrackMagic;
  omfHdl_t file = nullptr;
  omfMobObj_t mob;
  omfTrackID_t trackID = 0;
  omfMSlotObj_t track;     // once appended
  omfSegObj_t sequence;    // the track's sequence (none for a timecode track)
  omfDDefObj_t dataKind;   // the sequence's data kind
  uint32_t unused = 0;
  uint32_t word9 = 1;
  uint32_t word10 = 0;
};
typedef omfcSimpleTrack_t* omfcSimpleTrackHdl_t;

omfErr_t omfcSimpleTimecodeTrackNew(omfHdl_t file, omfMobObj_t mob, omfTrackID_t trackID,
                                    const char* trackName, omfRational_t editRate,
                                    omfLength_t length, omfTimecode_t timecode,
                                    omfcSimpleTrackHdl_t* track);
// The length of the track's segment, in its edit units.
omfErr_t omfcSimpleTrackGetLength(omfcSimpleTrackHdl_t track, omfLength_t* length);
omfErr_t omfcSimpleTrackClose(omfcSimpleTrackHdl_t track);

// --- Properties by number -----------------------------------------------------
omfErr_t omfsWriteString(omfHdl_t file, omfObject_t object, omfProperty_t property, const char* value);
omfErr_t omfsWriteInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t value);
omfErr_t omfsWriteInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t value);
// 32 bits when the value fits, else 64 (OMF 2.x); OMF 1.x refuses values
// beyond 32 bits with OM_ERR_INT_OVERFLOW.
omfErr_t omfsWriteLength(omfHdl_t file, omfObject_t object, omfProperty_t property,
                         omfLength_t value);
// Releases an object handle got from a read call; object handles hold no
// resources, so this only checks the handle.
omfErr_t CMReleaseObject(omfObject_t object);

// --- Embedded audio -----------------------------------------------------------
// One entry of the audio format lists of omfmFileMobNewWithMediaInfo and
// omfmSetAudioMemFormat: code 1 sample size in bits (16-bit operand in the
// first two bytes), 2 sample rate (rational), 0 end of the list.
enum : int32_t { kOmfAFmtEnd = 0, kOmfAFmtSampleSize = 1, kOmfAFmtSampleRate = 2 };
struct omfAudioFormatEntry_t {
  int32_t code = kOmfAFmtEnd;
  union {
    int16_t sampleSize;
    omfRational_t sampleRate;
    uint8_t bytes[8];
  } operand{};
};
static_assert(sizeof(omfAudioFormatEntry_t) == 12, "12-byte format list entries");

// Starts the embedded media of fileMob; master (optional) gets one track per
// channel from masterTrackID on. Samples follow with omfmWriteRawData in
// this machine's byte order, interleaved by channel, and are stored in the
// media's: little-endian for WAVE, big-endian for AIFC.
omfErr_t omfmAudioMediaCreate(omfHdl_t file, omfMobObj_t master, omfTrackID_t masterTrackID,
                              omfMobObj_t fileMob, omfRational_t sampleRate,
                              omfCompressEnable_t compression, int32_t sampleSize,
                              int32_t numChannels, omfMediaHdl_t* media);
// The sample size of the caller's buffers; it must equal the media's.
omfErr_t omfmSetAudioMemFormat(omfMediaHdl_t media, const omfAudioFormatEntry_t* format);
omfErr_t omfmWriteRawData(omfMediaHdl_t media, int32_t frameCount, const void* buffer,
                          int32_t bufferSize);
