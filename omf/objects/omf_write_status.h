// Status numbers of the writing side, beside those of omf_types.h. They are
// kept apart from the reading side's list only because that list belongs to
// the reading side; omfsGetErrorString gives their texts through
// OmfWriteStatusText.
#pragma once
#include "omf/objects/omf_types.h"

enum : omfErr_t {
  OM_ERR_CREATE_FAILED = 60,   // the file cannot be created at that path
  OM_ERR_WRITE_FAILED = 61,    // writing the file failed (disk full, I/O error)
  OM_ERR_FILE_TOO_LARGE = 62,  // the file would reach 4 GiB, which OMF files cannot address
  OM_ERR_NOT_WRITABLE = 63,    // the file was not created for writing, or is finished
  OM_ERR_WRONG_ORDER = 64,     // a call made out of order (media not open, already closed, ...)
  OM_ERR_BAD_REVISION = 65,    // a file revision we do not write
  // Statuses of the export that the user sees with these texts.
  OM_ERR_HOST_AUDIO = 53,          // the host could not deliver a source's audio
  OM_ERR_MEDIA_FILE_MISSING = 66,  // a media file the project names does not exist
  OM_ERR_NOT_AUDIO_FILE = 67,      // a media file the project names is not WAVE or AIFF audio
};

namespace tovak::omf {
// The text of a writing-side status, or null for any other number.
const char* OmfWriteStatusText(omfErr_t status);
}  // namespace tovak::omf
