/*
 * Produces the file images declared in the header. Put writes an integer in either byte order, and
 * Chunk and Form wrap bytes in a chunk or container header. WaveFile and AiffFile lay out "fmt
 * "/"data" or "COMM"/"SSND" from an image struct, and Samples packs values for their data fields.
 */
#include "audio_file_images.h"

namespace tovak::test {

namespace {

// Writes the low width bytes of value. Put(0x1234, 2, true) gives 12 34; with false it gives 34
// 12. A negative sample cast to uint64_t keeps its two's-complement low bytes, so -2 at width 2
// becomes FE FF.
void Put(Bytes& out, uint64_t value, int width, bool bigEndian) {
  for (int i = 0; i < width; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? width - 1 - i : i))));
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes Form(const char* kind, const char* form, const Bytes& chunks, bool bigEndian) {
  Bytes out(kind, kind + 4);
  // The size counts the four-character form plus the chunks, excluding the 8-byte header.
  Put(out, 4 + chunks.size(), 4, bigEndian);
  out.insert(out.end(), form, form + 4);
  Append(out, chunks);
  return out;
}

}  // namespace

Bytes Chunk(const std::string& id, const Bytes& data, bool bigEndian) {
  Bytes out(id.begin(), id.end());
  Put(out, data.size(), 4, bigEndian);
  Append(out, data);
  // An odd body gets a zero pad byte that the size field does not count.
  if (data.size() % 2) out.push_back(0);
  return out;
}

Bytes WaveFile(const WaveImage& image) {
  // A zero blockAlign is derived from whole bytes per sample: 2 channels of 24 bits give 2 x 3 =
  // 6, and 4 bits round up to 1 byte per channel.
  const uint16_t align = image.blockAlign ? image.blockAlign : image.channels * ((image.bits + 7) / 8);
  Bytes fmt;
  // The extensible layout puts 0xFFFE in the main tag field and moves image.tag into the
  // sub-format; the rate is fixed at 48000.
  Put(fmt, image.extensible ? 0xFFFE : image.tag, 2, false);
  Put(fmt, image.channels, 2, false);
  Put(fmt, 48000, 4, false);
  Put(fmt, 48000u * align, 4, false);
  Put(fmt, align, 2, false);
  Put(fmt, image.bits, 2, false);
  if (image.extensible) {
    // 22 extra bytes: 2 for valid bits, 4 for the mask and 16 for the sub-format identifier that
    // follows.
    Put(fmt, 22, 2, false);          // bytes that follow
    Put(fmt, image.bits, 2, false);  // valid bits
    Put(fmt, 0, 4, false);           // channel mask
    Put(fmt, image.tag, 2, false);   // the sub-format GUID begins with the tag
    const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), rest, rest + 14);
  }
  // The image's before chunks go between "fmt " and "data", so the readers must walk past them.
  Bytes chunks = Chunk("fmt ", fmt, false);
  Append(chunks, image.before);
  Append(chunks, Chunk("data", image.data, false));
  return Form("RIFF", "WAVE", chunks, false);
}

Bytes AiffFile(const AiffImage& image) {
  const bool aifc = !image.compression.empty();
  Bytes comm;
  Put(comm, image.channels, 2, true);
  Put(comm, image.frames, 4, true);
  Put(comm, image.bits, 2, true);
  const uint8_t rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  comm.insert(comm.end(), rate44100, rate44100 + 10);
  // AIFF-C adds the compression type, then a name of length 0 and a pad byte, which keep the body
  // even.
  if (aifc) {
    comm.insert(comm.end(), image.compression.begin(), image.compression.end());
    comm.push_back(0);  // an empty name, padded
    comm.push_back(0);
  }
  Bytes ssnd;
  Put(ssnd, image.offset, 4, true);
  Put(ssnd, 0, 4, true);
  // Fills the offset with 0xAB rather than zeros, so a reader that ignores the SSND offset decodes
  // these bytes instead of the samples.
  ssnd.insert(ssnd.end(), image.offset, 0xAB);
  Append(ssnd, image.data);
  Bytes chunks;
  // Only the AIFF-C form carries an "FVER" chunk ahead of "COMM".
  if (aifc) Append(chunks, Chunk("FVER", {0xA2, 0x80, 0x51, 0x40}, true));
  Append(chunks, Chunk("COMM", comm, true));
  Append(chunks, Chunk("SSND", ssnd, true));
  return Form("FORM", aifc ? "AIFC" : "AIFF", chunks, true);
}

Bytes Samples(const std::vector<int64_t>& values, int width, bool bigEndian) {
  Bytes out;
  // Each value keeps its low width bytes, so values wider than width lose their high bytes.
  for (int64_t v : values) Put(out, static_cast<uint64_t>(v), width, bigEndian);
  return out;
}

}  // namespace tovak::test
