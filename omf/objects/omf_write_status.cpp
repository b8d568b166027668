/*
 * Maps each status number of the writing side to the text a user sees, and gives null for any
 * other number, the reading side's statuses included.
 */
#include "omf/objects/omf_write_status.h"

namespace tovak::omf {

const char* OmfWriteStatusText(omfErr_t status) {
  switch (status) {
    case OM_ERR_CREATE_FAILED: return "The OMF file cannot be created at that path";
    case OM_ERR_WRITE_FAILED: return "Writing the OMF file failed (the disk may be full)";
    case OM_ERR_FILE_TOO_LARGE: return "The OMF file would reach 4 GB, which the format cannot hold";
    case OM_ERR_NOT_WRITABLE: return "The OMF file is not open for writing";
    case OM_ERR_WRONG_ORDER: return "An OMF write call was made out of order";
    case OM_ERR_BAD_REVISION: return "This OMF file revision cannot be written";
    case OM_ERR_HOST_AUDIO: return "The host could not deliver the audio of a source";
    case OM_ERR_MEDIA_FILE_MISSING: return "A media file of the project is missing";
    case OM_ERR_NOT_AUDIO_FILE: return "A media file of the project is not a WAVE or AIFF audio file";
    // Null rather than a generic text lets a caller tell an unknown number apart from one this
    // list knows.
    default: return nullptr;
  }
}

}  // namespace tovak::omf
