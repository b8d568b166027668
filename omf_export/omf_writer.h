// Folder omf_export/: writing the export project as one OMF file with its
// media. Includes model/, audio/, time/, platform/, bytes/ and omf/toolkit/.
//
// OmfWriter turns the export Project and its SourceList into an OMF 1.x or
// 2.x file through the toolkit's creation calls: the media of every Source
// (file mobs with locators, or audio embedded from the host's callbacks),
// then the composition (one sound track per Track, fillers, dissolves,
// source clips, a timecode track). It runs on the export worker.
//
// The file is written beside the target under a temporary name and renamed
// over the target only when it is complete; a failed or cancelled run
// removes only that temporary file, so whatever was at the target before
// survives.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "platform/progress_window.h"
#include "platform/user_interface.h"

namespace tovak {

// Statuses of the export besides the toolkit's.
inline constexpr int32_t kStatusExportCancelled = 211;  // the user or the host stopped it
inline constexpr int32_t kStatusHostAudioFailed = OM_ERR_HOST_AUDIO;  // the host's audio access failed

// Bit-depth options of the host access table.
inline constexpr uint32_t kDepthOption16 = 0;
inline constexpr uint32_t kDepthOption24 = 4;

// Embedded audio is copied in blocks of this many bytes.
inline constexpr uint32_t kHostBlockBytes = 262144;

// What the writer keeps of one Source while the host delivers its audio.
struct HostReader {
  Source* source = nullptr;
  uint64_t position = 0;  // next sample frame to ask for
  uint32_t status = 0;
};

class OmfWriter {
 public:
  // abortFlag is the word PollExport and unloading raise; it must outlive
  // the writer.
  OmfWriter(Project& project, SourceList& sources, WindowHandle owner,
            const std::atomic<uint32_t>& abortFlag);
  ~OmfWriter();
  OmfWriter(const OmfWriter&) = delete;
  OmfWriter& operator=(const OmfWriter&) = delete;

  // Writes the OMF file at targetPath; 0 on success, else the status that
  // stopped it (also left in errorCode, with errorDetail naming what failed
  // when there is more to say than the status).
  int32_t Run(const std::string& targetPath);

  // Options, set before Run.
  uint32_t embedMedia = 0;
  uint32_t videoEditRate = 0;
  uint32_t audioFormat = 0x42574156;  // WAVE
  uint32_t omfVersion2 = 1;
  uint32_t useNetworkLocators = 1;

  int32_t errorCode = 0;
  std::string errorDetail;

  // The parts of a run, reachable for tests.
  int32_t WriteFile(const std::string& path);
  int32_t WriteMedia();
  int32_t WriteSourceMedia(Source& source);
  int32_t EmbedSourceAudio(omfMobObj_t master, Source& source);
  int32_t SnapClipsToFrames();
  int32_t WriteComposition();
  int32_t WriteAudioTrack(Track& track, uint32_t number);
  int32_t AppendEvent(Source& source, Event& event);
  int32_t FinishTrack();
  int32_t WriteTimecodeTrack(omfTrackID_t trackID);
  int32_t SimpleTrackNew(omfMobObj_t mob, omfTrackID_t trackID, const std::string& name,
                         omfRational_t editRate, const char* dataKindName);
  int32_t AppendFiller(uint64_t samples);
  int32_t AppendFade(uint64_t length, uint64_t cutPoint);
  int32_t AppendDissolve(int64_t length, int64_t cutPoint);
  int32_t AppendTransition(int64_t length, int64_t cutPoint, omfEffObj_t effect);
  int32_t AppendClip(Source& source, Event& event);
  int32_t AppendSourceClip(int64_t length, const omfSourceRef_t& reference, const std::string& name);
  int32_t AddSourceComments(omfMobObj_t mob);

  // Host access (the HostAccessTable's functions, with their defaults when
  // there is none).
  int32_t HostSourceLength(const Source& source, uint64_t* length);
  int32_t HostSourceChannels(const Source& source, uint32_t* channels);
  int32_t HostSourceBits(const Source& source, uint32_t* bits);
  int32_t ReadHostBlock(HostReader& reader, uint8_t* buffer, uint32_t size, uint32_t depth, uint32_t flag,
                        uint32_t channels, uint64_t* frames);
  int32_t ReadHostSamples(uint32_t number, uint64_t position, uint8_t* buffer, uint32_t size, uint32_t depth,
                          uint32_t flag, uint32_t channel, uint32_t* count);

  // Formats a status line for the progress window, cut at 199 characters.
  void ShowProgressText(const char* format, ...);

 private:
  int32_t Fail(int32_t status);
  int32_t CheckTrack();
  // Records what failed beside the status (the first such words stay) and
  // returns the status; the run's clean-up is Fail's.
  int32_t WithDetail(int32_t status, const std::string& detail);
  bool Aborted() const { return abortRequested.load(std::memory_order_relaxed) != 0; }
  bool Unloading() const { return abortRequested.load(std::memory_order_relaxed) == kAbortForUnload; }
  // True when the user pressed Cancel or the library is being unloaded.
  bool StopRequested() const { return Unloading() || (progress && progress->cancelRequested()); }
  omfRational_t EditRate() const { return videoEditRate == 1 ? frameEditRate : sampleEditRate; }
  int64_t Units(uint64_t samples) const;
  bool Is1x() const;
  void CloseCurrentTrack();
  // FindSourceForEvent's answer, through an index by path.
  Source* SourceForEvent(const Event& event);
  void CloseProgress();

  Project& project;
  SourceList& sources;
  std::string outputPath;
  omfHdl_t file = nullptr;
  omfSessionHdl_t session = nullptr;
  omfMobObj_t compositionMob;
  omfRational_t sampleEditRate{0, 0};
  omfRational_t frameEditRate{0, 0};
  omfDDefObj_t soundKind;
  omfcSimpleTrackHdl_t currentTrack = nullptr;
  const Event* previousClip = nullptr;
  uint64_t trackEnd = 0;
  int64_t longestTrack = 0;
  std::unique_ptr<ProgressWindow> progress;
  const std::atomic<uint32_t>& abortRequested;
  WindowHandle ownerWindow;
  std::string versionText;  // lives until the session has ended
  std::set<const Source*> missingMedia;  // external Sources whose file was not found
  std::unordered_map<std::string, std::vector<Source*>> sourcesByPath;  // made for the composition
};

// The codec a file mob of that audio format tag gets: "AIFC", "SDII" or "WAVE".
const char* CodecForFormat(uint32_t audioFormat);

// The crossfade between two clips that meet or overlap: its length and cut
// point in samples. The later clip's fade-in bounds it.
struct CrossfadeSpan {
  uint64_t length = 0;
  uint64_t cutPoint = 0;
};
CrossfadeSpan Crossfade(const Event& previous, const Event& event);

// A network locator's URL for a media path: the file URL with every colon
// written %3A, except the one after "file".
std::string LocatorUrl(const std::string& path);

}  // namespace tovak
