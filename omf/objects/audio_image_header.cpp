/*
 * Builds WAVE and AIFF-C header bytes into a std::string using small little-endian and big-endian
 * writers. AudioImageHeader sizes the chunks from the frame count and the sample bytes, and pads
 * an odd data length by one in the outer size. AudioSummary reuses the same builders with fixed
 * sizes and no samples.
 */
#include "omf/objects/audio_image_header.h"

#include <cmath>

namespace tovak::omf {
namespace {

void Le16(std::string* s, uint32_t v) {
  s->push_back(char(v & 0xFF));
  s->push_back(char((v >> 8) & 0xFF));
}
void Le32(std::string* s, uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}
void Be16(std::string* s, uint32_t v) {
  s->push_back(char((v >> 8) & 0xFF));
  s->push_back(char(v & 0xFF));
}
void Be32(std::string* s, uint32_t v) {
  Be16(s, v >> 16);
  Be16(s, v & 0xFFFF);
}

uint32_t RateHz(const omfRational_t& r) {
  // A zero or negative term gives a rate of 0 instead of dividing by zero.
  if (r.denominator <= 0 || r.numerator <= 0) return 0;
  // Rounded to nearest, so 30000/1001 becomes 30.
  return static_cast<uint32_t>(std::llround(double(r.numerator) / r.denominator));
}

// The 80-bit IEEE extended number of AIFF's sample rate.
void Extended80(std::string* s, const omfRational_t& r) {
  double v = r.denominator > 0 && r.numerator > 0 ? double(r.numerator) / r.denominator : 0.0;
  uint8_t b[10] = {};
  if (v > 0) {
    int exponent = 0;
    double mantissa = std::frexp(v, &exponent);  // v = mantissa * 2^exponent, 0.5 <= mantissa < 1
    // For 44100, frexp gives about 0.6729 and exponent 16. The stored exponent is 15 + 16383, and
    // the mantissa scaled by 2^64 keeps its explicit leading one bit at the top.
    uint16_t biased = static_cast<uint16_t>(exponent - 1 + 16383);
    uint64_t bits = static_cast<uint64_t>(std::ldexp(mantissa, 64));
    b[0] = uint8_t(biased >> 8);
    b[1] = uint8_t(biased);
    for (int i = 0; i < 8; ++i) b[2 + i] = uint8_t(bits >> (56 - 8 * i));
  }
  s->append(reinterpret_cast<const char*>(b), 10);
}

std::string WaveFmt(const AudioImageFormat& f, uint32_t riffSize) {
  std::string s = "RIFF";
  Le32(&s, riffSize);
  s += "WAVEfmt ";
  Le32(&s, 16);
  Le16(&s, 1);  // PCM
  Le16(&s, f.channels);
  uint32_t rate = RateHz(f.sampleRate);
  // Block align is the bytes per frame, for example 2 channels of 24 bits give 6; the byte rate
  // below is the rate times this.
  uint32_t align = f.channels * BytesPerSample(f.bitsPerSample);
  Le32(&s, rate);
  Le32(&s, rate * align);
  Le16(&s, align);
  Le16(&s, f.bitsPerSample);
  return s;
}

std::string AifcHeader(const AudioImageFormat& f, uint32_t formSize, uint32_t frames,
                       uint32_t ssndSize) {
  std::string s = "FORM";
  Be32(&s, formSize);
  s += "AIFCCOMM";
  // 38 bytes: 18 bytes of common fields, 4 for the compression type, and 16 for the counted name
  // (length byte, 14 characters, pad byte).
  Be32(&s, 38);
  Be16(&s, f.channels);
  Be32(&s, frames);
  Be16(&s, f.bitsPerSample);
  Extended80(&s, f.sampleRate);
  s += "NONE";
  s.push_back(char(14));
  s += "Not Compressed";
  s.push_back('\0');  // pad to an even length
  s += "SSND";
  Be32(&s, ssndSize);
  Be32(&s, 0);  // offset
  Be32(&s, 0);  // block size
  return s;
}

}  // namespace

uint32_t BytesPerSample(uint32_t bitsPerSample) { return (bitsPerSample + 7) / 8; }

std::string AudioImageHeader(const AudioImageFormat& f, uint64_t frames) {
  // Sample bytes, for example 1000 frames × 2 channels × 2 bytes = 4000.
  uint64_t data = frames * f.channels * BytesPerSample(f.bitsPerSample);
  // The pad byte for odd sample data counts only in the outer RIFF or FORM size; the data and SSND
  // sizes stay exact.
  uint64_t pad = data & 1;
  if (f.kind == AudioImageKind::kWave) {
    // RIFF size is the 36 header bytes after "RIFF" and its size field (44 − 8), plus data and
    // pad.
    std::string s = WaveFmt(f, static_cast<uint32_t>(36 + data + pad));
    s += "data";
    Le32(&s, static_cast<uint32_t>(data));
    return s;
  }
  // FORM size is 74 − 8 = 66 header bytes plus data and pad. The SSND size counts its 8 offset and
  // block-size bytes plus the data.
  return AifcHeader(f, static_cast<uint32_t>(66 + data + pad), static_cast<uint32_t>(frames),
                    static_cast<uint32_t>(8 + data));
}

std::string AudioSummary(const AudioImageFormat& f) {
  // 28 is the RIFF size of a header that ends after "fmt ": 36 bytes less the 8 of "RIFF" and its
  // size field.
  if (f.kind == AudioImageKind::kWave) return WaveFmt(f, 28);
  return AifcHeader(f, 66, 0, 0);
}

}  // namespace tovak::omf
