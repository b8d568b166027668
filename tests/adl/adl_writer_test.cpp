#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "adl/adl_reader.h"
#include "adl/adl_writer.h"
#include "time/frame_rate.h"
#include "time/timecode.h"
#include "adl_test_support.h"
#include "model/project.h"
#include "model/source_list.h"
#include "support/system_calls.h"

namespace tovak {
namespace {

constexpr uint64_t kSecond = 48000;
constexpr uint64_t kHour = 3600 * kSecond;

AdlWriterEnvironment FixedEnvironment() {
  AdlWriterEnvironment environment;
  environment.currentTime = [] { return UtcTime{2024, 3, 5, 7, 8, 9}; };
  environment.newGuid = [](Guid& guid) {
    guid = Guid{0x12345678, 0x9abc, 0x4def, {0x81, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    return true;
  };
  environment.creatorVersion = [] { return std::string("0.3.11.0"); };
  return environment;
}

Event Clip(uint16_t track, const std::string& path, uint64_t destination, uint64_t length, const std::string& name) {
  Event event;
  event.track = track;
  event.sourcePath = path;
  event.destination = destination;
  event.length = length;
  event.name = name;
  return event;
}

// The project of the golden file: three track places with the middle one
// missing, an external and an embedded source, fades of every shape, gains,
// a clip before midnight and fader points on two tracks.
void BuildGoldenProject(Project& project, SourceList& sources) {
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  SetFrameRateCode(project, kFrameRate25);
  SetTitle(project, "Golden Test", 11);
  AddTrack(project, 0, "Dialogue");
  AddTrack(project, 2, "Music");

  Event first = Clip(0, "/media/audio/dialogue one.wav", kHour, 2 * kSecond, "Line 1");
  first.sourceOffset = 4800;
  first.fadeInLength = 1920;
  first.fadeInShape = 1;
  first.fadeOutLength = 960;
  first.gain = -350;
  first.mFlag = 1;
  AddEvent(project, first);

  Event second = Clip(0, "/media/audio/dialogue one.wav", kHour + 2 * kSecond, kSecond, "Line 2");
  second.sourceOffset = 10 * kSecond;
  second.fadeOutLength = 3840;
  second.fadeOutShape = 2;
  second.gain = 600;
  AddEvent(project, second);

  Event bed = Clip(2, "/media/show.omf", 0 - kSecond, 2 * kSecond, "Bed");
  bed.embedded = 1;
  bed.mediaId = {1, 2, 3, 4};
  bed.fadeInLength = 4800;
  bed.fadeInShape = 2;
  bed.fadeOutLength = 4800;
  bed.fadeOutShape = 1;
  AddEvent(project, bed);

  AddGainPoint(project, 0, kHour, -350);
  AddGainPoint(project, 0, kHour + kSecond, 0);
  AddGainPoint(project, 2, 0, 250);
  BuildFromEvents(sources, project);
}

void AddClip(Project& project, Event event) { AddEvent(project, event); }

std::string Blanks(size_t count) { return std::string(count, ' '); }

// A keyword line: two blanks, the keyword in parentheses padded on the right
// with blanks to 20 characters, one blank, the value.
std::string KeywordLine(const std::string& keyword, const std::string& value) {
  std::string padded = "(" + keyword + ")";
  padded.resize(20, ' ');
  return "  " + padded + " " + value;
}

// The text the ADL writer must produce for the golden project, built line by
// line from the layout the writer must follow rather than taken from its
// output. Lines end in CR LF, with none before the first tag or after the
// last. A timecode field is the 16-character timecode and one blank; at 25 fps
// and 48 kHz a frame is 1920 samples. The lines under an entry are indented
// by 15 blanks.
std::string GoldenText() {
  const std::string indent = Blanks(15);
  const std::vector<std::string> lines = {
      "<ADL>",
      "<VERSION>",
      KeywordLine("ADL_ID", "\"06,64,43,52,01,01,01,04,01,02,03,04,\""),
      KeywordLine("ADL_UID", "12345678-9abc-4def-8123-456789abcdef"),  // the fixed GUID in lowercase
      KeywordLine("VER_ADL_VERSION", "01.00"),
      KeywordLine("VER_CREATOR", "\"TOVAK OMF Interchange\""),
      KeywordLine("VER_CRTR", "0.3.11.0"),
      "</VERSION>",
      "<PROJECT>",
      KeywordLine("PROJ_TITLE", "\"Golden Test\""),
      KeywordLine("PROJ_ORIGINATOR", "\"Ferrowin Ltd\""),
      KeywordLine("PROJ_CREATE_DATE", "2024-03-05T07:08:09"),  // the fixed clock
      KeywordLine("PROJ_NOTES", "\"\""),
      KeywordLine("PROJ_CLIENT_DATA", "\"\" "),  // a blank after the quotes
      "</PROJECT>",
      "<SEQUENCE>",
      KeywordLine("SEQ_SAMPLE_RATE", "S48000"),
      KeywordLine("SEQ_FRAME_RATE", "25"),
      KeywordLine("SEQ_ADL_LEVEL", "1"),
      KeywordLine("SEQ_CLEAN", "FALSE"),
      KeywordLine("SEQ_SORT", "0"),
      KeywordLine("SEQ_DEST_START", "00.00.00.00/0000 "),  // an empty value, then the timecode field of 0
      "</SEQUENCE>",
      "<TRACKLIST>",
      // The number right-aligned in two places, five blanks, the name in
      // quotes; track 2 has no Track of its own.
      KeywordLine("Track", " 1" + Blanks(5) + "\"Dialogue\""),
      KeywordLine("Track", " 2" + Blanks(5) + "\"TRACK\""),
      KeywordLine("Track", " 3" + Blanks(5) + "\"Music\""),
      "</TRACKLIST>",
      "<SOURCE_INDEX>",
      // Number, URL (a path that begins with a slash gets no second one), an
      // empty name, "_ _" for start and length since neither file can be
      // read, then "_ N". The embedded source is named by its number.
      "  (Index)  0001 (F) \"URL:file://localhost/media/audio/dialogue one.wav\" _ _ _ _ N",
      "  (Index)  0002 (F) \"URL:file://localhost/c:/TovakOMF/0002.wav\" _ _ _ _ N",
      "</SOURCE_INDEX>",
      "<EVENT_LIST>",
      // Entry and source number, three blanks, channel 1, five blanks, track,
      // three blanks, the timecode fields of source in, destination in and
      // destination out, then M or _.
      // Line 1: 4800 samples into its source (2 frames and 960 samples),
      // from one hour for two seconds.
      "  (Entry) 0001 (Cut) I 0001" + Blanks(3) + "1" + Blanks(5) + "1" + Blanks(3) +
          "00.00.00.02/0960 01.00.00.00/0000 01.00.02.00/0000 M",
      indent + "(Infade)  00.00.00.01/0000 CURVE -60.0 -40.0 -20.0",  // 1920 samples, shape 1
      indent + "(Outfade)  00.00.00.00/0960 LIN _ _ _",                // 960 samples, shape 0
      indent + "(Gain) _ -3.5",                                        // -350 hundredths
      indent + "(Rem) NAME \"Line 1\"",
      // Line 2: ten seconds into the same source, for one second.
      "  (Entry) 0002 (Cut) I 0001" + Blanks(3) + "1" + Blanks(5) + "1" + Blanks(3) +
          "00.00.10.00/0000 01.00.02.00/0000 01.00.03.00/0000 _",
      indent + "(Outfade)  00.00.00.02/0000 CURVE -0.7 -3.0 -8.3",  // 3840 samples, shape 2
      indent + "(Gain) _  6.0",                                     // four places: a blank before 6.0
      indent + "(Rem) NAME \"Line 2\"",
      // Bed on track 3: from one second before midnight (a day less 48000
      // samples) to one second after it; no gain line at 0 dB.
      "  (Entry) 0003 (Cut) I 0002" + Blanks(3) + "1" + Blanks(5) + "3" + Blanks(3) +
          "00.00.00.00/0000 23.59.59.00/0000 00.00.01.00/0000 _",
      indent + "(Infade)  00.00.00.02/0960 CURVE -8.3 -3.0 -0.7",      // 4800 samples, shape 2
      indent + "(Outfade)  00.00.00.02/0960 CURVE -20.0 -40.0 -60.0",  // 4800 samples, shape 1
      indent + "(Rem) NAME \"Bed\"",
      "</EVENT_LIST>",
      "<FADER_LIST>",
      // Track, timecode, level in decibels with two decimals.
      KeywordLine("FP", "1 01.00.00.00/0000 -3.50"),
      KeywordLine("FP", "1 01.00.01.00/0000 0.00"),
      KeywordLine("FP", "3 00.00.00.00/0000 2.50"),
      "</FADER_LIST>",
      "</ADL>",
  };
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class AdlWriterTest : public ::testing::Test {
 protected:
  std::string Write(const Project& project, const SourceList& sources, int32_t expected = 0) {
    const std::string path = (dir_ / "out.adl").string();
    EXPECT_EQ(WriteAdl(path, project, sources, FixedEnvironment()), expected);
    return ReadText(path);
  }

  test::TempDir dir_;
  test::ScriptedUiScope ui_;
};

TEST_F(AdlWriterTest, GoldenFileByteForByte) {
  Project project;
  SourceList sources;
  BuildGoldenProject(project, sources);
  EXPECT_EQ(Write(project, sources), GoldenText());
  EXPECT_TRUE(ui_.ui().Messages().empty());
  ResetProject(project);
  // The golden file that the reading tests use holds the same text.
  EXPECT_EQ(ReadText(TOVAK_SOURCE_DIR "/tests/adl/data/golden.adl"), GoldenText());
}

TEST_F(AdlWriterTest, GoldenFileReadsBackIntoTheSameProject) {
  Project written;
  SourceList writtenSources;
  BuildGoldenProject(written, writtenSources);

  Project read;
  InitProject(read);
  SetSampleRateCode(read, kSampleRate48000);
  SourceList sources;
  ASSERT_EQ(ReadAdl(TOVAK_SOURCE_DIR "/tests/adl/data/golden.adl", read, sources), 0);

  EXPECT_EQ(read.title, written.title);
  EXPECT_EQ(read.sampleRateCode, written.sampleRateCode);
  EXPECT_EQ(read.frameRateCode, written.frameRateCode);
  EXPECT_EQ(read.trackCount, 3u);
  EXPECT_EQ(*GetTrackName(read, 0), "Dialogue");
  EXPECT_EQ(*GetTrackName(read, 1), "TRACK");
  EXPECT_EQ(*GetTrackName(read, 2), "Music");

  // The ADL numbers sources from 1.
  ASSERT_EQ(CountSources(sources), 2u);
  // On Windows "media" is a volume label no drive carries: the rest of the
  // path stays rooted on the current drive.
  EXPECT_EQ(FindSource(sources, 1)->path,
            test::WindowsPaths() ? "\\audio\\dialogue one.wav" : "/media/audio/dialogue one.wav");
  EXPECT_EQ(FindSource(sources, 2)->path, test::NativePath("c:/TovakOMF/0002.wav"));

  for (uint16_t track : {0, 2}) {
    const auto& before = *GetTrackEvents(written, track);
    const auto& after = *GetTrackEvents(read, track);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(before[i]->name);
      EXPECT_EQ(after[i]->destination, before[i]->destination);
      EXPECT_EQ(after[i]->length, before[i]->length);
      EXPECT_EQ(after[i]->sourceOffset, before[i]->sourceOffset);
      EXPECT_EQ(after[i]->sourceIndex, before[i]->sourceIndex + 1);
      EXPECT_EQ(after[i]->fadeInLength, before[i]->fadeInLength);
      EXPECT_EQ(after[i]->fadeOutLength, before[i]->fadeOutLength);
      EXPECT_EQ(after[i]->gain, before[i]->gain);
      EXPECT_EQ(after[i]->mFlag, before[i]->mFlag);
      EXPECT_EQ(after[i]->name, before[i]->name);
    }
    ASSERT_EQ(GetGainPointCount(read, track), GetGainPointCount(written, track));
    for (uint16_t k = 0; k < GetGainPointCount(written, track); ++k) {
      EXPECT_EQ(GetGainPoints(read, track)[k].position, GetGainPoints(written, track)[k].position);
      EXPECT_EQ(GetGainPoints(read, track)[k].level, GetGainPoints(written, track)[k].level);
    }
  }
}

TEST_F(AdlWriterTest, EmptyProjectHasEmptyListsAndNoFaderList) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  SourceList sources;
  const std::string text = Write(project, sources);
  EXPECT_EQ(text.rfind("<ADL>\r\n<VERSION>\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n<TRACKLIST>\r\n</TRACKLIST>\r\n<SOURCE_INDEX>\r\n</SOURCE_INDEX>\r\n"
                      "<EVENT_LIST>\r\n</EVENT_LIST>\r\n</ADL>"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "\r\n</ADL>");
  EXPECT_EQ(text.find("FADER_LIST"), std::string::npos);
  // Every line ends in CR LF.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    EXPECT_EQ(text[at - 1], '\r');
}

TEST_F(AdlWriterTest, NominalFrameRateAndWrappedTimecodes) {
  struct Case {
    FrameRateCode frameRate;
    const char* line;
  };
  const Case cases[] = {{kFrameRate2997Drop, "  (SEQ_FRAME_RATE)     30\r\n"},
                        {kFrameRate23976, "  (SEQ_FRAME_RATE)     24\r\n"},
                        {kFrameRate25, "  (SEQ_FRAME_RATE)     25\r\n"}};
  for (const auto& c : cases) {
    Project project;
    InitProject(project);
    SetSampleRateCode(project, kSampleRate48000);
    SetFrameRateCode(project, c.frameRate);
    SourceList sources;
    EXPECT_NE(Write(project, sources).find(c.line), std::string::npos) << c.line;
  }

  // Past a day, positions fold back into it; before zero they count back
  // from midnight.
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  SetFrameRateCode(project, kFrameRate25);
  const uint64_t day = 24 * kHour;  // 4147200000 samples
  Event late = Clip(0, "/a.wav", day + kSecond, kSecond, "late");
  AddEvent(project, late);
  SourceList sources;
  BuildFromEvents(sources, project);
  EXPECT_NE(Write(project, sources).find("00.00.00.00/0000 00.00.01.00/0000 00.00.02.00/0000 _"),
            std::string::npos);
}

TEST_F(AdlWriterTest, LongTextsAreWrittenWhole) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  const std::string title(kTitleMax, 'T');
  SetTitle(project, title.c_str(), title.size());
  const std::string path = "/" + std::string(600, 'p') + "/a.wav";
  AddClip(project, Clip(0, path, 0, kSecond, std::string(kClipNameMax, 'n')));
  SourceList sources;
  BuildFromEvents(sources, project);
  const std::string text = Write(project, sources);
  EXPECT_NE(text.find("  (PROJ_TITLE)         \"" + title + "\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"URL:file://localhost" + path + "\" _ _ _ _ N"), std::string::npos);
  EXPECT_NE(text.find("(Rem) NAME \"" + std::string(kClipNameMax, 'n') + "\""), std::string::npos);
}

TEST_F(AdlWriterTest, SourceLineOfAReadableFileGivesItsStartAndLength) {
  // One second of 16-bit mono audio at 48 kHz.
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
  const uint32_t dataSize = 2 * 48000;
  for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(dataSize >> (8 * i)));
  wav.resize(wav.size() + dataSize, 0);
  const uint32_t riffSize = static_cast<uint32_t>(wav.size() - 8);
  for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  const std::string wavPath = test::Utf8(dir_ / "tone.wav");
  test::WriteFileBytes(dir_ / "tone.wav", wav);
  const std::string urlPath = test::UrlPathOf(wavPath);

  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  SetFrameRateCode(project, kFrameRate25);
  AddClip(project, Clip(0, wavPath, 0, kSecond, "tone"));
  SourceList sources;
  BuildFromEvents(sources, project);
  EXPECT_NE(Write(project, sources).find("\"URL:file://localhost" + urlPath +
                                         "\" _ 00.00.00.00/0000 00.00.01.00/0000 _ N\r\n"),
            std::string::npos);
}

// A half-written list must not pass for the project: nothing reaches the
// target, and no temporary file stays beside it.
TEST_F(AdlWriterTest, AnEventWithoutItsSourceStopsTheWritingWithTwo) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRate48000);
  AddClip(project, Clip(0, "/a.wav", 0, kSecond, "kept"));
  AddClip(project, Clip(0, "/b.wav", kSecond, kSecond, "orphan"));
  SourceList sources;
  BuildFromEvents(sources, project);
  sources.sources.pop_back();
  EXPECT_EQ(WriteAdl((dir_ / "out.adl").string(), project, sources, FixedEnvironment()), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  const auto messages = ui_.ui().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error writing AES31 ADL\n(Error number 2)");
  EXPECT_EQ(messages[0].caption, "AES31 Export");
  EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
}

TEST_F(AdlWriterTest, AFileThatCannotBeCreatedIsReported) {
  Project project;
  InitProject(project);
  SourceList sources;
  // No folder, a folder in the file's place, and a path below a regular
  // file: refused under any account.
  const std::string regular = (dir_ / "regular.adl").string();
  test::WriteFileText(regular, "kept");
  for (const std::string& path : {(dir_ / "no/such/folder/x.adl").string(), dir_.path().string(),
                                  regular + "/x.adl"}) {
    ui_.ui().ClearRecords();
    EXPECT_EQ(WriteAdl(path, project, sources, FixedEnvironment()), -1);
    const auto messages = ui_.ui().Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Can't create file: " + path);
    EXPECT_EQ(messages[0].caption, "Export AES31 ADL");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
  }
}

std::string FileText(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The file-size limit makes every write past 256 bytes fail, as a full disk
// does; it is set in a child process so the test runner keeps its own.
TEST_F(AdlWriterTest, AWriteThatDoesNotReachTheDiskIsReportedAndKeepsTheUsersFile) {
  if (const char* reason = TestFileSizeLimitUnavailable()) GTEST_SKIP() << reason;
  Project project;
  InitProject(project);
  SourceList sources;
  const std::string target = (dir_ / "session.adl").string();
  test::WriteFileText(target, "the user's own ADL");
  auto writeWithFullDisk = [&] {
    if (TestLimitFileSize(256) != 0) std::_Exit(2);
    const int32_t result = WriteAdl(target, project, sources, FixedEnvironment());
    const auto messages = ui_.ui().Messages();
    const bool reported = messages.size() == 1 &&
                          messages[0].text == "Error writing AES31 ADL\n(Error number " + std::to_string(EFBIG) + ")";
    std::_Exit(result == EFBIG && reported ? 0 : 1);
  };
  EXPECT_EXIT(writeWithFullDisk(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(FileText(target), "the user's own ADL");
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename(), "session.adl") << "left behind: " << entry.path();
}

TEST_F(AdlWriterTest, ASuccessfulWriteReplacesTheTargetAndLeavesNoTemporaryFile) {
  Project project;
  InitProject(project);
  SourceList sources;
  const std::string target = (dir_ / "session.adl").string();
  test::WriteFileText(target, "older");
  ASSERT_EQ(WriteAdl(target, project, sources, FixedEnvironment()), 0);
  EXPECT_EQ(FileText(target).rfind("<ADL>", 0), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename(), "session.adl") << "left behind: " << entry.path();
}

// A device at the target is never replaced by a file.
TEST_F(AdlWriterTest, ATargetThatIsNoRegularFileIsRefused) {
  Project project;
  InitProject(project);
  SourceList sources;
  for (const std::string& path : test::PathsOfNoRegularFile(dir_)) {
    SCOPED_TRACE(path);
    EXPECT_EQ(WriteAdl(path, project, sources, FixedEnvironment()), -1);
  }
}

TEST_F(AdlWriterTest, AnUnknownSampleRateDoesNotDivideByZero) {
  Project project;
  InitProject(project);
  SetSampleRateCode(project, kSampleRateUnrecognised);
  AddClip(project, Clip(0, "/a.wav", 5 * kSecond, kSecond, "odd"));
  SourceList sources;
  BuildFromEvents(sources, project);
  EXPECT_NE(Write(project, sources).find("(Rem) NAME \"odd\""), std::string::npos);
}

TEST_F(AdlWriterTest, MissingGuidAndVersionHaveFixedTexts) {
  Project project;
  InitProject(project);
  SourceList sources;
  AdlWriterEnvironment environment = FixedEnvironment();
  environment.newGuid = [](Guid&) { return false; };
  const std::string path = (dir_ / "g.adl").string();
  ASSERT_EQ(WriteAdl(path, project, sources, environment), 0);
  EXPECT_NE(ReadText(path).find("  (ADL_UID)            7c0941d5-65bb-45a6-a93c-9d0793a2241d\r\n"),
            std::string::npos);
  // Outside the loaded library there is no version to read.
  environment.creatorVersion = nullptr;
  ASSERT_EQ(WriteAdl(path, project, sources, environment), 0);
  EXPECT_NE(ReadText(path).find("  (VER_CRTR)           0.0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tovak
