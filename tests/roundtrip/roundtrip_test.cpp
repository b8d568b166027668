// ADL -> OMF -> ADL through the plug-in's own Export and Import: every clip
// comes back on its track, at its position, with its length, source offset,
// name and fade lengths to the sample; embedded audio reads back through
// slot 17 byte for byte as the host delivered it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "adl/adl_reader.h"
#include "platform/scripted_user_interface.h"
#include "plugin/omf_plugin.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// What a clip is, in samples, as the hand-written ADL states it.
struct Clip {
  uint32_t source;   // ADL source number
  uint32_t channel;  // 1-based channel of the source
  uint32_t track;    // 1-based ADL track
  uint64_t destination, length, offset, fadeIn, fadeOut;
  std::string name;
};

struct MediaFile {
  uint32_t number;  // ADL source number
  const char* stem;
  uint32_t channels;
  uint32_t frames;
};

const MediaFile kMedia[] = {{1, "dialogue", 1, 60000}, {2, "music", 2, 50000}};

// One session for every case. Track 1: a clip that crossfades into the next
// one (its fade-out equals the overlap and the next clip's fade-in), the
// next clip starting inside its source, then a gap and a clip with a fade-in
// and a fade-out at the end of the track. Track 2: a fade-out before a gap,
// and the second channel of a stereo source.
const std::vector<Clip> kSession = {
    {1, 1, 1, 1000, 20000, 0, 0, 3000, "Line one"},
    {1, 1, 1, 18000, 15000, 5123, 3000, 0, "Line two"},
    {1, 1, 1, 40000, 10000, 777, 2500, 1200, "After the gap"},
    {2, 1, 2, 0, 30000, 250, 0, 4000, "Score left"},
    {2, 2, 2, 36001, 9000, 10000, 0, 0, "Score right"},
};

// A 16-character ADL timecode at 25 fps: the frame digits with "." between
// them, the rate character, and the samples past the frame.
std::string Timecode(uint64_t samples, uint32_t rate) {
  const uint64_t perFrame = rate / 25;
  const uint64_t frames = samples / perFrame;
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u.%02u.%02u%c%04u", unsigned(frames / 90000), unsigned(frames / 1500 % 60),
                unsigned(frames / 25 % 60), unsigned(frames % 25), rate == 44100 ? '|' : '/',
                unsigned(samples % perFrame));
  return text;
}

std::string SessionAdl(const std::vector<Clip>& session, const std::string& folder, const char* extension,
                       uint32_t rate) {
  std::string adl =
      "<ADL>\n<VERSION>\n  (ADL_ID)             \"06,64,43,52,01,01,01,04,01,02,03,04,\"\n"
      "  (VER_ADL_VERSION)    01.00\n</VERSION>\n<PROJECT>\n  (PROJ_TITLE)         \"Round trip\"\n"
      "</PROJECT>\n<SEQUENCE>\n  (SEQ_SAMPLE_RATE)    S" +
      std::to_string(rate) +
      "\n  (SEQ_FRAME_RATE)     25\n</SEQUENCE>\n<TRACKLIST>\n"
      "  (Track)               1     \"Dialogue\"\n  (Track)               2     \"Music\"\n"
      "</TRACKLIST>\n<SOURCE_INDEX>\n";
  for (const MediaFile& m : kMedia)
    adl += "  (Index)  000" + std::to_string(m.number) + " (F) \"URL:file://localhost" + UrlPathOf(folder) + "/" + m.stem +
           extension + "\" _ _ _ _ N\n";
  adl += "</SOURCE_INDEX>\n<EVENT_LIST>\n";
  int entry = 1;
  for (const Clip& c : session) {
    adl += "  (Entry) 000" + std::to_string(entry++) + " (Cut) I 000" + std::to_string(c.source) + "   " +
           std::to_string(c.channel) + "     " + std::to_string(c.track) + "   " + Timecode(c.offset, rate) + " " +
           Timecode(c.destination, rate) + " " + Timecode(c.destination + c.length, rate) + " _\n";
    if (c.fadeIn) adl += "               (Infade)  " + Timecode(c.fadeIn, rate) + " LIN _ _ _\n";
    if (c.fadeOut) adl += "               (Outfade)  " + Timecode(c.fadeOut, rate) + " LIN _ _ _\n";
    adl += "               (Rem) NAME \"" + c.name + "\"\n";
  }
  return adl + "</EVENT_LIST>\n</ADL>\n";
}

// The sample the host delivers, as a 24-bit number; every byte differs
// between neighbouring samples, channels and sources.
int32_t HostSample(uint32_t source, uint32_t channel, uint64_t frame) {
  const uint64_t x = frame * 2654435761u + channel * 40503u + source * 9176867u;
  return static_cast<int32_t>(((x ^ (x >> 13)) & 0xFFFFFF) << 8) >> 8;
}

// The little-endian bytes of one sample at 16 or 24 bits.
void PutSample(uint8_t* out, int32_t sample24, uint32_t width) {
  const int32_t v = width == 2 ? sample24 >> 8 : sample24;
  for (uint32_t k = 0; k < width; ++k) out[k] = static_cast<uint8_t>(v >> (8 * k));
}

void Put(std::string& out, uint64_t v, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((v >> (bigEndian ? 8 * (bytes - 1 - i) : 8 * i)) & 0xFF));
}

// A PCM file of the host's samples: WAVE, or AIFF with its 80-bit rate.
void WriteMediaFile(const std::string& path, const MediaFile& m, bool aiff, uint32_t bits, uint32_t rate) {
  const uint32_t width = bits / 8;
  const uint32_t bytes = m.frames * m.channels * width;
  std::string out;
  if (aiff) {
    out += "FORM";
    Put(out, 4 + 26 + 16 + bytes, 4, true);
    out += "AIFFCOMM";
    Put(out, 18, 4, true);
    Put(out, m.channels, 2, true);
    Put(out, m.frames, 4, true);
    Put(out, bits, 2, true);
    int exponent = 31;
    uint64_t mantissa = rate;
    while (!(mantissa & 0x80000000u)) mantissa <<= 1, --exponent;
    Put(out, 16383 + exponent, 2, true);
    Put(out, mantissa << 32, 8, true);
    out += "SSND";
    Put(out, 8 + bytes, 4, true);
    Put(out, 0, 8, true);
  } else {
    out += "RIFF";
    Put(out, 36 + bytes, 4, false);
    out += "WAVEfmt ";
    Put(out, 16, 4, false);
    Put(out, 1, 2, false);
    Put(out, m.channels, 2, false);
    Put(out, rate, 4, false);
    Put(out, rate * m.channels * width, 4, false);
    Put(out, m.channels * width, 2, false);
    Put(out, bits, 2, false);
    out += "data";
    Put(out, bytes, 4, false);
  }
  for (uint32_t f = 0; f < m.frames; ++f)
    for (uint32_t c = 0; c < m.channels; ++c) {
      uint8_t le[3];
      PutSample(le, HostSample(m.number, c, f), width);
      for (uint32_t k = 0; k < width; ++k) out.push_back(static_cast<char>(le[aiff ? width - 1 - k : k]));
    }
  WriteFileText(path, out);
}

// The host of an embedded export: it names the session's sources in turn
// and serves their samples, one channel at a time, in this machine's order.
struct Host {
  uint32_t bits = 16;
  uint32_t named = 0;
};
Host* gHost = nullptr;

const MediaFile* HostMedia(uint32_t number) {
  // The plug-in numbers a source by its ADL number less one.
  for (const MediaFile& m : kMedia)
    if (m.number == number + 1) return &m;
  return nullptr;
}

int32_t HostCurrentSource() {
  return gHost->named < std::size(kMedia) ? static_cast<int32_t>(kMedia[gHost->named++].number - 1) : -1;
}

uint64_t HostSourceLength(uint32_t number) {
  const MediaFile* m = HostMedia(number);
  return m ? m->frames : 0;
}

int32_t HostSourceFormat(uint32_t number, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  const MediaFile* m = HostMedia(number);
  if (channels) *channels = m ? m->channels : 1;
  if (bits) *bits = gHost->bits;
  return 1;
}

uint32_t HostReadAudio(void* buffer, uint32_t size, uint32_t depthFlag, uint32_t, uint32_t number, uint32_t channel,
                       uint32_t low, uint32_t high, uint32_t count, uint32_t, uint32_t* status) {
  const MediaFile* m = HostMedia(number);
  const uint64_t first = (uint64_t{high} << 32) | low;
  const uint32_t width = depthFlag ? 3 : 2;
  if (!m || channel >= m->channels || first > m->frames) {
    *status = 2;
    return 0;
  }
  *status = 0;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>({count, size / width, m->frames - first}));
  auto* out = static_cast<uint8_t*>(buffer);
  // Little-endian is this machine's order on every platform the suite runs on;
  // the media order of AIFC is then the swap the writer must make.
  for (uint32_t i = 0; i < n; ++i) PutSample(out + i * width, HostSample(m->number, channel, first + i), width);
  return n;
}

struct Case {
  const char* name;
  bool omf2;
  bool embed;
  bool aiff;
  uint32_t bits;
  uint32_t rate;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Messages(const ScriptedUserInterface& ui) {
  std::string all;
  for (const auto& m : ui.Messages()) all += "[" + m.caption + "] " + m.text + "\n";
  return all;
}

class RoundTrip : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ui = scripted.get();
    previousUi = SetUserInterface(std::move(scripted));
  }
  void TearDown() override { SetUserInterface(std::move(previousUi)); }

  ScriptedUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previousUi;

  // Exports the session as the case says and imports the OMF file back to
  // the ADL `back`, through one plug-in object.
  void ExportAndImport(const Case& c, const std::vector<Clip>& session) {
    extension = c.aiff ? ".aif" : ".wav";
    for (const MediaFile& m : kMedia) WriteMediaFile(folder + "/" + m.stem + extension, m, c.aiff, c.bits, c.rate);
    WriteFileText(adl, SessionAdl(session, folder, extension, c.rate));

    host.bits = c.bits;
    gHost = &host;
    plugin->SetCurrentSourceCallback(&HostCurrentSource);
    plugin->SetSourceLengthCallback(&HostSourceLength);
    plugin->SetSourceFormatCallback(&HostSourceFormat);
    plugin->SetReadAudioCallback(&HostReadAudio);
    const std::string switches =
        std::string("-Silent -AudioEditResolution ") + (c.omf2 ? "-OMFVersion2 " : "-OMFVersion1 ") +
        (c.embed ? "-EmbedAudio " : "-ExternalAudio ") + (c.aiff ? "-AudioAIFF " : "-AudioWAV ") +
        (c.bits == 24 ? "-BitDepthTo24bit" : "-BitDepthTo16bit");
    plugin->ApplyOptionSwitches(switches.c_str());
    ASSERT_TRUE(plugin->SetAdlPath(adl.c_str()));
    ASSERT_EQ(plugin->Export(omf.c_str(), nullptr), TOVAK_EXPORT_STARTED) << Messages(*ui);
    uint32_t polled;
    while ((polled = plugin->PollExport(0)) == TOVAK_POLL_RUNNING) {
    }
    ASSERT_EQ(polled, uint32_t{TOVAK_POLL_IDLE}) << Messages(*ui);

    ASSERT_TRUE(plugin->SetAdlPath(back.c_str()));
    ASSERT_EQ(plugin->Import(omf.c_str(), nullptr), uint32_t{TOVAK_IMPORT_DONE}) << Messages(*ui);
    EXPECT_EQ(Messages(*ui), "");
  }

  TempDir dir;
  const std::string folder = dir.path().string();
  const std::string adl = folder + "/session.adl", omf = folder + "/session.omf", back = folder + "/back.adl";
  const char* extension = ".wav";
  Host host;
  std::unique_ptr<OmfPlugin> plugin = std::make_unique<OmfPlugin>();
};

// The clips of an ADL, ordered by track and position, with their 1-based track.
std::vector<std::pair<uint32_t, const Event*>> ClipsOf(const Project& project) {
  std::vector<std::pair<uint32_t, const Event*>> clips;
  for (const auto& track : project.tracks)
    for (const auto& e : track->events)
      if (e->kind == kEventClip) clips.emplace_back(track->index + 1u, e.get());
  std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second->destination) < std::tie(b.first, b.second->destination);
  });
  return clips;
}

TEST_P(RoundTrip, EveryClipComesBackToTheSample) {
  const Case& c = GetParam();
  ExportAndImport(c, kSession);
  if (HasFatalFailure()) return;

  // An embedded source has no file of its own to give a start or a length;
  // the OMF file it lives in describes none of them.
  if (c.embed) {
    const std::vector<uint8_t> bytes = ReadFileBytes(back);
    const std::string text(bytes.begin(), bytes.end());
    size_t lines = 0;
    for (size_t at = text.find("(Index)"); at != std::string::npos; at = text.find("(Index)", at + 1), ++lines) {
      const std::string line = text.substr(at, text.find_first_of("\r\n", at) - at);
      EXPECT_EQ(line.substr(line.rfind('"')), "\" _ _ _ _ N") << line;
    }
    EXPECT_EQ(lines, 3u);
  }

  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(back, project, sources), 0);
  EXPECT_EQ(GetSampleRateCode(project), c.rate == 44100 ? 1u : 2u);

  // Clip by clip, in the order of the session; the source and channel of
  // each clip back tell where its embedded audio must come from.
  const auto found = ClipsOf(project);
  std::vector<Clip> expected = kSession;
  std::sort(expected.begin(), expected.end(), [](const Clip& a, const Clip& b) {
    return std::tie(a.track, a.destination) < std::tie(b.track, b.destination);
  });
  ASSERT_EQ(found.size(), expected.size()) << Messages(*ui);
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> mediaOfImportSource;  // index -> source, channel
  for (size_t i = 0; i < expected.size(); ++i) {
    const Clip& want = expected[i];
    const Event& got = *found[i].second;
    SCOPED_TRACE(want.name);
    EXPECT_EQ(found[i].first, want.track);
    EXPECT_EQ(got.destination, want.destination);
    EXPECT_EQ(got.length, want.length);
    EXPECT_EQ(got.sourceOffset, want.offset);
    // A 2.x component has no name, and embedded clips play their source's
    // one master mob, which carries the media file's name.
    const bool named = !(c.embed && c.omf2);
    EXPECT_EQ(got.name, named ? want.name : std::string(HostMedia(want.source - 1)->stem) + extension);
    EXPECT_EQ(got.fadeInLength, want.fadeIn);
    EXPECT_EQ(got.fadeOutLength, want.fadeOut);
    if (c.embed) {
      // The ADL numbers the import's sources from 1, slot 17 from 0.
      const auto it = mediaOfImportSource.emplace(got.sourceIndex - 1, std::make_pair(want.source, want.channel - 1));
      EXPECT_EQ(it.first->second, std::make_pair(want.source, want.channel - 1)) << "two media behind one source";
    }
  }
  ResetProject(project);
  ClearSources(sources);
  if (!c.embed) return;

  // Each channel that clips play is one embedded source of the import; it
  // reads back whole, in two reads that meet mid-way, as the host gave it.
  ASSERT_EQ(mediaOfImportSource.size(), 3u);
  const uint32_t width = c.bits / 8;
  for (const auto& [index, media] : mediaOfImportSource) {
    const MediaFile& m = *HostMedia(media.first - 1);
    SCOPED_TRACE("source " + std::to_string(media.first) + " channel " + std::to_string(media.second + 1));
    uint32_t channels = 0, bits = 0;
    double rate = 0;
    uint64_t count = 0;
    ASSERT_TRUE(plugin->GetSourceFormat(index, &channels, &bits, &rate, nullptr, &count, nullptr));
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(rate, double(c.rate));
    ASSERT_EQ(count, m.frames);
    std::vector<uint8_t> want(m.frames * width), got(m.frames * width);
    for (uint32_t f = 0; f < m.frames; ++f) PutSample(&want[f * width], HostSample(m.number, media.second, f), width);
    const uint32_t half = m.frames / 2 + 1;
    uint32_t status = 99;
    ASSERT_EQ(plugin->ReadSourceAudio(got.data(), half * width, index, 0, 0, 0, half, 0, &status), half);
    ASSERT_EQ(plugin->ReadSourceAudio(got.data() + half * width, (m.frames - half) * width, index, 0, half, 0, m.frames,
                                      0, &status),
              m.frames - half);
    EXPECT_EQ(status, uint32_t{TOVAK_READ_DONE});
    EXPECT_TRUE(got == want);
  }
}

INSTANTIATE_TEST_SUITE_P(RevisionsMediaFormatsDepthsRates, RoundTrip,
                         ::testing::Values(Case{"Omf2ExternalWave16At48k", true, false, false, 16, 48000},
                                           Case{"Omf2ExternalAiff24At44k1", true, false, true, 24, 44100},
                                           Case{"Omf1ExternalWave24At44k1", false, false, false, 24, 44100},
                                           Case{"Omf1ExternalAiff16At48k", false, false, true, 16, 48000},
                                           Case{"Omf2EmbeddedWave16At48k", true, true, false, 16, 48000},
                                           Case{"Omf2EmbeddedAifc24At44k1", true, true, true, 24, 44100},
                                           Case{"Omf1EmbeddedWave24At48k", false, true, false, 24, 48000},
                                           Case{"Omf1EmbeddedAifc16At44k1", false, true, true, 16, 44100}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class OverlapRoundTrip : public RoundTrip {};

// A clip that overlaps the one before it by more than its fade-in: the
// sequence holds only the fade-in as their crossfade, so the overlapping
// clip starts where the crossfade does. The clips after it on the track keep
// their own positions.
TEST_P(OverlapRoundTrip, LaterClipsKeepTheirPositions) {
  const std::vector<Clip> session = {
      {1, 1, 1, 1000, 20000, 0, 0, 0, "First"},
      {1, 1, 1, 18000, 10000, 2000, 1000, 0, "Overlapping"},  // 3000 over "First"
      {1, 1, 1, 40000, 5000, 300, 0, 0, "Later"},
      {1, 1, 1, 47000, 2000, 9000, 0, 0, "Last"},
  };
  ExportAndImport(GetParam(), session);
  if (HasFatalFailure()) return;
  Project project;
  InitProject(project);
  SourceList sources;
  ASSERT_EQ(ReadAdl(back, project, sources), 0);
  const auto clips = ClipsOf(project);
  ASSERT_EQ(clips.size(), 4u);
  // "First" ends at 21000; the crossfade of 1000 starts at 20000.
  const Clip expected[] = {
      {1, 1, 1, 1000, 20000, 0, 0, 1000, "First"},
      {1, 1, 1, 20000, 10000, 2000, 1000, 0, "Overlapping"},
      session[2],
      session[3],
  };
  for (size_t i = 0; i < clips.size(); ++i) {
    const Event& got = *clips[i].second;
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(got.name, expected[i].name);
    EXPECT_EQ(got.destination, expected[i].destination);
    EXPECT_EQ(got.length, expected[i].length);
    EXPECT_EQ(got.sourceOffset, expected[i].offset);
    EXPECT_EQ(got.fadeInLength, expected[i].fadeIn);
    EXPECT_EQ(got.fadeOutLength, expected[i].fadeOut);
  }
  ResetProject(project);
  ClearSources(sources);
}

INSTANTIATE_TEST_SUITE_P(BothRevisions, OverlapRoundTrip,
                         ::testing::Values(Case{"Omf2", true, false, false, 16, 48000},
                                           Case{"Omf1", false, false, false, 16, 48000}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovak::test
