// The OMF import driver: reads every composition of one OMF file into a
// project, with the media files of its clips located. Runs on the caller's
// thread behind its own progress window, which Esc or Cancel stops.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf_import/import_summary.h"
#include "omf_import/media_locator.h"
#include "platform/progress_window.h"

namespace tovak {

class OmfImporter {
 public:
  // The source list is kept for the caller; the importer does not use it.
  OmfImporter(Project& project, SourceList& sources, WindowHandle parentWindow);
  ~OmfImporter();
  OmfImporter(const OmfImporter&) = delete;
  OmfImporter& operator=(const OmfImporter&) = delete;

  // 0 on success; else a toolkit status or 139, 170, 210, 211, already
  // reported to the user. The project keeps what was loaded either way.
  int32_t Run(const std::string& path);

  const ImportSummary& summary() const { return summary_; }
  const ImportNotes& notes() const { return notes_; }

 private:
  // Walk state: what the segment walk carries from one component to the next.
  struct WalkState {
    int depth = 0;
    bool nested = false;
    Event* nestedLastEvent = nullptr;
    bool gainEffect = false;
    int64_t firstSoundTrackID = -1;
    Event* lastEvent = nullptr;
    int64_t pendingFadeIn = 0;
    uint8_t fadeShape = 2;
  };

  // What one walk learnt about a source, so that the many clips of one
  // take and one media file are resolved and located once.
  struct SourceKey {
    uint32_t mob;
    omfTrackID_t track;
    omfTrackType_t trackKind;
    bool operator<(const SourceKey& o) const {
      return std::tie(mob, track, trackKind) < std::tie(o.mob, o.track, o.trackKind);
    }
  };
  struct ResolvedSource {
    omfMobObj_t fileMob;
    std::string masterName;
  };
  struct MediaFields {
    bool embedded = false;
    std::string path;  // empty: no media file
    AudioFileInfo info;
  };

  // --- driver ---
  int32_t RunSteps();
  int32_t Fail(int32_t status);
  void SetStatusText(const char* text);
  int32_t CancelCheck();
  int32_t ScanSampleRate();
  void AdoptRate(omfRational_t rate);
  int32_t SearchCompositions(omfMobKind_t kind, bool& found);
  int32_t LoadComposition(omfMobObj_t mob);
  int32_t ApplyStartTimecode();
  void CloseToolkit();

  // --- track and segment walk ---
  int32_t LoadTrack(omfMobObj_t mob, omfMSlotObj_t track);
  int32_t WalkSegment(omfRational_t rate, omfSegObj_t segment, int64_t trackID, int64_t offset, bool nested);
  int32_t WalkComponent(omfRational_t rate, omfCpntObj_t component, int64_t trackID, int64_t offset,
                        int64_t length, int16_t gain);
  int32_t TrackGroupInner(omfCpntObj_t& component, int16_t& gain);
  int32_t ReadFadeShape(omfCpntObj_t transition, uint8_t& shape);
  int32_t MakeClipEvent(omfSegObj_t clip, int64_t trackID, omfRational_t rate, int64_t position,
                        int64_t length, int16_t gain, Event*& made);
  int32_t ResolveClipSource(omfSegObj_t clip, const omfSourceRef_t& reference, omfRational_t rate,
                            Event& event, int subDepth);
  int32_t SubComposition(omfMobObj_t composition, const omfSourceRef_t& reference, omfRational_t rate,
                         Event& event, int subDepth);
  int32_t ReadEffect(omfRational_t rate, omfEffObj_t effect, int64_t trackID, int64_t offset, int16_t& gain);
  int32_t ReadGainPoints(omfRational_t rate, omfSegObj_t value, int64_t trackID, int64_t offset);
  int32_t Convert(omfRational_t rate, int64_t position, int64_t& converted);
  int32_t EnsureTargetRate(omfRational_t trackRate);
  uint16_t TrackIndex(int64_t trackID) const;
  void ClampFades(Event& event) const;
  std::string Where() const;

  // --- media ---
  int32_t LocatorPath(omfMobObj_t fileMob, std::string& path, bool& present);
  int32_t ExternalMedia(omfMobObj_t fileMob, MediaFields& fields);
  omfRational_t MediaSampleRate(omfMobObj_t fileMob);

  Project& project_;
  omfHdl_t file_ = nullptr;
  omfSessionHdl_t session_ = nullptr;
  int32_t revision_ = 0;
  uint8_t rateCode_ = 6;
  std::optional<omfRational_t> targetRate_;
  uint32_t startFrame_ = 0;
  WalkState walk_;
  WindowHandle parentWindow_;
  std::unique_ptr<MediaLocator> locator_;  // folder mapping and skip all live here
  std::string filePath_;
  std::unique_ptr<ProgressWindow> progress_;


  std::map<SourceKey, ResolvedSource> resolvedSources_;
  std::map<uint32_t, MediaFields> media_;
  SourceList& sources_;
  std::string compositionName_;
  int64_t currentTrackID_ = 0;
  ImportSummary summary_;
  ImportNotes notes_;
};

// Reads the OMF file into the project: the import step of the plug-in.
int32_t ImportOmfFile(Project& project, SourceList& sources, const std::string& omfPath);

}  // namespace tovak
