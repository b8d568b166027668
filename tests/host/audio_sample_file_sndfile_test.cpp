// The host stand-in's sample reader against libsndfile: files libsndfile
// writes in each format the reader takes must decode to the samples
// libsndfile itself reads back from them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio_sample_file.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

struct Format {
  const char* name;
  int format;
  uint32_t bits;
};

TEST(AudioSampleFileAgainstLibsndfile, EveryFormatDecodesAsLibsndfileReadsIt) {
  const Format formats[] = {
      {"WAVE unsigned 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},
      {"WAVE 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
      {"WAVE 24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},
      {"WAVE 32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32},
      {"WAVE float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32},
      {"WAVE double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 32},
      {"WAVE extensible 24-bit", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 24},
      {"WAVE extensible float", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 32},
      {"AIFF signed 8-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},
      {"AIFF 16-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16},
      {"AIFF 24-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24},
      {"AIFF 32-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 32},
      {"AIFF-C little-endian 16-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 16},
      {"AIFF-C unsigned 8-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_U8, 8},
      {"AIFF-C float", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 32},
      {"AIFF-C double", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 32},
  };
  constexpr int kChannels = 3;
  constexpr sf_count_t kFrames = 5000;
  // Full-range values in no pattern a decoder could get right by accident,
  // and the extremes.
  std::vector<int32_t> written(kFrames * kChannels);
  uint32_t state = 12345;
  for (int32_t& v : written) v = static_cast<int32_t>(state = state * 1664525u + 1013904223u);
  written[0] = INT32_MIN;
  written[1] = INT32_MAX;
  TempDir dir;
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string path = (dir / "media").string();
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = kChannels;
    info.format = f.format;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    ASSERT_EQ(sf_writef_int(out, written.data(), kFrames), kFrames);
    sf_close(out);

    // What libsndfile reads: integers as they are; float samples as
    // numbers, which at full scale 2^31 become the integers expected.
    info = SF_INFO{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    std::vector<int32_t> expected(written.size());
    const int subtype = f.format & SF_FORMAT_SUBMASK;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
      std::vector<double> numbers(written.size());
      ASSERT_EQ(sf_readf_double(in, numbers.data(), kFrames), kFrames);
      for (size_t i = 0; i < numbers.size(); ++i)
        expected[i] = static_cast<int32_t>(std::clamp(std::nearbyint(numbers[i] * 2147483648.0), -2147483648.0, 2147483647.0));
    } else {
      ASSERT_EQ(sf_readf_int(in, expected.data(), kFrames), kFrames);
    }
    sf_close(in);

    host::AudioSampleFile file;
    std::string reason;
    ASSERT_TRUE(file.Open(path, reason)) << reason;
    EXPECT_EQ(file.channels(), uint32_t{kChannels});
    EXPECT_EQ(file.bits(), f.bits);
    ASSERT_EQ(file.frames(), uint64_t{kFrames});
    std::vector<int32_t> decoded(written.size());
    // In two reads, the second from inside the file.
    ASSERT_EQ(file.ReadFrames(0, 1234, decoded.data()), 1234u);
    ASSERT_EQ(file.ReadFrames(1234, kFrames, decoded.data() + 1234 * kChannels), uint64_t{kFrames - 1234});
    EXPECT_EQ(decoded, expected);
  }
}

}  // namespace
}  // namespace tovak::test
