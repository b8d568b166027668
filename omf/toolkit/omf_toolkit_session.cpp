// Session, file, error and memory calls.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "omf/toolkit/omf_handles.h"
#include "omf/toolkit/omf_write_reads.h"
#include "omf/objects/omf_write_status.h"
#include "omf/toolkit/omf_toolkit.h"

namespace tovak::omf {

namespace {
// The last failure recorded without a file (opening one), per thread.
thread_local omfErr_t tLastError = OM_ERR_NONE;
// Detail text paired with tLastError. Fail writes both together when it is given no file handle.
thread_local std::string tLastErrorDetail;
}  // namespace

// Records a failure on the file if there is one, otherwise on the calling thread, and returns
// status so callers can write return Fail(...). OM_ERR_NONE records nothing, so a success never
// clears an earlier error.
omfErr_t Fail(omfHdl_t file, omfErr_t status, const std::string& detail) {
  if (!status) return status;
  if (file) {
    file->lastError = status;
    file->lastErrorDetail = detail;
  } else {
    tLastError = status;
    tLastErrorDetail = detail;
  }
  return status;
}

}  // namespace tovak::omf

using namespace tovak::omf;

omfErr_t omfsBeginSession(const omfProductIdentification_t* identification, omfSessionHdl_t* session) {
  if (!session) return OM_ERR_NULL_PARAM;
  // nothrow new turns an allocation failure into OM_ERR_NO_MEMORY instead of letting an exception
  // escape through the C-style interface.
  auto* s = new (std::nothrow) omfSession;
  if (!s) return OM_ERR_NO_MEMORY;
  // A null identification leaves the session's default identification in place.
  if (identification) s->identification = *identification;
  *session = s;
  return OM_ERR_NONE;
}

omfErr_t omfmInit(omfSessionHdl_t session) {
  if (!session) return OM_ERR_BAD_SESSION;
  session->mediaInitialised = true;
  return OM_ERR_NONE;
}

omfErr_t omfsOpenFile(const char* path, omfSessionHdl_t session, omfHdl_t* file) {
  if (!session) return OM_ERR_BAD_SESSION;
  if (!path || !file) return OM_ERR_NULL_PARAM;
  *file = nullptr;
  // The unique_ptr deletes the half-built file if Open fails. Ownership passes to the caller only
  // after the session has registered the handle.
  auto f = std::make_unique<omfFile>();
  f->session = session;
  f->path = path;
  f->reader = std::make_unique<OmfObjectFile>();
  std::string detail;
  // There is no file handle yet, so the detail goes to the thread's last error.
  if (omfErr_t s = f->reader->Open(path, &detail)) return Fail(nullptr, s, detail);
  session->files.push_back(f.get());
  *file = f.release();
  return OM_ERR_NONE;
}

omfErr_t omfsSemanticCheckOff(omfHdl_t file) {
  if (!file) return OM_ERR_FILE_NOT_OPEN;
  file->semanticCheck = false;
  return OM_ERR_NONE;
}

omfErr_t omfsFileGetRev(omfHdl_t file, omfFileRev_t* revision) {
  if (IsWriteFile(file)) return WriterFileGetRev(file, revision);
  if (!Reader(file)) return OM_ERR_FILE_NOT_OPEN;
  if (!revision) return OM_ERR_NULL_PARAM;
  *revision = file->reader->revision();
  return OM_ERR_NONE;
}

omfErr_t omfsCloseFile(omfHdl_t file) {
  if (!file) return OM_ERR_FILE_NOT_OPEN;
  // Returns OM_ERR_NONE for a file opened for reading. For a written file it returns the finishing
  // status, and the handle is freed either way.
  omfErr_t status = WriterCloseFile(file);  // finishes a file created for writing
  // Removing the handle from the session list keeps omfsEndSession from deleting it a second time.
  if (file->session) std::erase(file->session->files, file);
  delete file;
  return status;
}

omfErr_t omfsEndSession(omfSessionHdl_t session) {
  if (!session) return OM_ERR_BAD_SESSION;
  // Files still open at the end of the session are finished and freed here, so the caller must not
  // close them afterwards.
  for (omfFile* f : session->files) {
    WriterCloseFile(f);  // a file created for writing is finished
    delete f;
  }
  delete session;
  return OM_ERR_NONE;
}

// Statuses not listed here go to OmfWriteStatusText. When that has no text, the fixed "Unknown OMF
// error" comes back, and omfsGetExpandedErrorString tests for that exact string.
const char* omfsGetErrorString(omfErr_t status) {
  switch (status) {
    case OM_ERR_NONE: return "Success";
    case OM_ERR_FILE_NOT_OPEN: return "The OMF file is not open";
    case OM_ERR_NULL_PARAM: return "A required argument is missing";
    case OM_ERR_BAD_SESSION: return "No OMF session is open";
    case OM_ERR_OPEN_FAILED: return "The file cannot be opened";
    case OM_ERR_NOT_CONTAINER: return "Not an OMF file: no container label was found (the file may be truncated)";
    case OM_ERR_BAD_LABEL: return "The OMF file's container label is damaged";
    case OM_ERR_BAD_TOC: return "The OMF file's table of contents is damaged";
    case OM_ERR_NOT_OMF: return "The file holds no OMF header";
    case OM_ERR_BAD_BYTE_ORDER: return "The OMF header's byte order is invalid";
    case OM_ERR_READ_FAILED: return "Reading the OMF file failed";
    case OM_ERR_TOO_LARGE: return "A size or count in the OMF file is too large";
    case OM_ERR_BAD_VALUE: return "A value in the OMF file has an impossible size or content";
    case OM_ERR_BAD_TYPE: return "A property in the OMF file has an unexpected type";
    case OM_ERR_BAD_OBJECT: return "The object is not part of this OMF file";
    case OM_ERR_WRONG_CLASS: return "The object is not of the expected class";
    case OM_ERR_NO_MORE_OBJECTS: return "No more objects";
    case OM_ERR_INT_OVERFLOW: return "A number is too large for 32 bits";
    case OM_ERR_ZERO_RATE: return "An edit rate is zero";
    case OM_ERR_REF_CYCLE: return "Object references in the OMF file loop or nest too deeply";
    case OM_ERR_BAD_TIMECODE: return "The timecode text is invalid";
    case OM_ERR_TRACK_NOT_FOUND: return "The mob has no track with that ID";
    case OM_ERR_NO_MEDIA: return "The media data is not in this OMF file";
    case OM_ERR_MEDIA_FORMAT: return "The embedded media is not uncompressed WAVE or AIFF-C audio";
    case OM_ERR_MEDIA_NOT_OPEN: return "The media is not open";
    case OM_ERR_BAD_POSITION: return "The media position lies past the end of the media";
    case OM_ERR_NOT_IMPLEMENTED: return "The operation is not available for this file";
    case OM_ERR_MOB_NOT_FOUND: return "The mob is not in the OMF file";
    case OM_ERR_NO_SUCH_ELEMENT: return "The array has no element at that index";
    case OM_ERR_DATA_SIZE: return "The stored value's size does not match the size requested";
    case OM_ERR_PROP_NOT_PRESENT: return "The property is not present on the object";
    case OM_ERR_DATAKIND_NOT_FOUND: return "The data kind is not defined";
    case OM_ERR_DUPLICATE_TRACK: return "The mob already has a track with that ID";
    case OM_ERR_BROKEN_SOURCE: return "A source clip does not lead to a master mob and a file mob";
    case OM_ERR_EFFECT_MISMATCH: return "The effect is not the one expected, or lacks a needed slot";
    case OM_ERR_BAD_TRAN_EFFECT: return "The effect is not a valid transition effect";
    case OM_ERR_NO_TRACK: return "No track is being built";
    case OM_ERR_NO_SEQUENCE: return "The track being built has no sequence";
    case OM_ERR_NO_MEMORY: return "Out of memory";
    case 210: return "A clip or its media could not be used";
    case 211: return "Cancelled by the user";
    default: {
      const char* written = OmfWriteStatusText(status);
      return written ? written : "Unknown OMF error";
    }
  }
}

omfErr_t omfsGetExpandedErrorString(omfHdl_t file, omfErr_t status, int32_t bufferSize, char* buffer) {
  if (!buffer || bufferSize <= 0) return OM_ERR_NULL_PARAM;
  std::string text = omfsGetErrorString(status);
  // Success and unknown statuses get their number appended in parentheses, so different unknown
  // codes can be told apart.
  if (status == OM_ERR_NONE || text == "Unknown OMF error") text += " (" + std::to_string(status) + ")";
  // The detail is added only when the stored last error equals status, so asking about an older
  // status gives the plain text.
  if (file && file->lastError == status && !file->lastErrorDetail.empty())
    text += ": " + file->lastErrorDetail;
  else if (!file && tLastError == status && !tLastErrorDetail.empty())
    text += ": " + tLastErrorDetail;
  // Cuts the text to bufferSize - 1 characters and always terminates it, so a bufferSize of 1
  // gives an empty string.
  size_t n = std::min(text.size(), static_cast<size_t>(bufferSize) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return OM_ERR_NONE;
}

// Both overloads store the status through Fail, and a null detail is stored as empty text.
void omfRegErr(omfHdl_t file, omfErr_t status) { Fail(file, status, ""); }

void omfRegErr(omfHdl_t file, omfErr_t status, const char* detail) { Fail(file, status, detail ? detail : ""); }

// A zero size asks for one byte, so no zero-length request reaches malloc.
void* omfsMalloc(std::size_t size) { return std::malloc(size ? size : 1); }

void omfsFree(void* memory) { std::free(memory); }
