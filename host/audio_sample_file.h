// The samples of a media file, for the host's side of an export: WAVE
// (Broadcast WAVE and WAVE_FORMAT_EXTENSIBLE included) with 8- to 32-bit
// integer or 32- and 64-bit float samples, and AIFF or AIFF-C with the
// compressions NONE, twos, sowt, raw, fl32 and fl64. Every number of the
// header is checked against the file before it is used.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "bytes/byte_source.h"

namespace tovak::host {

class AudioSampleFile {
 public:
  AudioSampleFile();
  ~AudioSampleFile();
  AudioSampleFile(const AudioSampleFile&) = delete;
  AudioSampleFile& operator=(const AudioSampleFile&) = delete;

  // Reads the file's header. False with `reason` set when the file cannot be
  // opened, is neither WAVE nor AIFF, or holds samples of a kind not read.
  bool Open(const std::string& path, std::string& reason);

  uint32_t channels() const { return channels_; }
  // Bits a sample is stored in: 8, 16, 24 or 32 for integers, 32 for float.
  uint32_t bits() const { return bits_; }
  // Whole frames present: as the header says, but never more than the file
  // holds.
  uint64_t frames() const { return frames_; }

  // Decodes up to `count` frames from `first` into `out` (count x channels
  // values, channels interleaved) as 32-bit full scale: integer samples
  // moved to the top bits, float samples times 2^31, rounded to the nearest
  // and clipped. Answers the frames decoded: fewer past the end, or when the
  // file has become shorter since it was opened.
  uint64_t ReadFrames(uint64_t first, uint64_t count, int32_t* out);

 private:
  enum class Encoding { Signed, Unsigned, Float };

  bool ReadWave(std::string& reason);
  bool ReadAiff(std::string& reason);
  // Sets the frame size and count once the data's place and kind are known.
  bool Settle(uint64_t dataOffset, uint64_t dataBytes, uint64_t statedFrames, std::string& reason);
  int32_t Decode(const uint8_t* p) const;

  std::unique_ptr<FileByteSource> file_;
  uint32_t channels_ = 0;
  uint32_t bits_ = 0;
  uint32_t width_ = 0;       // bytes of one stored sample
  Encoding encoding_ = Encoding::Signed;
  bool bigEndian_ = false;
  uint64_t dataOffset_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace tovak::host
