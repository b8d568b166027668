/*
 * Reads the header of a WAVE, AIFF or AIFF-C image stored as an embedded media value and reports
 * where its sample bytes lie and how they are laid out. ParseEmbeddedAudio checks the 12-byte form
 * header and hands the chunk walk to ParseWave or ParseAifc. It then turns away impossible channel
 * counts and sample sizes, and derives bytes per sample and the frame count. Every read goes
 * through the Bento container by offset within the value, so only a few header bytes are ever held
 * in memory.
 */
#include "omf/omf_embedded_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "omf/byte_order.h"

namespace tovak::omf {
namespace {

// Chunks are walked at most this far: an image with more is hostile.
constexpr int kMaxChunks = 4096;

// 80-bit IEEE extended, big-endian (the AIFF sample rate).
double Extended80(const uint8_t* p) {
  // The sign is the top bit of the first byte. The 15-bit exponent is biased by 16383, and the
  // explicit 64-bit mantissa puts the binary point after its top bit, which is why a further 63 is
  // subtracted.
  int exponent = ((p[0] & 0x7F) << 8) | p[1];
  uint64_t mantissa = LoadU64(p + 2, true);
  if (exponent == 0 && mantissa == 0) return 0;
  // Example: exponent 16398 and mantissa 0xAC44000000000000 give ldexp(44100 × 2^48, 16398 − 16383
  // − 63 = −48) = 44100.
  double v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (p[0] & 0x80) ? -v : v;
}

omfErr_t ParseWave(BentoContainer& bento, const BentoValue& value, EmbeddedAudioFormat* f,
                   std::string* detail) {
  uint64_t end = value.length;
  uint64_t pos = 12;
  bool haveFormat = false, haveData = false;
  // Chunk headers start after the 12-byte RIFF header. The walk stops at the chunk limit, or when
  // fewer than 8 bytes remain for a header.
  for (int i = 0; i < kMaxChunks && pos + 8 <= end; ++i) {
    uint8_t h[8];
    if (omfErr_t s = bento.ReadValue(value, pos, h, 8)) return s;
    // RIFF sizes are little-endian and do not count the 8-byte chunk header.
    uint64_t size = LoadU32(h + 4, false);
    uint64_t body = pos + 8;
    uint64_t avail = end - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      // A short format chunk ends the walk, which then fails below for lack of a format.
      if (size < 16 || avail < 16) break;
      if (omfErr_t s = bento.ReadValue(value, body, fmt, 16)) return s;
      uint16_t tag = LoadU16(fmt, false);
      // Tag 1 is integer PCM and 0xFFFE is the extensible format; the latter is accepted without
      // reading its subformat.
      if (tag != 1 && tag != 0xFFFE) {
        *detail = "embedded WAVE media is not PCM";
        return OM_ERR_MEDIA_FORMAT;
      }
      f->channels = LoadU16(fmt + 2, false);
      f->sampleRate = LoadU32(fmt + 4, false);
      f->bitsPerSample = LoadU16(fmt + 14, false);
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      f->dataOffset = body;
      // A data chunk whose stated size runs past the value is cut to the bytes actually present.
      f->dataLength = std::min(size, avail);
      haveData = true;
    }
    // An odd-sized body is followed by one pad byte. A later chunk of the same kind overwrites the
    // fields of an earlier one.
    pos = body + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    *detail = "embedded WAVE media without a format or data chunk";
    return OM_ERR_MEDIA_FORMAT;
  }
  f->bigEndian = false;
  // WAVE stores 8-bit samples unsigned and wider ones signed.
  f->unsignedSamples = f->bitsPerSample <= 8;
  return OM_ERR_NONE;
}

omfErr_t ParseAifc(BentoContainer& bento, const BentoValue& value, EmbeddedAudioFormat* f,
                   std::string* detail, bool compressedForm) {
  uint64_t end = value.length;
  uint64_t pos = 12;
  bool haveCommon = false, haveData = false;
  uint64_t commonFrames = 0;
  for (int i = 0; i < kMaxChunks && pos + 8 <= end; ++i) {
    uint8_t h[8];
    if (omfErr_t s = bento.ReadValue(value, pos, h, 8)) return s;
    uint64_t size = LoadU32(h + 4, true);
    uint64_t body = pos + 8;
    uint64_t avail = end - body;
    if (std::memcmp(h, "COMM", 4) == 0) {
      uint8_t c[22];
      // An AIFF-C common chunk carries a 4-byte compression type after the 18 bytes that plain
      // AIFF has.
      size_t need = compressedForm ? 22 : 18;
      if (size < need || avail < need) break;
      if (omfErr_t s = bento.ReadValue(value, body, c, need)) return s;
      // Only the uncompressed types are let through, and both are read as big-endian samples.
      if (compressedForm && std::memcmp(c + 18, "NONE", 4) != 0 && std::memcmp(c + 18, "twos", 4) != 0) {
        *detail = "embedded AIFF-C media is compressed";
        return OM_ERR_MEDIA_FORMAT;
      }
      f->channels = LoadU16(c, true);
      commonFrames = LoadU32(c + 2, true);
      f->bitsPerSample = LoadU16(c + 6, true);
      f->sampleRate = Extended80(c + 8);
      haveCommon = true;
    } else if (std::memcmp(h, "SSND", 4) == 0 && avail >= 8) {
      uint8_t o[4];
      if (omfErr_t s = bento.ReadValue(value, body, o, 4)) return s;
      uint64_t skip = 8 + uint64_t{LoadU32(o, true)};
      uint64_t chunkEnd = body + std::min(size, avail);
      // The clamp keeps an offset past the chunk's end from producing a wrapped length; the data
      // is then empty.
      f->dataOffset = std::min(body + skip, chunkEnd);
      f->dataLength = chunkEnd - f->dataOffset;
      haveData = true;
    }
    pos = body + size + (size & 1);
  }
  if (!haveCommon || !haveData) {
    *detail = "embedded AIFF-C media without a COMM or SSND chunk";
    return OM_ERR_MEDIA_FORMAT;
  }
  f->bigEndian = true;
  f->unsignedSamples = false;
  f->frames = commonFrames;  // clamped to the sample bytes by the caller
  return OM_ERR_NONE;
}

}  // namespace

omfErr_t ParseEmbeddedAudio(BentoContainer& bento, const BentoValue& value,
                            EmbeddedAudioFormat* f, std::string* detail) {
  *f = EmbeddedAudioFormat();
  uint8_t head[12];
  // Fewer than 12 bytes, or a failed read, is reported as a format error rather than with the
  // read's own status.
  if (value.length < 12 || bento.ReadValue(value, 0, head, 12) != OM_ERR_NONE) {
    *detail = "embedded media too short for an audio file header";
    return OM_ERR_MEDIA_FORMAT;
  }
  omfErr_t s;
  if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    s = ParseWave(bento, value, f, detail);
  } else if (std::memcmp(head, "FORM", 4) == 0 &&
             (std::memcmp(head + 8, "AIFC", 4) == 0 || std::memcmp(head + 8, "AIFF", 4) == 0)) {
    // This is set for plain AIFF as well, marking the big-endian form whose COMM frame count is
    // honoured below.
    f->aifc = true;
    s = ParseAifc(bento, value, f, detail, std::memcmp(head + 8, "AIFC", 4) == 0);
  } else {
    *detail = "embedded media is neither a WAVE nor an AIFF-C image";
    return OM_ERR_MEDIA_FORMAT;
  }
  if (s) return s;
  // The chunk walks do not check these values. Rejecting zero here also keeps the division below
  // from dividing by zero.
  if (f->channels == 0 || f->channels > 64 || f->bitsPerSample == 0 || f->bitsPerSample > 32) {
    *detail = "embedded media with an impossible channel count or sample size";
    return OM_ERR_MEDIA_FORMAT;
  }
  // Rounds up to whole bytes: 24 bits gives 3, and 12 bits gives 2.
  f->bytesPerSample = (f->bitsPerSample + 7) / 8;
  // Example: 4000 data bytes of stereo 16-bit audio give 4000 / (2 × 2) = 1000 frames.
  uint64_t byDataLength = f->dataLength / (uint64_t{f->channels} * f->bytesPerSample);
  // An AIFF-C frame count may not exceed the sample bytes present.
  f->frames = f->aifc && f->frames < byDataLength ? f->frames : byDataLength;
  return OM_ERR_NONE;
}

}  // namespace tovak::omf
