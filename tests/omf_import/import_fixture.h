// Small OMF files made with our own creation calls for the import tests,
// media files beside them, and a run of the importer behind a scripted user
// interface.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_toolkit.h"
#include "omf/toolkit/omf_toolkit_create.h"
#include "platform/scripted_user_interface.h"

namespace tovak::test {

// A 16-bit PCM WAVE file of `frames` silent frames.
void WriteWav(const std::filesystem::path& path, uint32_t rate, uint16_t channels, uint32_t frames);

// An OMF file under construction. Calls that fail mark the builder bad
// (ok() false) and the test then asserts on it.
class OmfBuilder {
 public:
  OmfBuilder(const std::string& path, omfFileRev_t revision, omfRational_t rate = {48000, 1});
  ~OmfBuilder();
  bool ok() const { return ok_; }
  omfHdl_t file() const { return file_; }
  bool is2x() const { return revision_ == kOmfRev2x; }

  // A master mob playing media embedded in the file (one channel, 16-bit).
  omfUID_t EmbeddedMaster(const std::string& name, uint32_t frames);
  // A master mob whose file mob names an external file by a locator.
  omfUID_t ExternalMaster(const std::string& name, const std::string& locator, bool network = false,
                          uint32_t frames = 96000);
  omfMobObj_t Composition(const std::string& name, omfUID_t* id = nullptr);
  // A sound track holding a new sequence; 1.x tracks get the label trackID.
  omfSegObj_t SoundTrack(omfMobObj_t mob, omfTrackID_t trackID, omfRational_t editRate);
  omfSegObj_t SoundTrack(omfMobObj_t mob, omfTrackID_t trackID) { return SoundTrack(mob, trackID, rate_); }
  void Filler(omfSegObj_t sequence, omfLength_t length);
  void Clip(omfSegObj_t sequence, omfUID_t source, omfTrackID_t track, omfPosition_t start, omfLength_t length);
  void Dissolve(omfSegObj_t sequence, omfLength_t length, omfPosition_t cutPoint);
  void Timecode(omfMobObj_t mob, omfTrackID_t trackID, const char* start, uint16_t fps);
  void Close();

  omfDDefObj_t sound;

 private:
  void Check(omfErr_t status);

  omfSessionHdl_t session_ = nullptr;
  omfHdl_t file_ = nullptr;
  omfFileRev_t revision_;
  omfRational_t rate_;
  bool ok_ = true;
};

// The importer run on a file with a scripted user interface.
struct ImportRun {
  ImportRun();
  ~ImportRun();
  // Queue answers on ui before calling.
  int32_t Run(const std::string& path);
  // The clip Events of a track, in order.
  std::vector<const Event*> Clips(uint16_t track) const;

  Project project;
  SourceList sources;
  ScriptedUserInterface* ui = nullptr;

 private:
  std::unique_ptr<UserInterface> previous_;
};

}  // namespace tovak::test
