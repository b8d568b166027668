// ADL files in the dialects other programs write, and the smallest files
// that showed each way such files went wrong, with the project each must give.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "adl/adl_listing.h"
#include "adl/adl_reader.h"
#include "adl_test_support.h"
#include "model/project.h"
#include "model/source_list.h"
#include "time/frame_rate.h"

namespace tovak {
namespace {

struct ExpectedEvent {
  uint16_t track;
  uint32_t sourceIndex;
  uint32_t sourceChannel;
  uint64_t destination;
  uint64_t length;
  uint64_t sourceOffset;
  uint64_t fadeIn;
  uint64_t fadeOut;
  int16_t gain;
  uint32_t mFlag;
  std::string name;
};

struct ExpectedSource {
  uint32_t index;
  std::string path;
  uint64_t timeReference;
};

struct ExpectedPoint {
  uint16_t track;
  uint64_t position;
  int16_t level;
};

struct ExpectedProject {
  const char* file;
  std::string title;
  uint32_t sampleRateCode;
  uint32_t frameRateCode;
  std::vector<std::string> trackNames;  // by index; empty: none expected there
  std::vector<ExpectedSource> sources;
  std::vector<ExpectedEvent> events;  // track by track
  std::vector<ExpectedPoint> points;
  std::vector<std::string> messages;
};

std::string DataPath(const char* file) { return std::string(TOVAK_SOURCE_DIR "/tests/adl/data/") + file; }

struct Read {
  Project project;
  SourceList sources;
  int32_t result = -100;
  std::vector<std::string> told;       // what ReadAdl handed back
  std::vector<std::string> messages;   // what the user saw
  std::vector<const Event*> events;

  explicit Read(const std::string& path) {
    test::ScriptedUiScope ui;
    InitProject(project);
    SetSampleRateCode(project, kSampleRate48000);  // as Export starts
    result = ReadAdl(path, project, sources, &told);
    for (const auto& message : ui.ui().Messages()) {
      EXPECT_EQ(message.caption, "AES31 Import");
      EXPECT_EQ(message.icon, MessageIcon::Warning);
      messages.push_back(message.text);
    }
    for (const auto& track : project.tracks)
      for (const auto& event : track->events) events.push_back(event.get());
  }
};

void Check(const ExpectedProject& expected) {
  SCOPED_TRACE(expected.file);
  const Read r(DataPath(expected.file));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.messages, expected.messages);
  EXPECT_EQ(r.told, expected.messages);
  EXPECT_EQ(r.project.title, expected.title);
  EXPECT_EQ(r.project.sampleRateCode, expected.sampleRateCode);
  EXPECT_EQ(r.project.frameRateCode, expected.frameRateCode);
  for (size_t i = 0; i < expected.trackNames.size(); ++i) {
    if (expected.trackNames[i].empty()) continue;
    const std::string* name = GetTrackName(r.project, static_cast<uint16_t>(i));
    ASSERT_NE(name, nullptr) << "track index " << i;
    EXPECT_EQ(*name, expected.trackNames[i]);
  }
  ASSERT_EQ(CountSources(r.sources), expected.sources.size());
  for (const auto& source : expected.sources) {
    const Source* found = FindSource(r.sources, source.index);
    ASSERT_NE(found, nullptr) << "source " << source.index;
    EXPECT_EQ(found->path, test::NativePath(source.path));
    EXPECT_EQ(found->timeReference, source.timeReference);
  }
  ASSERT_EQ(r.events.size(), expected.events.size());
  for (size_t i = 0; i < expected.events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    const Event& e = *r.events[i];
    const ExpectedEvent& x = expected.events[i];
    EXPECT_EQ(e.track, x.track);
    EXPECT_EQ(e.sourceIndex, x.sourceIndex);
    EXPECT_EQ(e.sourceChannel, x.sourceChannel);
    EXPECT_EQ(e.destination, x.destination);
    EXPECT_EQ(e.length, x.length);
    EXPECT_EQ(e.sourceOffset, x.sourceOffset);
    EXPECT_EQ(e.fadeInLength, x.fadeIn);
    EXPECT_EQ(e.fadeOutLength, x.fadeOut);
    EXPECT_EQ(e.gain, x.gain);
    EXPECT_EQ(e.mFlag, x.mFlag);
    EXPECT_EQ(e.name, x.name);
  }
  size_t pointCount = 0;
  for (const auto& point : expected.points) {
    const GainPoint* points = GetGainPoints(r.project, point.track);
    ASSERT_NE(points, nullptr);
    const uint16_t count = GetGainPointCount(r.project, point.track);
    bool found = false;
    for (uint16_t k = 0; k < count; ++k)
      found = found || (points[k].position == point.position && points[k].level == point.level);
    EXPECT_TRUE(found) << "track " << point.track << " at " << point.position;
    ++pointCount;
  }
  EXPECT_EQ(r.project.gainPointCount, pointCount);
}

TEST(AdlDialectTest, FilesInTheStylesOtherProgramsWrite) {
  const std::vector<ExpectedProject> cases = {
      // Tabs, one line per entry with its name, 1~2 ranges, "_" placeholders,
      // unpadded numbers, words where names belong; 29.97 characters in a
      // 30 fps sequence agree with it. 10 s = 300 frames = 480480 samples.
      {"dialect_speech_tool.adl",
       "Interview cut",
       kSampleRate48000,
       kFrameRate2997,
       {},
       {{1, "C:/Takes/guest.wav", 0}, {2, "C:/Takes/host.wav", 0}},
       {{0, 1, 0, 0, 480480, 240240, 0, 0, 0, 0, "Answer one"},
        {1, 1, 1, 0, 480480, 240240, 0, 0, 0, 0, "Answer one"},
        // 12 s 15 f = 375 frames = 600600; one minute = 1800 frames = 2882880.
        {2, 2, 0, 480480, 120120, 2882880, 0, 0, 0, 0, "Question"}},
       {},
       {}},
      // CR LF, padded numbers, 1-2 ranges, "" and "_" placeholders, a quoted
      // codec, unknown MARKER_LIST and vendor blocks, lines under the entry.
      {"dialect_workstation.adl",
       "Reel 2",
       kSampleRate48000,
       kFrameRate25,
       {"Dialog L", "Dialog R"},
       {{1, "C:/Media/scene4.wav", 3600 * 48000}},
       {{0, 1, 0, 4 * 48000, 2 * 48000, 2 * 48000, 10 * 1920, 0, -600, 0, "Scene 4 take 2"},
        {1, 1, 1, 4 * 48000, 2 * 48000, 2 * 48000, 10 * 1920, 0, -600, 0, "Scene 4 take 2"}},
       {{0, 4 * 48000, -300}},
       {"Blocks this program does not read, left out: 2; first at line 32: <MARKER_LIST>"}},
      // 96 kHz ('*') at 30 fps ('|'): 3200 samples a frame. The fader point
      // names the track of the last entry, which has no TRACKLIST line.
      {"dialect_96k_30fps.adl",
       "",
       kSampleRate96000,
       kFrameRate30,
       {},
       {{1, "C:/Hi/strings.wav", 0}},
       {{0, 1, 1, 96000, 144000, 32100, 0, 5 * 3200, 0, 1, "Strings"}},
       {{0, 96000, -1050}},
       {}},
  };
  for (const auto& c : cases) Check(c);
}

TEST(AdlDialectTest, TheSmallestFileOfEachFault) {
  const std::string longFolder = std::string("Project Archive 2019/Final Mix Stems/");
  std::string longPath = "C:/";
  for (int i = 0; i < 8; ++i) longPath += longFolder;
  longPath += "Dialog.wav";
  const ExpectedEvent oneSecondAtZero{0, 1, 0, 0, 48000, 0, 0, 0, 0, 0, ""};
  const std::vector<ExpectedProject> cases = {
      // Points of two tracks interleaved: each track keeps its own.
      {"fault_interleaved_fader_points.adl",
       "",
       kSampleRate48000,
       0,
       {"Dia", "Mus"},
       {},
       {},
       {{0, 0, -100}, {0, 48000, -300}, {1, 0, -2200}},
       {}},
      // A quoted value where a word is read.
      {"fault_quoted_codec.adl", "", kSampleRate48000, kFrameRate25, {}, {{1, "C:/a.wav", 0}}, {oneSecondAtZero}, {}, {}},
      // A file name where the source number belongs, an unknown source, a
      // timecode with NaN in it: one warning, with the first line.
      {"fault_unusable_entries.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {oneSecondAtZero},
       {},
       {"3 of 4 entries could not be used; first at line 7: source field \"speech.wav\" is not a source number"}},
      // An out time of 48 hours, of frame 66 at 25 fps, or with samples
      // past the frame that run beyond the day, would make a clip the
      // writer folds into one day: not used, and said so.
      {"fault_times_past_day.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {oneSecondAtZero},
       {},
       {"3 of 4 entries could not be used; first at line 7: timecode \"48.00.00.00/0000\" is not a time of day"}},
      // A destination range of millions of tracks, or just past what one
      // entry may fill, would place a clip on each: not used, and said so.
      {"fault_wide_track_range.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {oneSecondAtZero},
       {},
       {"2 of 3 entries could not be used; first at line 7: destination tracks 1~77777777 are more than one entry "
        "may fill (256)"}},
      // A curve of another shape than the two this program writes is read
      // as a straight fade, and said so; a straight one is not mentioned.
      {"fault_other_fade_curve.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {{0, 1, 0, 0, 48000, 0, 5 * 1920, 2 * 1920, 0, 0, ""}},
       {},
       {"Fade curves of other shapes than the two this program writes, read as straight fades: 1; first at line 7: "
        "(Outfade) CURVE -0.5 -12.0 -3.0"}},
      {"fault_no_source_index.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {},
       {},
       {},
       {"2 of 2 entries could not be used; first at line 3: unknown source 1"}},
      {"fault_byte_order_mark.adl", "Marked", kSampleRate48000, kFrameRate25, {}, {{1, "C:/a.wav", 0}},
       {oneSecondAtZero}, {}, {}},
      {"fault_unknown_sample_rate.adl",
       "",
       kSampleRate48000,
       0,
       {},
       {},
       {},
       {},
       {"Unknown sample rate S22050 at line 3; positions are taken at the default rate, 48 kHz."}},
      // A NUL byte would cut a path or name short wherever it is used as a
      // C string: the path with one names no source, and a name with one
      // ends the reading there, both said.
      {"fault_nul_in_text.adl",
       "",
       kSampleRate48000,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {oneSecondAtZero},
       {},
       {"AES31 ADL read only up to line 9: a value there could not be read. What came before it is kept; the rest is "
        "left out.",
        "1 of 2 entries could not be used; first at line 8: unknown source 2"}},
      // A URL of 330 characters names its file whole.
      {"fault_long_url.adl", "", kSampleRate48000, kFrameRate25, {}, {{1, longPath, 0}}, {oneSecondAtZero}, {}, {}},
      // 25 fps and S44100 in the SEQUENCE, default characters in the
      // timecodes: 10 s at 44.1 kHz, not 300 frames at 29.97 fps and 48 kHz.
      {"fault_default_rate_characters.adl",
       "",
       kSampleRate44100,
       kFrameRate25,
       {},
       {{1, "C:/a.wav", 0}},
       {{0, 1, 0, 0, 441000, 0, 0, 0, 0, 0, ""}},
       {},
       {"Timecodes read at the SEQUENCE block's rates, against their own rate characters: 3; first at line 10: "
        "\"00:00:00:00/0000\" names 29.97 fps and S48000, the SEQUENCE block 25 fps and S44100"}},
  };
  for (const auto& c : cases) Check(c);
}

class AdlDialectTextTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) { return test::WriteAdlText(dir_, text); }
  test::TempDir dir_;
};

// One entry on track 1 from source 1, with the timecodes given.
std::string OneEntry(const std::string& sequence, const std::string& in, const std::string& out) {
  return "<ADL><SEQUENCE>" + sequence +
         " </SEQUENCE><SOURCE_INDEX>(Index) 1 (F) \"URL:file://localhost/C:/a.wav\" _ _ </SOURCE_INDEX>"
         "<EVENT_LIST>(Entry) 1 (Cut) I 1 1 1 " +
         in + " " + in + " " + out + " _ </EVENT_LIST></ADL>";
}

TEST_F(AdlDialectTextTest, TheSequenceOverrulesOnlyDefaultCharactersThatContradictIt) {
  struct Case {
    const char* name;
    std::string sequence;
    std::string out;
    uint64_t length;
    bool warned;
  };
  const Case cases[] = {
      {"29.97 characters agree with a 30 fps sequence", "(SEQ_SAMPLE_RATE) S48000 (SEQ_FRAME_RATE) 30",
       "00:00:00:15/0000", 24024, false},  // 15 x 1601.6
      {"against a 25 fps sequence the frames are 25 fps ones", "(SEQ_SAMPLE_RATE) S48000 (SEQ_FRAME_RATE) 25",
       "00:00:00:15/0000", 28800, true},  // 15 x 1920
      {"a sequence that names one rate only overrules nothing", "(SEQ_FRAME_RATE) 25", "00:00:00:15/0000",
       24024, false},
      {"characters other than the defaults keep their own rates: 24 fps at 44.1 kHz",
       "(SEQ_SAMPLE_RATE) S44100 (SEQ_FRAME_RATE) 25", "00=00=00=12|0000", 22050, false},  // 12 x 1837.5
      {"a pulled-down 48 kHz sequence agrees with the 48 kHz character",
       "(SEQ_SAMPLE_RATE) S47952 (SEQ_FRAME_RATE) 29.97", "00:00:00:15/0000", 24024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = std::string(c.out[2] == '=' ? "00=00=00=00" : "00:00:00:00") + c.out[11] + "0000";
    const Read r(Write(OneEntry(c.sequence, start, c.out)));
    ASSERT_EQ(r.result, 0);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0]->length, c.length);
    EXPECT_EQ(r.messages.size(), c.warned ? 1u : 0u);
  }
}

TEST_F(AdlDialectTextTest, AUrlLongerThanAPathCanBeIsALineErrorNotACut) {
  const std::string url = "URL:file://localhost/C:/" + std::string(5000, 'u') + ".wav";
  const Read r(Write("<ADL>\n<SOURCE_INDEX>\n(Index) 1 (F) \"" + url +
                     "\" _ _\n</SOURCE_INDEX>\n<EVENT_LIST>\n(Entry) 1 (Cut) I 1 1 1 00.00.00.00/0000 "
                     "00.00.00.00/0000 00.00.01.00/0000 _\n</EVENT_LIST>\n</ADL>\n"));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(CountSources(r.sources), 0u);
  EXPECT_TRUE(r.events.empty());
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0],
            "AES31 ADL read only up to line 3: a value there could not be read. What came before it is kept; the rest "
            "is left out.");
}

TEST_F(AdlDialectTextTest, NamesAreReadWholeAndTheTextAfterThemStillCounts) {
  // A clip name of 300 characters: the model keeps 32, and the lines after
  // it are still read as lines, not as the name's tail.
  const std::string name(300, 'n');
  const Read r(Write("<ADL><SOURCE_INDEX>(Index) 1 (F) \"URL:file://localhost/C:/a.wav\" _ _ </SOURCE_INDEX>"
                     "<EVENT_LIST>(Entry) 1 (Cut) I 1 1 1 00.00.00.00/0000 00.00.00.00/0000 00.00.01.00/0000 _ "
                     "(Rem) NAME \"" +
                     name + "\" (Gain) _ -2.0 </EVENT_LIST></ADL>"));
  ASSERT_EQ(r.result, 0);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0]->name, std::string(32, 'n'));
  EXPECT_EQ(r.events[0]->gain, -200);
  EXPECT_TRUE(r.messages.empty());
}

TEST_F(AdlDialectTextTest, SkippedBlocksAndPanAndMutePointsAreToldVersionIsNot) {
  const Read r(Write("<ADL>\n<VERSION>\n(VER_CREATOR) \"x\"\n</VERSION>\n<PAN_LIST>\n(PP) 1 00.00.00.00/0000 L\n"
                     "</PAN_LIST>\n<MUTE_LIST>\n(MP) 1 00.00.00.00/0000 ON\n</MUTE_LIST>\n<CUES>\n<INNER>\n</INNER>\n"
                     "</CUES>\n</ADL>\n"));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.messages,
            (std::vector<std::string>{
                "Blocks this program does not read, left out: 1; first at line 11: <CUES>",
                "Pan and mute points left out, as the project does not carry them: 2; first at line 6: (PP)"}));
}

TEST_F(AdlDialectTextTest, ACodecNameOfAnyLengthIsPassedOver) {
  const Read r(Write("<ADL><SYSTEM>(SYS_AUD_CODEC) \"Broadcast Wave Format, 24-bit PCM\" </SYSTEM>"
                     "<SOURCE_INDEX>(Index) 1 (F) \"URL:file://localhost/C:/a.wav\" _ _ </SOURCE_INDEX>"
                     "<EVENT_LIST>(Entry) 1 (Cut) I 1 1 1 00.00.00.00/0000 00.00.00.00/0000 00.00.01.00/0000 _ "
                     "</EVENT_LIST></ADL>"));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.events.size(), 1u);
  EXPECT_TRUE(r.messages.empty());
}

TEST_F(AdlDialectTextTest, FaderPointsOfATrackThatHoldsNothingAreDroppedWithAWarning) {
  const Read r(Write("<ADL>\n<TRACKLIST>\n(Track) 1 \"A\"\n</TRACKLIST>\n<FADER_LIST>\n"
                     "(FP) 1 00.00.00.00/0000 -1.0\n(FP) 4 00.00.00.00/0000 -2.0\n(FP) 4 00.00.01.00/0000 -3.0\n"
                     "</FADER_LIST>\n</ADL>\n"));
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.project.gainPointCount, 1u);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0],
            "Fader points left out, for a track that has no entry and is not in the TRACKLIST: 2; first at line 7: "
            "track 4");
}

TEST(AdlDialectInspectTest, TheListingShowsTheWarnings) {
  test::ScriptedUiScope ui;
  std::ostringstream out;
  ASSERT_EQ(InspectAdlFile(DataPath("fault_unknown_sample_rate.adl"), out), 0);
  EXPECT_NE(out.str().find("Warnings: 1\n  Unknown sample rate S22050 at line 3; positions are taken at the default "
                           "rate, 48 kHz.\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace tovak
