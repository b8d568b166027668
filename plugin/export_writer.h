// What the plug-in object needs of the OMF writer that runs an export on the
// worker thread: its options, its abort flag and its outcome.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "audio/audio_file_type.h"

namespace tovak {

inline constexpr uint32_t kBitDepthTo16 = 0;
inline constexpr uint32_t kBitDepthTo24 = 4;
inline constexpr uint32_t kBitDepthKeep = 6;

// Status of an export stopped by the user or the host.
inline constexpr int32_t kStatusCancelled = 211;

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  // Writes the OMF file; 0 on success. Leaves errorCode set on failure.
  virtual int32_t Run(const std::string& targetPath) = 0;

  uint32_t audioFormat = kAudioFileTypeWave;
  uint32_t embedMedia = 0;
  uint32_t videoEditRate = 0;
  uint32_t omfVersion2 = 1;
  uint32_t useNetworkLocators = 1;
  // Written by the host's thread (PollExport), read by the worker.
  std::atomic<uint32_t> abortRequested{0};
  int32_t errorCode = 0;
  // What failed, when the status alone does not say (a file's name).
  std::string errorDetail;
};

}  // namespace tovak
