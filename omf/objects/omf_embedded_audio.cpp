/*
 * Reads the header of a WAVE, AIFF or AIFF-C image stored as a container value and describes its
 * PCM sample data. ParseEmbeddedAudio checks the 12-byte file header, then hands a
 * BentoValueSource over the value to ParseWave or ParseAifc. These walk the chunks with WalkChunks
 * and clamp each chunk to the value's length. ParseEmbeddedAudio then bounds the channel count and
 * sample size and derives the frame count from the sample bytes found.
 */
#include "omf/objects/omf_embedded_audio.h"

#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"
#include "bytes/chunk_walker.h"
#include "omf/container/bento_value_source.h"
#include "omf/objects/bento_status_map.h"

namespace tovak::omf {
namespace {

// Chunks are walked at most this far: an image with more is hostile.
constexpr uint32_t kMaxChunks = 4096;

omfErr_t ParseWave(BentoValueSource& image, uint64_t end, EmbeddedAudioFormat* f, std::string* detail) {
  bool haveFormat = false, haveData = false, notPcm = false;
  ChunkWalk walk;
  walk.maxChunks = kMaxChunks;
  const ChunkWalkEnd walked = WalkChunks(image, walk, [&](const Chunk& chunk) {
    // avail is what is left of the value from the chunk body onward; a body past the end gives 0,
    // so a declared chunk size cannot reach beyond the value.
    const uint64_t avail = chunk.body <= end ? end - chunk.body : 0;
    if (chunk.Is("fmt ")) {
      uint8_t fmt[16];
      // A short or unreadable fmt chunk ends the walk; unless a format was taken earlier, this
      // becomes the missing-format error below.
      if (chunk.size < 16 || avail < 16 || image.ReadAt(chunk.body, fmt, 16) != 16) return ChunkAction::kStop;
      const uint16_t tag = LoadLe16(fmt);
      // Tag 1 is PCM and 0xFFFE the extensible form; for both, the sample fields are taken from
      // the first 16 bytes as plain PCM.
      if (tag != 1 && tag != 0xFFFE) {
        notPcm = true;
        return ChunkAction::kStop;
      }
      f->channels = LoadLe16(fmt + 2);
      f->sampleRate = LoadLe32(fmt + 4);
      // Bytes 4–7 hold the rate and bytes 14–15 the bits per sample; the stored byte rate and
      // block align are not used.
      f->bitsPerSample = LoadLe16(fmt + 14);
      haveFormat = true;
    } else if (chunk.Is("data")) {
      f->dataOffset = chunk.body;
      // A data chunk that claims more than the value holds is cut to what is there; a later data
      // chunk replaces an earlier one.
      f->dataLength = std::min<uint64_t>(chunk.size, avail);
      haveData = true;
    }
    return ChunkAction::kNext;
  });
  if (walked == ChunkWalkEnd::kReadError) return OmfStatusOf(image.status());
  if (notPcm) {
    *detail = "embedded WAVE media is not PCM";
    return OM_ERR_MEDIA_FORMAT;
  }
  if (!haveFormat || !haveData) {
    *detail = "embedded WAVE media without a format or data chunk";
    return OM_ERR_MEDIA_FORMAT;
  }
  f->bigEndian = false;
  // WAVE samples of 8 bits or fewer are unsigned and wider ones signed.
  f->unsignedSamples = f->bitsPerSample <= 8;
  return OM_ERR_NONE;
}

omfErr_t ParseAifc(BentoValueSource& image, uint64_t end, EmbeddedAudioFormat* f, std::string* detail,
                   bool compressedForm) {
  bool haveCommon = false, haveData = false, compressed = false;
  uint64_t commonFrames = 0;
  ChunkWalk walk;
  walk.bigEndian = true;
  walk.maxChunks = kMaxChunks;
  const ChunkWalkEnd walked = WalkChunks(image, walk, [&](const Chunk& chunk) {
    const uint64_t avail = chunk.body <= end ? end - chunk.body : 0;
    if (chunk.Is("COMM")) {
      uint8_t c[22];
      // Plain AIFF's COMM chunk has 18 bytes; AIFF-C adds the 4-byte compression type at offset
      // 18.
      const size_t need = compressedForm ? 22 : 18;
      if (chunk.size < need || avail < need || image.ReadAt(chunk.body, c, need) != need) return ChunkAction::kStop;
      // Only the uncompressed types NONE and twos are accepted; any other type ends the walk as
      // compressed.
      if (compressedForm && std::memcmp(c + 18, "NONE", 4) != 0 && std::memcmp(c + 18, "twos", 4) != 0) {
        compressed = true;
        return ChunkAction::kStop;
      }
      f->channels = LoadBe16(c);
      commonFrames = LoadBe32(c + 2);
      f->bitsPerSample = LoadBe16(c + 6);
      f->sampleRate = ExtendedToDouble(c + 8);
      haveCommon = true;
    } else if (chunk.Is("SSND") && avail >= 8) {
      uint8_t o[4];
      if (image.ReadAt(chunk.body, o, 4) != 4) return ChunkAction::kStop;
      // Samples start after the offset and block-size fields plus the declared offset; an offset
      // of 0 puts them 8 bytes into the body.
      const uint64_t skip = 8 + uint64_t{LoadBe32(o)};
      const uint64_t chunkEnd = chunk.body + std::min<uint64_t>(chunk.size, avail);
      // Clamped to the chunk end, so a huge offset yields zero sample bytes rather than a range
      // past the chunk.
      f->dataOffset = std::min(chunk.body + skip, chunkEnd);
      f->dataLength = chunkEnd - f->dataOffset;
      haveData = true;
    }
    return ChunkAction::kNext;
  });
  if (walked == ChunkWalkEnd::kReadError) return OmfStatusOf(image.status());
  if (compressed) {
    *detail = "embedded AIFF-C media is compressed";
    return OM_ERR_MEDIA_FORMAT;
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
  BentoValueSource image(bento, value);
  uint8_t head[12];
  // Both forms need 12 bytes: a form tag at 0, a 4-byte size that is not checked, and the form
  // type at 8.
  if (image.ReadAt(0, head, 12) != 12) {
    *detail = "embedded media too short for an audio file header";
    return OM_ERR_MEDIA_FORMAT;
  }
  omfErr_t s;
  if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    // The value's length bounds every chunk the parser accepts.
    s = ParseWave(image, value.length, f, detail);
  } else if (std::memcmp(head, "FORM", 4) == 0 &&
             (std::memcmp(head + 8, "AIFC", 4) == 0 || std::memcmp(head + 8, "AIFF", 4) == 0)) {
    f->aifc = true;
    // AIFF and AIFF-C share one parser; only AIFF-C carries a compression type to check.
    s = ParseAifc(image, value.length, f, detail, std::memcmp(head + 8, "AIFC", 4) == 0);
  } else {
    *detail = "embedded media is neither a WAVE nor an AIFF-C image";
    return OM_ERR_MEDIA_FORMAT;
  }
  if (s) return s;
  // These bounds also guarantee a nonzero divisor in the frame calculation below.
  if (f->channels == 0 || f->channels > 64 || f->bitsPerSample == 0 || f->bitsPerSample > 32) {
    *detail = "embedded media with an impossible channel count or sample size";
    return OM_ERR_MEDIA_FORMAT;
  }
  f->bytesPerSample = (f->bitsPerSample + 7) / 8;
  // Whole frames only: 1001 bytes of stereo 16-bit audio give 250 frames.
  uint64_t byDataLength = f->dataLength / (uint64_t{f->channels} * f->bytesPerSample);
  // An AIFF-C frame count may not exceed the sample bytes present.
  f->frames = f->aifc && f->frames < byDataLength ? f->frames : byDataLength;
  return OM_ERR_NONE;
}

}  // namespace tovak::omf
