// Builds small RIFF/WAVE and AIFF files byte by byte for the reader tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::test {

// A builder whose appenders all return *this, so a whole file can be written as one chained
// expression; data is the result.
struct Bytes {
  std::vector<uint8_t> data;

  Bytes& Text(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  // Byte keeps only the low eight bits, so Le16(0x12345) writes 0x45 then 0x23, and any bits above
  // 16 are lost.
  Bytes& Le16(uint32_t v) { return Byte(v).Byte(v >> 8); }
  // Little-endian, low half first: Le32(0x11223344) gives 44 33 22 11.
  Bytes& Le32(uint32_t v) { return Le16(v & 0xFFFF).Le16(v >> 16); }
  // Big-endian, high byte first, as AIFF needs: Be16(0x1234) gives 12 34.
  Bytes& Be16(uint32_t v) { return Byte(v >> 8).Byte(v); }
  Bytes& Be32(uint32_t v) { return Be16(v >> 16).Be16(v & 0xFFFF); }
  Bytes& Zeros(size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  Bytes& Byte(uint32_t v) {
    data.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  size_t size() const { return data.size(); }
};

// A chunk with its header; an odd body gets its pad byte unless told not to.
inline std::vector<uint8_t> LeChunk(const std::string& id, const std::vector<uint8_t>& body,
                                    bool pad = true) {
  Bytes b;
  // The size field records the unpadded body length, so a 7-byte body gives a 16-byte chunk: 8 of
  // header, 7 of body and 1 pad byte not counted in the size.
  b.Text(id).Le32(static_cast<uint32_t>(body.size())).Append(body);
  if (pad && body.size() % 2) b.Byte(0);
  return b.data;
}
// Same layout as LeChunk, with the size written big-endian for FORM/AIFF chunks.
inline std::vector<uint8_t> BeChunk(const std::string& id, const std::vector<uint8_t>& body,
                                    bool pad = true) {
  Bytes b;
  b.Text(id).Be32(static_cast<uint32_t>(body.size())).Append(body);
  if (pad && body.size() % 2) b.Byte(0);
  return b.data;
}

inline std::vector<uint8_t> FmtBody(uint32_t channels, uint32_t rate, uint32_t bits,
                                    uint32_t blockAlign) {
  // A 16-byte PCM body with tag 1 and byte rate = rate x blockAlign. blockAlign is taken as given
  // rather than derived, so tests can pass 0 or a value that disagrees with bits and channels.
  return Bytes{}.Le16(1).Le16(channels).Le32(rate).Le32(rate * blockAlign).Le16(blockAlign)
      .Le16(bits).data;
}

// A "bext" body of the usual 602 bytes with the time reference at 338.
inline std::vector<uint8_t> BextBody(uint64_t timeReference, size_t size = 602) {
  Bytes b;
  b.Zeros(338).Le32(static_cast<uint32_t>(timeReference))
      .Le32(static_cast<uint32_t>(timeReference >> 32));
  // resize cuts or zero-pads to the requested size. At 338 the time reference is cut away
  // entirely, and at 603 the body becomes odd, so LeChunk adds a pad byte.
  b.data.resize(size);
  return b.data;
}

inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks,
                                 const std::string& form = "WAVE") {
  Bytes body;
  body.Text(form);
  for (const auto& chunk : chunks) body.Append(chunk);
  // The RIFF size covers the four-character form and the chunks but not its own 8-byte header, so
  // Riff({}) is a 12-byte file with size 4.
  return Bytes{}.Text("RIFF").Le32(static_cast<uint32_t>(body.size())).Append(body.data).data;
}

// COMM body: channels, frames, bits and an 80-bit rate for a whole number.
inline std::vector<uint8_t> CommBody(uint32_t channels, uint32_t frames, uint32_t bits,
                                     uint32_t rate) {
  Bytes b;
  b.Be16(channels).Be32(frames).Be16(bits);
  int exponent = 31;
  uint32_t mantissa = rate;
  // Shifts the rate up until bit 31 is set, lowering the exponent from 31 each time. For 48000,
  // whose top bit is bit 15, this takes 16 shifts and leaves exponent 15, stored with bias as
  // 16398 (0x400E). A rate of 0 skips the loop and writes a zero exponent.
  while (mantissa && !(mantissa & 0x80000000u)) {
    mantissa <<= 1;
    --exponent;
  }
  // The low 32 mantissa bits are always zero, so only whole rates that fit in 32 bits can be
  // expressed.
  b.Be16(rate ? 16383 + exponent : 0).Be32(mantissa).Be32(0);
  return b.data;
}

inline std::vector<uint8_t> SsndBody(uint32_t offset, size_t sampleBytes) {
  // Writes the offset field and a block size of 0 but adds no offset padding; any padding an
  // offset implies must be part of sampleBytes.
  return Bytes{}.Be32(offset).Be32(0).Zeros(sampleBytes).data;
}

inline std::vector<uint8_t> Form(const std::vector<std::vector<uint8_t>>& chunks,
                                 const std::string& form = "AIFF") {
  Bytes body;
  body.Text(form);
  for (const auto& chunk : chunks) body.Append(chunk);
  // The AIFF counterpart of Riff: "FORM" with a big-endian size counting the form type and the
  // chunks.
  return Bytes{}.Text("FORM").Be32(static_cast<uint32_t>(body.size())).Append(body.data).data;
}

}  // namespace tovak::test
