// The host's side of an export's audio: the four functions a host hands
// the plug-in (slots 13 to 16), served from the media files the ADL names.
//
// The Sources are offered in the ADL's source order, one per call of the
// current-source function, then -1. Each Source's file is decoded by
// AudioSampleFile (WAVE, Broadcast WAVE, AIFF, AIFF-C; integer and float
// samples) into a window kept per Source, so that the plug-in's per-sample
// calls for multi-channel Sources stay cheap. Samples go out at 16 or 24
// bits in this machine's byte order, rounded and clipped.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/tovakomf_host.h"

namespace tovak::host {

class HostAudioServer {
 public:
  HostAudioServer();
  ~HostAudioServer();
  HostAudioServer(const HostAudioServer&) = delete;
  HostAudioServer& operator=(const HostAudioServer&) = delete;

  // Reads the Sources the ADL file names; false with a reason when it
  // cannot be read.
  bool Load(const std::string& adlPath, std::string* reason);
  // Adds one Source by hand (tests and benchmarks): its host number and file.
  void AddSource(uint32_t number, const std::string& path);

  // Hands the four functions to the plug-in. One server serves at a time:
  // the functions are plain functions and reach it through a global.
  void Install(TovakPluginInterface& plugin);

  // The functions themselves, for callers that drive them directly.
  static int32_t CurrentSource();
  static uint64_t SourceLength(uint32_t number);
  static int32_t SourceFormat(uint32_t number, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t);
  static uint32_t ReadAudio(void* buffer, uint32_t bufferSize, uint32_t depthFlag, uint32_t secondFlag,
                            uint32_t number, uint32_t channel, uint32_t positionLow, uint32_t positionHigh,
                            uint32_t frameCount, uint32_t zero, uint32_t* status);

  // Makes this server the one the functions reach (Install does it too).
  void MakeCurrent();
  uint64_t calls() const { return calls_; }
  // "PATH reason" for each Source whose file the plug-in asked for but that
  // could not be read. Ask once the export has ended: the functions run on
  // the plug-in's worker thread.
  std::vector<std::string> Problems() const;

 private:
  struct Source;
  Source* Find(uint32_t number);

  std::vector<std::unique_ptr<Source>> sources_;
  Source* last_ = nullptr;  // the source found last, open
  size_t next_ = 0;  // the next Source the current-source function offers
  uint64_t calls_ = 0;
};

}  // namespace tovak::host
