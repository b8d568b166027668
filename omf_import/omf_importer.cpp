/*
 * Drives one OMF import from start to end. Run creates the media locator and calls RunSteps.
 * RunSteps opens a toolkit session and the file, adopts a sample rate, loads the compositions it
 * selects, shifts positions by the start timecode and closes the file. Any nonzero status goes to
 * Fail, which reports it and closes the toolkit. After success, the notes and the summary are
 * shown. The progress dialog carries both status text and cancel requests.
 */
#include "omf_import/omf_importer.h"
#include "omf_import/toolkit_iterator.h"

#include <cstring>

#include "omf_import/import_statuses.h"
#include "platform/regular_file.h"
#include "platform/report_message.h"
#include "time/frame_rate.h"
#include "time/sample_rate.h"

namespace tovak {

namespace {


bool ClassIs(const omfClassID_t cls, const char* tag) { return std::memcmp(cls, tag, 4) == 0; }

}  // namespace

OmfImporter::OmfImporter(Project& project, SourceList& sources, WindowHandle parentWindow)
    : project_(project), parentWindow_(parentWindow), sources_(sources) {
  progress_ = OpenProgress("Importing OMF..", 0, 0, 0, parentWindow, true, false);
}

// Closes whatever is still open, whichever way the import ended.
OmfImporter::~OmfImporter() { CloseToolkit(); }

int32_t OmfImporter::Run(const std::string& path) {
  filePath_ = path;
  locator_ = std::make_unique<MediaLocator>(parentWindow_, path);
  // A nonzero status from any step stops the steps that remain. Fail reports that status and
  // returns it.
  if (int32_t status = RunSteps(); status != 0) return Fail(status);
  progress_.reset();
  if (!notes_.empty())
    ReportMessage(parentWindow_, "Parts of the OMF file were not imported:\n" + notes_.Text(), "OMF Import",
                  MessageIcon::Warning);
  CurrentUserInterface().ShowSummary(parentWindow_, ImportSummaryText(summary_), "OMF Import");
  return 0;
}

int32_t OmfImporter::RunSteps() {
  if (omfErr_t s = omfsBeginSession(nullptr, &session_)) return s;
  if (omfErr_t s = omfmInit(session_)) return s;
  SetStatusText("Opening File...");
  // Opening a FIFO or a device would block or read without end.
  if (!IsRegularFile(filePath_)) {
    omfRegErr(nullptr, OM_ERR_OPEN_FAILED, ("\"" + filePath_ + "\" is not a regular file").c_str());
    return OM_ERR_OPEN_FAILED;
  }
  if (omfErr_t s = omfsOpenFile(filePath_.c_str(), session_, &file_)) return s;
  if (omfErr_t s = omfsSemanticCheckOff(file_)) return s;
  omfFileRev_t revision = kOmfRev2x;
  if (omfErr_t s = omfsFileGetRev(file_, &revision)) return s;
  revision_ = revision;

  // In 2.x files compositions are searched as primary mobs. If none is taken, the search runs
  // again over composition mobs. Other revisions search composition mobs and pick them by usage
  // code.
  const omfMobKind_t kind = revision_ == kOmfRev2x ? kOmfPrimaryMob : kOmfCompMob;
  if (int32_t s = ScanSampleRate()) return s;
  bool found = false;
  if (int32_t s = SearchCompositions(kind, found)) return s;
  if (kind == kOmfPrimaryMob && !found) {
    if (int32_t s = SearchCompositions(kOmfCompMob, found)) return s;
  }
  if (int32_t s = ApplyStartTimecode()) return s;

  SetStatusText("Closing File...");
  // file_ is cleared even when closing fails, so the CloseToolkit called by Fail does not close it
  // again but still ends the open session.
  omfErr_t closed = omfsCloseFile(file_);
  file_ = nullptr;
  if (closed) return closed;
  omfErr_t ended = omfsEndSession(session_);
  session_ = nullptr;
  return ended;
}

int32_t OmfImporter::Fail(int32_t status) {
  progress_.reset();
  std::string text;
  // Cancellation gets its own message. Other statuses are expanded by the toolkit, passing file_,
  // which is still set when the failure came after opening.
  if (status == kImportCancelled) {
    text = "OMF Import Aborted";
  } else {
    char expanded[1024];
    omfsGetExpandedErrorString(file_, status, sizeof expanded, expanded);
    text = std::string("Failed to import OMF file: \n[") + expanded + "]";
  }
  ReportMessage(parentWindow_, text, "OMF Import", MessageIcon::Warning);
  CloseToolkit();
  return status;
}

void OmfImporter::CloseToolkit() {
  if (file_) omfsCloseFile(file_);
  file_ = nullptr;
  if (session_) omfsEndSession(session_);
  session_ = nullptr;
}

void OmfImporter::SetStatusText(const char* text) {
  if (progress_ && progress_->text() != text) progress_->SetProgressText(text);
}

// Returns kImportCancelled once the user asks to cancel. Without a progress dialog the import
// cannot be cancelled.
int32_t OmfImporter::CancelCheck() {
  if (!progress_) return 0;
  progress_->PumpProgressMessages();
  return progress_->cancelRequested() ? kImportCancelled : 0;
}

int32_t OmfImporter::ScanSampleRate() {
  // Revision 2.x and other revisions keep the descriptor's class under different properties.
  const omfProperty_t classProperty = revision_ == kOmfRev2x ? OMFI_OOBJ_ObjClass : OMFI_ObjID;
  omfNumSlots_t count = 0;
  if (omfErr_t s = omfiGetNumMobs(file_, kOmfFileMob, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  omfSearchCrit_t criteria;
  criteria.searchTag = kOmfByMobKind;
  criteria.mobKind = kOmfFileMob;
  for (omfNumSlots_t i = 0; i < count; ++i) {
    omfMobObj_t mob;
    if (omfErr_t s = omfiGetNextMob(iterator.get(), &criteria, &mob)) return s;
    omfMDesObj_t descriptor;
    if (omfErr_t s = omfmMobGetMediaDescription(file_, mob, &descriptor)) return s;
    omfClassID_t cls;
    if (omfErr_t s = omfsReadClassID(file_, descriptor, classProperty, cls)) return s;
    // Only sound descriptors (SD2D, AIFD, WAVD) are looked at. The first one found sets the rate
    // and ends the scan.
    if (!ClassIs(cls, "SD2D") && !ClassIs(cls, "AIFD") && !ClassIs(cls, "WAVD")) continue;
    omfRational_t rate;
    omfErr_t s = revision_ == kOmfRev2x ? omfsReadRational(file_, descriptor, OMFI_MDFL_SampleRate, &rate)
                                        : omfsReadExactEditRate(file_, descriptor, OMFI_MDFL_SampleRate, &rate);
    if (s) return s;
    // A frame-like rate (or none that means anything) says nothing about
    // the audio: the media file itself is asked.
    if (rate.denominator <= 0 || rate.numerator / rate.denominator <= 1000) rate = MediaSampleRate(mob);
    AdoptRate(rate);
    return 0;
  }
  return 0;
}

void OmfImporter::AdoptRate(omfRational_t rate) {
  // Only the first recognised rate is adopted. The denominator is positive here, because
  // ScanSampleRate replaces any rate with a denominator of 0 or below.
  if (rateCode_ != kSampleRateUnrecognised) return;
  targetRate_ = rate;
  rateCode_ = SampleRateCodeFromHz(static_cast<uint32_t>(rate.numerator / rate.denominator));
  if (rateCode_ != kSampleRateUnrecognised) SetSampleRateCode(project_, rateCode_);
}

int32_t OmfImporter::SearchCompositions(omfMobKind_t kind, bool& found) {
  SetStatusText("Searching for Composition...");
  omfNumSlots_t count = 0;
  if (omfErr_t s = omfiGetNumMobs(file_, kind, &count)) return s;
  ToolkitIterator iterator(file_);
  if (omfErr_t s = iterator.Alloc()) return s;
  omfSearchCrit_t criteria;
  criteria.searchTag = kOmfByMobKind;
  criteria.mobKind = kind;
  for (omfNumSlots_t i = 0; i < count; ++i) {
    omfMobObj_t mob;
    if (omfErr_t s = omfiGetNextMob(iterator.get(), &criteria, &mob)) return s;
    bool take = false;
    if (revision_ != kOmfRev2x) {
      omfUsageCode_t usage = -1;
      omfErr_t s = omfsReadUsageCodeType(file_, mob, OMFI_MOBJ_UsageCode, &usage);
      // A non-2.x mob is taken when its usage code is 0, or when the code is absent and the file
      // holds just one mob of this kind.
      take = (s == OM_ERR_NONE && usage == 0) || (s == OM_ERR_PROP_NOT_PRESENT && count == 1);
    } else {
      omfErr_t s = OM_ERR_NONE;
      take = omfiIsACompositionMob(file_, mob, &s);
    }
    if (!take) {
      // A passed-over mob still gives the user a chance to cancel. A taken one is checked for
      // cancel per track in LoadComposition.
      if (int32_t s = CancelCheck()) return s;
      continue;
    }
    found = true;
    if (int32_t s = LoadComposition(mob)) return s;
  }
  return 0;
}

int32_t OmfImporter::LoadComposition(omfMobObj_t mob) {
  constexpr int32_t kNameSize = 64;
  char* name = static_cast<char*>(omfsMalloc(kNameSize));
  if (!name) return kImportNoMemory;
  omfErr_t s = omfiMobGetInfo(file_, mob, nullptr, kNameSize, name, nullptr, nullptr);
  // The title and composition name are set only when the name was read. A read error ends the
  // load, after the buffer is freed.
  if (s == OM_ERR_NONE) {
    SetTitle(project_, name, std::strlen(name));
    compositionName_ = name;
  }
  omfsFree(name);
  if (s) return s;
  summary_.compositions += 1;

  omfNumTracks_t count = 0;
  if (omfErr_t st = omfiMobGetNumTracks(file_, mob, &count)) return st;
  ToolkitIterator iterator(file_);
  if (omfErr_t st = iterator.Alloc()) return st;
  for (omfNumTracks_t i = 0; i < count; ++i) {
    if (int32_t st = CancelCheck()) return st;
    omfMSlotObj_t track;
    if (omfErr_t st = omfiMobGetNextTrack(iterator.get(), mob, nullptr, &track)) return st;
    if (int32_t st = LoadTrack(mob, track)) return st;
  }
  return 0;
}

int32_t OmfImporter::ApplyStartTimecode() {
  if (startFrame_ == 0) return 0;
  SetStatusText("Applying start timecode...");
  // The start frame is turned into samples at the project's frame rate and the adopted sample
  // rate. After track gaps are filled, the offset is added to every event and gain point of each
  // track.
  const uint64_t offset = FramesToSamples(startFrame_, GetFrameRateCode(project_), rateCode_);
  if (int32_t s = FillTrackGaps(project_)) return s;
  for (const auto& track : project_.tracks) {
    for (const auto& event : track->events) event->destination += offset;
    if (!project_.gainPoints) continue;
    // Each track's gain points are the slice from gainFirst to gainFirst + gainCount - 1 of the
    // project's shared array.
    for (uint32_t i = 0; i < track->gainCount; ++i) project_.gainPoints[track->gainFirst + i].position += offset;
  }
  return 0;
}

int32_t ImportOmfFile(Project& project, SourceList& sources, const std::string& omfPath) {
  OmfImporter importer(project, sources, nullptr);
  return importer.Run(omfPath);
}

}  // namespace tovak
