// The run as a whole: rates, progress window, session, file, the phases in
// order, and the clean-up of a failed run.
#include "omf_export/omf_writer.h"

#include <cstdarg>
#include <cstdio>

#include "audio/audio_file_type.h"
#include "omf_export/export_rates.h"
#include "platform/module_version.h"
#include "platform/replace_file.h"

namespace tovak {

namespace {

constexpr char kCompanyName[] = "Ferrowin Ltd";
constexpr char kProductName[] = "TOVAK OMF Interchange";
constexpr int32_t kProductId = -1609;
constexpr int16_t kLittleEndianOrder = 0x4949;  // "II"
constexpr int16_t kBigEndianOrder = 0x4D4D;     // "MM"
constexpr size_t kProgressTextCapacity = 200;

}  // namespace

OmfWriter::OmfWriter(Project& project, SourceList& sources, WindowHandle owner,
                     const std::atomic<uint32_t>& abortFlag)
    : project(project), sources(sources), abortRequested(abortFlag), ownerWindow(owner) {}

// Releases whatever a run left open when it ended without going through Fail. Fail and a finished
// WriteFile null these members, so nothing is closed twice.
OmfWriter::~OmfWriter() {
  CloseCurrentTrack();
  if (file) omfsCloseFile(file);
  if (session) omfsEndSession(session);
}

bool OmfWriter::Is1x() const { return omfVersion2 == 0; }

int64_t OmfWriter::Units(uint64_t samples) const { return ToEditUnits(samples, EditRate(), sampleEditRate); }

void OmfWriter::CloseProgress() { progress.reset(); }

void OmfWriter::CloseCurrentTrack() {
  if (currentTrack) omfcSimpleTrackClose(currentTrack);
  currentTrack = nullptr;
}

void OmfWriter::ShowProgressText(const char* format, ...) {
  if (!progress) return;
  char text[kProgressTextCapacity];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  progress->SetProgressText(text);
}

// The rates are set first because WriteFile and the phases read them. The progress window opens
// only when embedMedia is 0.
int32_t OmfWriter::Run(const std::string& targetPath) {
  sampleEditRate = SampleRateEditRate(static_cast<SampleRateCode>(GetSampleRateCode(project)));
  frameEditRate = FrameRateEditRate(static_cast<FrameRateCode>(GetFrameRateCode(project)));
  if (embedMedia == 0) progress = OpenProgress("Exporting OMF..", 0, 100, 1, ownerWindow, true, true);

  // Output goes to a temporary file beside the target. The target is touched only by
  // ReplaceWithFile, and only after a complete write; on any failure the temporary file is
  // removed.
  const std::string temporary = TemporaryPathBeside(targetPath);
  if (temporary.empty())
    return Fail(WithDetail(OM_ERR_CREATE_FAILED, "No file can be created in the folder of " + targetPath + "."));
  if (int32_t s = WriteFile(temporary)) {
    RemoveTemporaryFile(temporary);
    return s;
  }
  std::string why;
  if (!ReplaceWithFile(temporary, targetPath, &why)) {
    RemoveTemporaryFile(temporary);
    return Fail(WithDetail(OM_ERR_WRITE_FAILED, "The finished file could not replace " + targetPath + ": " + why));
  }
  return 0;
}

int32_t OmfWriter::WriteFile(const std::string& path) {
  versionText = FormatVersion(LoadLibraryVersion());
  // productVersionString points into the member versionText, which must not change while the
  // session uses it.
  omfProductIdentification_t identification;
  identification.companyName = kCompanyName;
  identification.productName = kProductName;
  identification.productVersionString = versionText.c_str();
  identification.productID = kProductId;
  outputPath = path;

  if (omfErr_t s = omfsBeginSession(&identification, &session)) return Fail(s);
  if (omfErr_t s = omfmInit(session)) return Fail(s);
  // Clearing file keeps Fail from closing a handle that creation did not deliver.
  if (omfErr_t s = omfsCreateFile(path.c_str(), session, omfVersion2 ? kOmfRev2x : kOmfRev1x, &file)) {
    file = nullptr;
    return Fail(s);
  }
  // Little-endian order is chosen only for embedded WAVE audio; every other case is big-endian.
  const bool littleEndian = embedMedia == 1 && audioFormat == kAudioFileTypeWave;
  if (omfErr_t s = omfsFileSetDefaultByteOrder(file, littleEndian ? kLittleEndianOrder : kBigEndianOrder))
    return Fail(s);
  omfErr_t status = OM_ERR_NONE;
  omfiDatakindLookup(file, "omfi:data:Sound", &soundKind, &status);
  if (status) return Fail(status);

  if (int32_t s = WriteMedia()) return Fail(s);
  if (videoEditRate == 1) SnapClipsToFrames();
  if (int32_t s = WriteComposition()) return Fail(s);

  // file is cleared before closing so that a failed close is not followed by a second close in
  // Fail. The session is ended here by hand for the same reason.
  omfHdl_t finished = file;
  file = nullptr;
  if (omfErr_t s = omfsCloseFile(finished)) {
    omfsEndSession(session);
    session = nullptr;
    return Fail(s);
  }
  omfErr_t ended = omfsEndSession(session);
  session = nullptr;
  if (ended) return Fail(ended);
  CloseProgress();
  return 0;
}

// Closes the track, file, session and progress window in that order, each only if present, and
// keeps status as errorCode. A repeated call finds nothing left to close.
int32_t OmfWriter::Fail(int32_t status) {
  CloseCurrentTrack();
  if (file) omfsCloseFile(file);
  file = nullptr;
  if (session) omfsEndSession(session);
  session = nullptr;
  CloseProgress();
  errorCode = status;
  return status;
}

// Only the first detail is kept, so the earliest explanation survives later failures.
int32_t OmfWriter::WithDetail(int32_t status, const std::string& detail) {
  if (errorDetail.empty()) errorDetail = detail;
  return status;
}

// Any format other than AIFF and SD2 maps to "WAVE".
const char* CodecForFormat(uint32_t audioFormat) {
  if (audioFormat == kAudioFileTypeAiff) return "AIFC";
  if (audioFormat == kAudioFileTypeSd2) return "SDII";
  return "WAVE";
}

}  // namespace tovak
