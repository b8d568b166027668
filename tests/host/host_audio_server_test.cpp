// The host stand-in's audio callbacks: sources offered in order, their facts,
// and samples delivered at 16 or 24 bits, rounded and clipped, from files
// assembled byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio_file_images.h"
#include "host/host_audio_server.h"
#include "support/test_support.h"

namespace tovak::host {
namespace {

using test::AiffFile;
using test::Samples;
using test::WaveFile;

std::vector<int64_t> Wide(const std::vector<int32_t>& values) { return {values.begin(), values.end()}; }

// Asks for `count` samples of a channel from `position` at 16 or 24 bits,
// as host-order numbers.
std::vector<int32_t> Read(uint32_t number, uint32_t channel, uint64_t position, uint32_t count, bool bits24,
                          uint32_t* status) {
  const uint32_t width = bits24 ? 3 : 2;
  std::vector<uint8_t> buffer(count * width + 7, 0xEE);
  const uint32_t got = HostAudioServer::ReadAudio(buffer.data(), count * width, bits24 ? 1 : 0, 0, number, channel,
                                                  static_cast<uint32_t>(position), static_cast<uint32_t>(position >> 32),
                                                  count, 0, status);
  std::vector<int32_t> out;
  for (uint32_t i = 0; i < got; ++i) {
    if (bits24) {
      int32_t v = 0;
      std::memcpy(&v, buffer.data() + i * 3, 3);  // little-endian machine
      out.push_back((v << 8) >> 8);
    } else {
      int16_t v;
      std::memcpy(&v, buffer.data() + i * 2, 2);
      out.push_back(v);
    }
  }
  EXPECT_EQ(buffer[count * width], 0xEE);  // nothing past the buffer's size
  return out;
}

TEST(HostAudioServer, OffersTheSourcesInOrderWithTheirFacts) {
  test::TempDir dir;
  const std::string a = (dir / "a.wav").string(), b = (dir / "b.aif").string();
  test::WriteFileBytes(a, WaveFile({1, 1, 24, 0, false, {}, Samples(std::vector<int64_t>(10), 3, false)}));
  test::WriteFileBytes(b, AiffFile({"", 2, 7, 16, 0, Samples(std::vector<int64_t>(14), 2, true)}));
  HostAudioServer server;
  server.AddSource(0, a);
  server.AddSource(1, b);
  server.AddSource(2, (dir / "missing.wav").string());
  server.MakeCurrent();
  EXPECT_EQ(HostAudioServer::CurrentSource(), 0);
  EXPECT_EQ(HostAudioServer::CurrentSource(), 1);
  EXPECT_EQ(HostAudioServer::CurrentSource(), 2);
  EXPECT_EQ(HostAudioServer::CurrentSource(), -1);
  EXPECT_EQ(HostAudioServer::SourceLength(0), 10u);
  EXPECT_EQ(HostAudioServer::SourceLength(1), 7u);
  EXPECT_EQ(HostAudioServer::SourceLength(2), 0u);
  uint32_t channels = 0, bits = 0;
  HostAudioServer::SourceFormat(1, &channels, &bits, 0, 0);
  EXPECT_EQ(channels, 2u);
  EXPECT_EQ(bits, 16u);
  HostAudioServer::SourceFormat(0, &channels, nullptr, 0, 0);
  HostAudioServer::SourceFormat(0, nullptr, &bits, 0, 0);
  EXPECT_EQ(channels, 1u);
  EXPECT_EQ(bits, 24u);
  uint32_t status = 0;
  EXPECT_TRUE(Read(2, 0, 0, 4, false, &status).empty());
  EXPECT_EQ(status, 2u);
  EXPECT_TRUE(Read(1, 2, 0, 4, false, &status).empty());  // no third channel
  EXPECT_EQ(status, 2u);
}

TEST(HostAudioServer, NarrowsWithRoundingAndClipping) {
  test::TempDir dir;
  const std::string wav24 = (dir / "a.wav").string(), aiff24 = (dir / "a.aif").string();
  // 24-bit values and what they become at 16 bits: halves round up, the top
  // clips instead of wrapping.
  const std::vector<int32_t> v24 = {0x123480, 0x12347F, 0x7FFFFF, -0x800000, -0x80, 0x80, -0x81, 0};
  const std::vector<int32_t> v16 = {0x1235, 0x1234, 0x7FFF, -0x8000, 0, 1, -1, 0};
  test::WriteFileBytes(wav24, WaveFile({1, 1, 24, 0, false, {}, Samples(Wide(v24), 3, false)}));
  test::WriteFileBytes(aiff24, AiffFile({"", 1, 8, 24, 0, Samples(Wide(v24), 3, true)}));
  const std::string floats = (dir / "f.wav").string();
  // 0.5, 1.5, -1.5 and -0.25 as 32-bit floats.
  test::WriteFileBytes(floats,
                       WaveFile({3, 1, 32, 0, false, {}, Samples({0x3F000000, 0x3FC00000, 0xBFC00000, 0xBE800000}, 4, false)}));
  HostAudioServer server;
  server.AddSource(0, wav24);
  server.AddSource(1, aiff24);
  server.AddSource(2, floats);
  server.MakeCurrent();
  uint32_t status = 9;
  for (uint32_t number : {0u, 1u}) {
    EXPECT_EQ(Read(number, 0, 0, 8, true, &status), v24) << number;
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Read(number, 0, 0, 8, false, &status), v16) << number;
  }
  EXPECT_EQ(Read(2, 0, 0, 4, false, &status), (std::vector<int32_t>{0x4000, 0x7FFF, -0x8000, -0x2000}));
  // Past the end: nothing, status 3.
  EXPECT_TRUE(Read(0, 0, 8, 4, true, &status).empty());
  EXPECT_EQ(status, 3u);
}

TEST(HostAudioServer, OneChannelOfAStereoSourceSampleBySample) {
  test::TempDir dir;
  const std::string path = (dir / "s.wav").string();
  auto left = [](uint64_t i) { return static_cast<int16_t>(i % 30000); };
  auto right = [](uint64_t i) { return static_cast<int16_t>(-static_cast<int32_t>(i % 30000)); };
  std::vector<int64_t> samples;
  for (uint64_t i = 0; i < 200000; ++i) samples.push_back(left(i)), samples.push_back(right(i));
  test::WriteFileBytes(path, WaveFile({1, 2, 16, 0, false, {}, Samples(samples, 2, false)}));
  HostAudioServer server;
  server.AddSource(5, path);
  server.MakeCurrent();
  uint32_t status = 0;
  // As the plug-in asks for a multi-channel source: one sample at a time,
  // across the reader's window boundaries and back.
  for (uint64_t frame : {0ull, 1ull, 65535ull, 65536ull, 131073ull, 199999ull, 3ull}) {
    EXPECT_EQ(Read(5, 0, frame, 1, false, &status), std::vector<int32_t>{left(frame)}) << frame;
    EXPECT_EQ(Read(5, 1, frame, 1, true, &status), std::vector<int32_t>{right(frame) * 256}) << frame;
  }
  // A block of one channel at once.
  const std::vector<int32_t> block = Read(5, 1, 65530, 10, false, &status);
  ASSERT_EQ(block.size(), 10u);
  for (uint64_t i = 0; i < 10; ++i) EXPECT_EQ(block[i], right(65530 + i));
}

}  // namespace
}  // namespace tovak::host
