// Answers of the read calls for a file being written: the export side reads
// back MobIDs, descriptors, tracks and data kinds of what it has just
// created. Each read call of omf_toolkit.h that the export side uses hands a
// file created with omfsCreateFile to the matching function here, which
// answers from the writer's objects in memory.
#pragma once
#include "omf/objects/omf_types.h"
#include "omf/objects/omf_properties.h"

namespace tovak::omf {

// True for a file created for writing (open or finished).
bool IsWriteFile(omfHdl_t file);
bool IsWriteMedia(omfMediaHdl_t media);

// Finishes the file (omfsCloseFile, omfsEndSession): the table of contents
// and label are written. A file that fails to finish is deleted.
omfErr_t WriterCloseFile(omfHdl_t file);
omfErr_t WriterMediaClose(omfMediaHdl_t media);

omfErr_t WriterFileGetRev(omfHdl_t file, omfFileRev_t* revision);
omfErr_t WriterReadUID(omfHdl_t file, omfObject_t object, omfProperty_t property, omfUID_t* data);
omfErr_t WriterReadObjRef(omfHdl_t file, omfObject_t object, omfProperty_t property, omfObject_t* data);
omfErr_t WriterReadTrackType(omfHdl_t file, omfObject_t object, omfProperty_t property,
                             omfTrackType_t* data);
omfErr_t WriterReadInt16(omfHdl_t file, omfObject_t object, omfProperty_t property, int16_t* data);
omfErr_t WriterReadInt32(omfHdl_t file, omfObject_t object, omfProperty_t property, int32_t* data);
omfErr_t WriterMobGetMobID(omfHdl_t file, omfMobObj_t mob, omfUID_t* mobID);
omfErr_t WriterMobGetNumTracks(omfHdl_t file, omfMobObj_t mob, omfNumTracks_t* count);
omfErr_t WriterMobGetNextTrack(omfIterHdl_t iterator, omfMobObj_t mob, omfMSlotObj_t* track);
omfErr_t WriterTrackGetInfo(omfHdl_t file, omfMobObj_t mob, omfMSlotObj_t track,
                            omfRational_t* editRate, int32_t nameSize, char* name,
                            omfPosition_t* origin, omfTrackID_t* trackID, omfSegObj_t* segment);
omfErr_t WriterCvtTrackNumtoID(omfHdl_t file, omfUID_t mobID, int16_t trackLabel,
                               omfTrackType_t trackKind, omfTrackID_t* trackID);
omfBool WriterIsSoundKind(omfHdl_t file, omfDDefObj_t dataKind, omfErr_t* status);
omfBool WriterIsMobInFile(omfHdl_t file, omfUID_t mobID, omfMobObj_t* mob, omfErr_t* status);
omfBool WriterIsTypeOf(omfHdl_t file, omfObject_t object, const char* classID, omfErr_t* status);

}  // namespace tovak::omf
