/*
 * Reads the header of a WAVE or AIFF/AIFF-C file, then decodes its sample frames into 32-bit
 * full-scale integers. Open clears the old state, opens the file and uses the 12-byte form header
 * to choose ReadWave or ReadAiff. Each of those walks the form's chunks, keeps the format and data
 * chunks, and sets channels_, width_, encoding_ and bigEndian_. It then passes the data's position
 * and size to Settle, which fixes dataOffset_ and frames_. ReadFrames works only after a
 * successful Open: it reads the data in slices of about a megabyte and turns each stored sample
 * into a value through Decode.
 */
#include "host/audio_sample_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "bytes/byte_order.h"
#include "bytes/chunk_walker.h"

namespace tovak::host {

namespace {

// Format tags of a WAVE "fmt " chunk: integer PCM, IEEE float, and the extensible form, whose real
// tag sits in its sub-format.
constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// A file of many tiny chunks is not walked for ever.
constexpr uint32_t kMostChunks = 100000;

// Frames decoded per read of the file, so that a long read needs no buffer
// of its size.
constexpr uint64_t kReadBytes = 1 << 20;

// Where the chunks of a form end: its stated size, unless that is past the
// end of the file (writers that stream leave it unset).
uint64_t FormEnd(uint32_t formSize, uint64_t fileSize) {
  // Computed in 64 bits, so a stated size near 2^32 cannot wrap. For example, formSize 1000 in a
  // 500-byte file gives 1008, which is cut to 500.
  const uint64_t end = uint64_t{8} + formSize;
  return end <= fileSize ? end : fileSize;
}

int32_t FullScale(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(value * 2147483648.0), -2147483648.0, 2147483647.0));
}

}  // namespace

AudioSampleFile::AudioSampleFile() = default;
AudioSampleFile::~AudioSampleFile() = default;

bool AudioSampleFile::Open(const std::string& path, std::string& reason) {
  // Cleared first, so a failed Open leaves frames() at 0 and ReadFrames returns nothing, even on
  // an object that was opened successfully before.
  channels_ = bits_ = width_ = 0;
  frames_ = dataOffset_ = 0;
  file_ = std::make_unique<FileByteSource>(path);
  if (!file_->Opened()) {
    reason = "cannot be opened";
    return false;
  }
  uint8_t head[12];
  // A file shorter than 12 bytes, or a failed read, falls through to the failure below.
  if (file_->ReadAt(0, head, sizeof head) == sizeof head) {
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return ReadWave(reason);
    if (std::memcmp(head, "FORM", 4) == 0 && (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
      return ReadAiff(reason);
  }
  // Failed() separates a read error from a readable file of some other kind.
  reason = file_->Failed() ? "cannot be read" : "is neither a WAVE nor an AIFF file";
  return false;
}

bool AudioSampleFile::ReadWave(std::string& reason) {
  uint8_t riff[8];
  file_->ReadAt(0, riff, sizeof riff);
  ChunkWalk walk;
  // The RIFF size counts from byte 8, which FormEnd adds back.
  walk.limit = FormEnd(LoadLe32(riff + 4), file_->Size());
  walk.maxChunks = kMostChunks;
  // The last chunk of each kind counts, as for the plug-in's own reading of
  // the file's facts.
  uint8_t fmt[40];
  uint32_t fmtSize = 0;
  bool haveData = false;
  uint64_t dataOffset = 0, dataBytes = 0;
  // A later chunk of the same kind overwrites what an earlier one recorded. fmtSize keeps the
  // stated size, so the checks below know how much of the 40-byte fmt buffer the chunk covers.
  const ChunkWalkEnd end = WalkChunks(*file_, walk, [&](const Chunk& chunk) {
    if (chunk.Is("fmt ")) {
      fmtSize = chunk.size;
      ReadChunkData(*file_, chunk, fmt, sizeof fmt);
    } else if (chunk.Is("data")) {
      haveData = true;
      dataOffset = chunk.body;
      dataBytes = chunk.size;
    }
    return ChunkAction::kNext;
  });
  if (end == ChunkWalkEnd::kReadError) {
    reason = "cannot be read";
    return false;
  }
  // Sixteen bytes is the smallest fmt body that holds the tag, channels, block alignment and bits.
  // A data chunk must also have been seen.
  if (fmtSize < 16 || !haveData) {
    reason = fmtSize < 16 ? "has no usable \"fmt \" chunk" : "has no \"data\" chunk";
    return false;
  }
  uint16_t tag = LoadLe16(fmt);
  // An extensible format names the real one in the first two bytes of its
  // sub-format GUID.
  if (tag == kWaveExtensible && fmtSize >= 40) tag = LoadLe16(fmt + 24);
  channels_ = LoadLe16(fmt + 2);
  const uint32_t blockAlign = LoadLe16(fmt + 12);
  const uint32_t bits = LoadLe16(fmt + 14);
  // Rounds the bits up to whole bytes: 12 bits gives 2, 24 gives 3. Stereo 24-bit with a block
  // alignment of 8 then widens to 4 below.
  width_ = (bits + 7) / 8;
  // A sample may sit in a wider container (24 bits in 32): the block
  // alignment tells the container.
  if (channels_ != 0 && blockAlign % channels_ == 0 && blockAlign / channels_ > width_) width_ = blockAlign / channels_;
  bigEndian_ = false;
  // One-byte PCM is stored unsigned, and 2 to 4 bytes signed. Float needs a 4- or 8-byte
  // container.
  if (tag == kWavePcm && width_ >= 1 && width_ <= 4) {
    encoding_ = width_ == 1 ? Encoding::Unsigned : Encoding::Signed;
  } else if (tag == kWaveFloat && (width_ == 4 || width_ == 8)) {
    encoding_ = Encoding::Float;
  } else {
    reason = "holds samples of WAVE format " + std::to_string(tag) + " with " + std::to_string(bits) +
             " bits, which are not read (only integer PCM up to 32 bits and 32- or 64-bit float)";
    return false;
  }
  // WAVE states no frame count, so UINT64_MAX lets the data size alone decide.
  return Settle(dataOffset, dataBytes, UINT64_MAX, reason);
}

bool AudioSampleFile::ReadAiff(std::string& reason) {
  uint8_t form[12];
  file_->ReadAt(0, form, sizeof form);
  // AIFF-C differs by carrying a four-character compression type after the first 18 bytes of COMM.
  const bool compressed = std::memcmp(form + 8, "AIFC", 4) == 0;
  ChunkWalk walk;
  walk.bigEndian = true;
  walk.limit = FormEnd(LoadBe32(form + 4), file_->Size());
  walk.maxChunks = kMostChunks;
  uint8_t comm[22];
  uint32_t commSize = 0;
  bool haveSound = false;
  uint64_t soundBody = 0, soundSize = 0;
  const ChunkWalkEnd end = WalkChunks(*file_, walk, [&](const Chunk& chunk) {
    if (chunk.Is("COMM")) {
      commSize = chunk.size;
      ReadChunkData(*file_, chunk, comm, sizeof comm);
    } else if (chunk.Is("SSND")) {
      haveSound = true;
      soundBody = chunk.body;
      soundSize = chunk.size;
    }
    return ChunkAction::kNext;
  });
  if (end == ChunkWalkEnd::kReadError) {
    reason = "cannot be read";
    return false;
  }
  // COMM needs 18 bytes for channels, frame count, bits and rate. SSND needs 8 bytes for its
  // offset and block size before any samples.
  if (commSize < 18 || !haveSound || soundSize < 8) {
    reason = commSize < 18 ? "has no usable \"COMM\" chunk" : "has no usable \"SSND\" chunk";
    return false;
  }
  channels_ = LoadBe16(comm);
  const uint32_t statedFrames = LoadBe32(comm + 2);
  const uint32_t bits = LoadBe16(comm + 6);
  width_ = (bits + 7) / 8;
  encoding_ = Encoding::Signed;
  bigEndian_ = true;
  // Plain AIFF is read as uncompressed, big-endian and signed.
  std::string compression = "NONE";
  if (compressed) {
    if (commSize < 22) {
      reason = "is AIFF-C without a compression type";
      return false;
    }
    compression.assign(reinterpret_cast<const char*>(comm + 18), 4);
  }
  // NONE and twos keep the big-endian signed defaults; sowt is the same but little-endian.
  if (compression == "NONE" || compression == "twos") {
  } else if (compression == "sowt") {
    bigEndian_ = false;
  } else if (compression == "raw ") {
    encoding_ = Encoding::Unsigned;
    // raw is read as one-byte unsigned, whatever bit count COMM states.
    width_ = 1;
  } else if (compression == "fl32" || compression == "FL32") {
    encoding_ = Encoding::Float;
    width_ = 4;
  } else if (compression == "fl64" || compression == "FL64") {
    encoding_ = Encoding::Float;
    width_ = 8;
  } else {
    reason = "is AIFF-C compressed as \"" + compression + "\", which is not read";
    return false;
  }
  // For integers, the width taken from COMM bits must be 1 to 4 bytes: 0 bits or more than 32 bits
  // fail here.
  if (encoding_ != Encoding::Float && (width_ < 1 || width_ > 4)) {
    reason = "holds " + std::to_string(bits) + "-bit samples, which are not read (only 1 to 32 bits)";
    return false;
  }
  uint8_t sound[4];
  file_->ReadAt(soundBody, sound, sizeof sound);
  const uint64_t offset = LoadBe32(sound);
  // soundSize is at least 8 here, so soundSize - 8 cannot wrap. For example, soundSize 108 with
  // offset 100 leaves 0 sample bytes, while offset 101 fails.
  if (offset > soundSize - 8) {
    reason = "has an \"SSND\" offset past its chunk";
    return false;
  }
  return Settle(soundBody + 8 + offset, soundSize - 8 - offset, statedFrames, reason);
}

bool AudioSampleFile::Settle(uint64_t dataOffset, uint64_t dataBytes, uint64_t statedFrames, std::string& reason) {
  // Zero channels would give a zero frame size, and the division below would then divide by zero.
  if (channels_ == 0) {
    reason = "has no channels";
    return false;
  }
  // 64-bit float also reports 32, the width it is decoded to.
  bits_ = encoding_ == Encoding::Float ? 32 : width_ * 8;
  dataOffset_ = dataOffset;
  const uint64_t size = file_->Size();
  // Only bytes the file really holds count. Data that starts past the end gives 0, and a data
  // chunk that claims more than remains is cut at the file's end.
  const uint64_t present = dataOffset < size ? std::min(dataBytes, size - dataOffset) : 0;
  // For example, 24-bit stereo (6-byte frames) with 600 bytes present, where AIFF states 120
  // frames, gives 100 frames.
  frames_ = std::min(statedFrames, present / (uint64_t{channels_} * width_));
  return true;
}

int32_t AudioSampleFile::Decode(const uint8_t* p) const {
  if (encoding_ == Encoding::Float) {
    if (width_ == 4) return FullScale(std::bit_cast<float>(LoadU32(p, bigEndian_)));
    return FullScale(std::bit_cast<double>(LoadU64(p, bigEndian_)));
  }
  // The stored bytes become the top bytes of a 32-bit value.
  uint32_t value = 0;
  // For example, little-endian 16-bit bytes 0x34 0x12: i=0 puts 0x12 in bits 24-31 and i=1 puts
  // 0x34 in bits 16-23, giving 0x12340000.
  for (uint32_t i = 0; i < width_; ++i) {
    const uint8_t byte = bigEndian_ ? p[i] : p[width_ - 1 - i];
    value |= uint32_t{byte} << (24 - 8 * i);
  }
  // Flipping the top bit turns offset binary into two's complement: 8-bit 0x80 becomes 0, and 0xFF
  // becomes 0x7F000000.
  if (encoding_ == Encoding::Unsigned) value ^= 0x80000000u;
  return static_cast<int32_t>(value);
}

uint64_t AudioSampleFile::ReadFrames(uint64_t first, uint64_t count, int32_t* out) {
  // file_ is null before any Open, and frames_ is 0 after a failed one.
  if (!file_ || first >= frames_) return 0;
  count = std::min(count, frames_ - first);
  const uint64_t frameBytes = uint64_t{channels_} * width_;
  // At least one frame per read, even when one frame exceeds the slice. For example, 6-byte frames
  // give 174762 frames per read.
  const uint64_t perRead = std::max<uint64_t>(1, kReadBytes / frameBytes);
  std::vector<uint8_t> bytes;
  uint64_t done = 0;
  while (done < count) {
    const uint64_t n = std::min(perRead, count - done);
    bytes.resize(static_cast<size_t>(n * frameBytes));
    const size_t got = file_->ReadAt(dataOffset_ + (first + done) * frameBytes, bytes.data(), bytes.size());
    // A short read keeps only whole frames and ends the loop, so the result counts exactly the
    // frames written to out, which must hold count x channels values.
    const uint64_t whole = got / frameBytes;
    for (uint64_t i = 0; i < whole * channels_; ++i) *out++ = Decode(bytes.data() + i * width_);
    done += whole;
    if (whole < n) break;
  }
  return done;
}

}  // namespace tovak::host
