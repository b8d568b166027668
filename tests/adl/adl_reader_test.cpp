/*
 * Drives ReadAdl on ADL text written to temporary files and checks the Project and SourceList it
 * fills and the messages it raises. A shared head declares a 48 kHz sequence and two sources.
 * Table-driven cases append a body to that head, read the whole file and run their own checks.
 * Separate tests cover URL-to-path conversion, sources without a folder, malformed and unopenable
 * files, long titles and a sample file from another program. The result is 0 on success, including
 * a read cut short after a bad value, and 1 when the file is malformed or cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "adl/adl_reader.h"
#include "time/frame_rate.h"
#include "adl_test_support.h"
#include "model/project.h"
#include "model/source_list.h"

namespace tovak {
namespace {

constexpr uint64_t kSecond = 48000;  // samples at 48 kHz
// 48000 / 25 = 1920, so N frames in a timecode are N × 1920 samples.
constexpr uint64_t kFrame = 1920;    // samples per frame at 25 fps, 48 kHz

// Two sources: 1 without a start, 2 starting at ten seconds.
const char kHead[] =
    "<ADL>\r\n"
    "<SEQUENCE>\r\n  (SEQ_SAMPLE_RATE)    S48000\r\n</SEQUENCE>\r\n"
    "<SOURCE_INDEX>\r\n"
    "  (Index)  0001 (F) \"URL:file://localhost/C:/Audio/a.wav\" _ _ _ _ N\r\n"
    "  (Index)  0002 (F) \"URL:file://localhost/C:/Audio/b.wav\" _ 00.00.10.00/0000 _ _ N\r\n"
    "</SOURCE_INDEX>\r\n";

std::string Cut(const std::string& source, const std::string& channels, const std::string& tracks,
                const std::string& in, const std::string& destIn, const std::string& destOut,
                const std::string& flag = "_") {
  return "(Cut) I " + source + " " + channels + " " + tracks + " " + in + " " + destIn + " " + destOut + " " + flag;
}

// Wraps entries in an EVENT_LIST block with CRLF line ends, as the head uses.
std::string EventList(const std::string& body) { return "<EVENT_LIST>\r\n" + body + "\r\n</EVENT_LIST>\r\n"; }

// result starts at -100, a value that neither 0 nor 1 from ReadAdl matches.
struct ReadResult {
  Project project;
  SourceList sources;
  int32_t result = -100;
  std::vector<ScriptedUserInterface::Message> messages;
  std::vector<const Event*> events;  // track by track

  // The project starts at 48 kHz; a later SEQUENCE block in the file can change that, as the 44.1
  // kHz case shows.
  ReadResult() {
    InitProject(project);
    SetSampleRateCode(project, kSampleRate48000);
  }
};

class AdlReaderTest : public ::testing::Test {
 protected:
  void Read(const std::string& text, ReadResult& out) { ReadPath(test::WriteAdlText(dir_, text), out); }

  // ClearRecords drops earlier messages so that out.messages holds only this read's. The events
  // are then flattened in track order, so every event of one track comes before those of the next.
  void ReadPath(const std::string& path, ReadResult& out) {
    ui_.ui().ClearRecords();
    out.result = ReadAdl(path, out.project, out.sources);
    out.messages = ui_.ui().Messages();
    for (const auto& track : out.project.tracks)
      for (const auto& event : track->events) out.events.push_back(event.get());
  }

  test::TempDir dir_;
  test::ScriptedUiScope ui_;
};

struct ReaderCase {
  const char* name;
  std::string body;  // what follows the head
  std::function<void(const ReadResult&)> check;
};

TEST_F(AdlReaderTest, WhatEachLineDoes) {
  const std::string at1 = "00.00.01.00/0000", at2 = "00.00.02.00/0000", at3 = "00.00.03.00/0000";
  const std::vector<ReaderCase> cases = {
      {"an entry on two tracks gives one Event per track, the channel following the track",
       EventList("(Entry) 0001 " + Cut("0001", "1~2", "1~2", at1, at2, at3)),
       [](const ReadResult& r) {
         // In at 1 s, destination 2 s to 3 s on tracks and channels 1~2: two events, destination
         // 96000, length 48000, offset 48000. The 1-based track and channel numbers become
         // 0-based, so track i plays channel i.
         ASSERT_EQ(r.events.size(), 2u);
         for (uint16_t i = 0; i < 2; ++i) {
           const Event& e = *r.events[i];
           EXPECT_EQ(e.track, i);
           EXPECT_EQ(e.sourceChannel, i);
           EXPECT_EQ(e.sourceIndex, 1u);
           EXPECT_EQ(e.destination, 2 * kSecond);
           EXPECT_EQ(e.length, kSecond);
           EXPECT_EQ(e.sourceOffset, kSecond);
           EXPECT_EQ(e.kind, kEventClip);
         }
         // The head names no frame rate, so the rate comes from the timecodes read.
         EXPECT_EQ(r.project.frameRateCode, kFrameRate25);
       }},
      {"an entry through midnight starts before zero",
       EventList("(Entry) 1 " + Cut("1", "1", "1", at1, "23.59.59.00/0000", at1, "M")),
       [](const ReadResult& r) {
         ASSERT_EQ(r.events.size(), 1u);
         EXPECT_EQ(static_cast<int64_t>(r.events[0]->destination), -static_cast<int64_t>(kSecond));
         EXPECT_EQ(r.events[0]->length, 2 * kSecond);
         EXPECT_EQ(r.events[0]->mFlag, 1u);
       }},
      {"a second Infade replaces the first; fades, the curves our writer writes, gain and name",
       EventList("(Entry) 1 " + Cut("1", "1", "1", at1, at1, at3) +
                 "\r\n (Infade) 00.00.00.10/0000 LIN _ _ _"
                 "\r\n (Infade) 00.00.00.05/0000 CURVE -60.0 -40.0 -20.0"
                 "\r\n (Outfade) 00.00.00.02/0000 CURVE -0.7 -3.0 -8.3"
                 "\r\n (Gain) _ -3.5\r\n (Rem) NAME \"Clip name\""),
       [](const ReadResult& r) {
         ASSERT_EQ(r.events.size(), 1u);
         const Event& e = *r.events[0];
         // The later 5-frame Infade replaces the 10-frame one: 5 × 1920 = 9600 samples. The
         // Outfade is 2 × 1920 = 3840, and a gain of -3.5 dB is stored as -350 hundredths.
         EXPECT_EQ(e.fadeInLength, 5 * kFrame);
         EXPECT_EQ(e.fadeOutLength, 2 * kFrame);
         EXPECT_EQ(e.fadeInShape, 1u);
         EXPECT_EQ(e.fadeOutShape, 2u);
         EXPECT_EQ(e.gain, -350);
         EXPECT_EQ(e.name, "Clip name");
         EXPECT_EQ(e.mFlag, 0u);
       }},
      {"lines of an entry before its Cut still count",
       EventList("(Entry) 1 (Infade) 00.00.00.03/0000 LIN _ _ _ (Rem) NAME \"Early\" " +
                 Cut("1", "1", "1", at1, at1, at3)),
       [](const ReadResult& r) {
         ASSERT_EQ(r.events.size(), 1u);
         // A fade and a name given before the Cut are applied once the Cut creates the event.
         EXPECT_EQ(r.events[0]->fadeInLength, 3 * kFrame);
         EXPECT_EQ(r.events[0]->name, "Early");
       }},
      {"a word where the clip name belongs gives No Name; other remarks do nothing",
       EventList("(Entry) 1 " + Cut("1", "1", "1", at1, at1, at3) + " (Rem) NAME Bare (Rem) OTHER \"x\""),
       [](const ReadResult& r) {
         ASSERT_EQ(r.events.size(), 1u);
         // NAME followed by an unquoted word gives "No Name", and the OTHER remark leaves the name
         // alone.
         EXPECT_EQ(r.events[0]->name, "No Name");
       }},
      {"the source offset counts from the source's time reference",
       EventList("(Entry) 1 " + Cut("2", "1", "1", "00.00.12.00/0000", at1, at3) + " (Entry) 2 " +
                 Cut("2", "1", "1", "00.00.05.00/0000", at3, "00.00.04.00/0000")),
       [](const ReadResult& r) {
         ASSERT_EQ(r.events.size(), 2u);
         // Source 2 starts at 10 s, so an in point of 12 s is 2 s into the file. An in point of 5
         // s lies before the source's start and gives 0.
         EXPECT_EQ(r.events[0]->sourceOffset, 2 * kSecond);
         EXPECT_EQ(r.events[1]->sourceOffset, 0u);
         ASSERT_NE(FindSource(r.sources, 2), nullptr);
         EXPECT_EQ(FindSource(r.sources, 2)->timeReference, 10 * kSecond);
         EXPECT_EQ(FindSource(r.sources, 1)->timeReference, 0u);
       }},
      {"a cut whose source has no Source, or that names a file, adds nothing",
       EventList("(Entry) 1 " + Cut("9", "1", "1", at1, at1, at3) +
                 " (Entry) 2 (Cut) F \"a.wav\" 1 1 " + at1 + " " + at1 + " " + at3 + " _" +
                 " (Entry) 3 (Cut) X 1 1 1 " + at1 + " " + at1 + " " + at3 + " _"),
       [](const ReadResult& r) { EXPECT_TRUE(r.events.empty()); }},
      {"a bad value stops the reading at its line and keeps what came before",
       EventList("(Entry) 1 " + Cut("1", "1", "1", at1, at1, at3) + "\r\n(Entry) 2 " +
                 Cut("1", "1", "(Two)", at1, at1, at3) + "\r\n(Entry) 3 " + Cut("1", "1", "1", at1, at1, at3)),
       [](const ReadResult& r) {
         // "(Two)" is no track number, so reading stops at entry 2. The result stays 0 and entry 1
         // is kept; entry 2 stands on the file's eleventh line.
         EXPECT_EQ(r.result, 0);
         EXPECT_EQ(r.events.size(), 1u);
         // The user learns that the project was cut short, and where.
         ASSERT_EQ(r.messages.size(), 1u);
         EXPECT_EQ(r.messages[0].caption, "AES31 Import");
         EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
         EXPECT_NE(r.messages[0].text.find("line 11"), std::string::npos) << r.messages[0].text;
       }},
      {"a remark of any length is free text and the reading goes on after it",
       EventList("(Entry) 1 " + Cut("1", "1", "1", at1, at1, at3) + "\r\n(Rem) SOURCE_FILE_NAME \"long remark\"" +
                 "\r\n(Rem) \"quoted\"\r\n(Entry) 2 " + Cut("1", "1", "1", at1, at1, at3)),
       [](const ReadResult& r) {
         // Both remarks are skipped as free text, so both entries are read and no warning is
         // raised.
         EXPECT_EQ(r.result, 0);
         EXPECT_EQ(r.events.size(), 2u);
         EXPECT_TRUE(r.messages.empty());
       }},
      {"VERSION, PAN_LIST, MUTE_LIST and unknown blocks have no effect",
       // A word runs on to the next blank, so close tags after words stand apart.
       "<VERSION>(ADL_ID) \"x\" (PROJ_TITLE) \"Not this\"</VERSION>"
       "<PAN_LIST>(PP) 1 2 3 </PAN_LIST><MUTE_LIST>(MP) 1 2 </MUTE_LIST>"
       "<FOO><BAR>(Entry) 1 </BAR></FOO><PROJECT>(PROJ_TITLE) \"This\"</PROJECT>",
       [](const ReadResult& r) {
         // Only PROJECT's PROJ_TITLE counts; the title inside VERSION and the Entry inside the
         // unknown FOO and BAR blocks change nothing.
         EXPECT_EQ(r.project.title, "This");
         EXPECT_TRUE(r.events.empty());
         EXPECT_EQ(r.project.trackCount, 0u);
       }},
      {"tracks, sample rate and fader points",
       "<SEQUENCE>(SEQ_SAMPLE_RATE) S44100 </SEQUENCE>"
       "<TRACKLIST>(Track) 1 \"Dia\" (Track) 3 \"Mus\" (Track) 2 \"\" (Track) 70000 \"Too far\"</TRACKLIST>"
       "<FADER_LIST>(FP) 3 00.00.01.00/0000 -3.5 (FP) 3 00.00.02.00/0000 0.0 (FP) 1 00.00.00.00/0000 2.5"
       " </FADER_LIST>",
       [](const ReadResult& r) {
         // The body's SEQUENCE block comes after the head's, and its S44100 replaces S48000. Track
         // 70000 is dropped, so trackCount is 3. Only tracks 1 and 3 get track objects, at indices
         // 0 and 2.
         EXPECT_EQ(r.project.sampleRateCode, kSampleRate44100);
         EXPECT_EQ(r.project.trackCount, 3u);
         ASSERT_EQ(r.project.tracks.size(), 2u);
         EXPECT_EQ(*GetTrackName(r.project, 0), "Dia");
         EXPECT_EQ(*GetTrackName(r.project, 2), "Mus");
         ASSERT_EQ(GetGainPointCount(r.project, 2), 2u);
         // One second at 48 kHz is one second in the 44.1 kHz project.
         EXPECT_EQ(GetGainPoints(r.project, 2)[0].position, 44100u);
         // FP levels are stored in hundredths: -3.5 gives -350 and 2.5 gives 250. FP track 3 maps
         // to index 2 and FP track 1 to index 0.
         EXPECT_EQ(GetGainPoints(r.project, 2)[0].level, -350);
         EXPECT_EQ(GetGainPoints(r.project, 2)[1].level, 0);
         ASSERT_EQ(GetGainPointCount(r.project, 0), 1u);
         EXPECT_EQ(GetGainPoints(r.project, 0)[0].level, 250);
       }},
      {"the end of the file inside a known block commits the last entry",
       "<EVENT_LIST>(Entry) 1 " + Cut("1", "1", "1", at1, at1, at3),
       [](const ReadResult& r) {
         // The file ends inside EVENT_LIST with no close tags; the pending entry is still
         // committed and the read succeeds.
         EXPECT_EQ(r.result, 0);
         EXPECT_EQ(r.events.size(), 1u);
       }},
      {"destination tracks past the model's track range are not wrapped onto others",
       EventList("(Entry) 1 " + Cut("1", "1", "65535~70000", at1, at1, at3)),
       [](const ReadResult& r) {
         // Of tracks 65535 to 70000, only 65535 and 65536 fit; they are stored 0-based as 65534
         // and 65535, and the rest make no event.
         ASSERT_EQ(r.events.size(), 2u);
         EXPECT_EQ(r.events[0]->track, 65534u);
         EXPECT_EQ(r.events[1]->track, 65535u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadResult r;
    // Each case reads its own fresh ReadResult from the head, its body and a closing ADL tag;
    // every case must give 0 before its own check runs.
    Read(std::string(kHead) + c.body + "</ADL>", r);
    EXPECT_EQ(r.result, 0);
    c.check(r);
  }
}

TEST_F(AdlReaderTest, UrlForms) {
  SourceList sources;
  struct Case {
    const char* url;
    const char* path;
  };
  // A volume label gives a mount point on Linux and a drive on Windows; a
  // label no volume carries stays a folder on Linux and is dropped on
  // Windows, where the rest stays rooted on the current drive.
  const bool windows = test::WindowsPaths();
  // One known label, MyDisk, maps to E: on Windows and to /mnt/disk elsewhere.
  sources.volumes.push_back(VolumeInfo{"MyDisk", windows ? "E:" : "/mnt/disk"});
  // %20 and %25 decode to a space and a percent sign. A URL naming only a drive gets the name
  // Audio File. With an empty host, only the URL:file: prefix is removed, and a text without that
  // prefix is returned unchanged.
  const Case cases[] = {
      {"URL:file://localhost/C:/Audio/a.wav", windows ? "C:\\Audio\\a.wav" : "C:/Audio/a.wav"},
      {"URL:file://localhost/MyDisk/x/a.wav", windows ? "E:\\x\\a.wav" : "/mnt/disk/x/a.wav"},
      {"URL:file://localhost/NoSuchLabel/a.wav", windows ? "\\a.wav" : "/NoSuchLabel/a.wav"},
      {"URL:file://localhost/home/a%20b/c%25.wav", windows ? "\\a b\\c%.wav" : "/home/a b/c%.wav"},
      {"URL:file://localhost/D:/", windows ? "D:\\Audio File" : "D:/Audio File"},
      {"URL:file:///tmp/a.wav", "///tmp/a.wav"},
      {"C:/plain.wav", "C:/plain.wav"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlToPath(sources, c.url), c.path) << c.url;
}

TEST_F(AdlReaderTest, SourcesWithoutAFolderAreNotAdded) {
  ReadResult r;
  // Source 1's URL has no folder, so it is left out. Source 2, of kind E, is added and reports one
  // channel.
  Read("<ADL><SOURCE_INDEX>(Index) 1 (F) \"URL:file:bare.wav\" _ _ (Index) 2 (E) "
       "\"URL:file://localhost/C:/x.wav\" _ _ </SOURCE_INDEX></ADL>",
       r);
  EXPECT_EQ(r.result, 0);
  ASSERT_EQ(CountSources(r.sources), 1u);
  EXPECT_EQ(r.sources.sources[0]->index, 2u);
  EXPECT_EQ(r.sources.sources[0]->path, test::NativePath("C:/x.wav"));
  EXPECT_EQ(r.sources.sources[0]->channelCount, 1u);
}

TEST_F(AdlReaderTest, BadFilesGiveAMessageWithTheLineOrSucceedWithWhatCameFirst) {
  struct Case {
    const char* name;
    std::string text;
    int32_t result;
    std::string message;  // empty: none
  };
  // A fixed seed makes the 8192 bytes of garbage the same on every run.
  std::mt19937 random(4);
  std::string garbage(8192, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  const std::vector<Case> cases = {
      {"empty file", "", 0, ""},
      {"only a comment", "/* nothing here */", 0, ""},
      {"unterminated VERSION block", "<ADL>\r\n<VERSION>\r\n  (ADL_ID) x\r\n", 1, "Error reading AES31 ADL\n\nLine 3"},
      {"close tag of another name in a skipped block", "<ADL>\n<VERSION>\n</VERS>\n</ADL>", 1,
       "Error reading AES31 ADL\n\nLine 2"},
      {"close tag of another name in a known block", "<ADL><PROJECT>(PROJ_TITLE) \"T\"</PROJ></PROJECT></ADL>", 0,
       ""},
      {"lines of 10,000 characters",
       "<ADL><PROJECT>(PROJ_TITLE) \"" + std::string(10000, 't') + "\"</PROJECT><EVENT_LIST>" +
           std::string(10000, 'w') + "</EVENT_LIST></ADL>",
       0,
       "AES31 ADL read only up to line 1: a value there could not be read. What came before it is kept; the rest is "
       "left out."},
      {"binary garbage", garbage, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadResult r;
    Read(c.text, r);
    // A negative expected result marks the garbage case. Either 0 or 1 is accepted, but the read
    // must end, and a 1 must come with a message that starts with the error text; rfind at
    // position 0 tests that prefix.
    if (c.result < 0) {  // either outcome is fine; it must end and say why if it fails
      ASSERT_TRUE(r.result == 0 || r.result == 1);
      if (r.result == 1) {
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].text.rfind("Error reading AES31 ADL\n\nLine ", 0), 0u);
      }
      continue;
    }
    EXPECT_EQ(r.result, c.result);
    if (c.message.empty()) {
      EXPECT_TRUE(r.messages.empty());
    } else {
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0].text, c.message);
      EXPECT_EQ(r.messages[0].caption, "AES31 Import");
      EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    }
  }
}

TEST_F(AdlReaderTest, LongTitleKeepsItsFirst255Characters) {
  ReadResult r;
  // A 300-character title is cut to its first 255 characters.
  Read("<ADL><PROJECT>(PROJ_TITLE) \"" + std::string(300, 't') + "\"</PROJECT></ADL>", r);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.project.title, std::string(255, 't'));
}

TEST_F(AdlReaderTest, FilesThatCannotBeOpenedAreReported) {
  // Failures no permission can bypass, so that they are met under any
  // account: no such file, a folder, and a path that runs on below a
  // regular file (the system refuses it as no folder, administrators too);
  // and things that are no regular file: a pipe (which would block) and a device.
  const std::string regular = test::WriteAdlText(dir_, "<ADL></ADL>", "regular.adl");
  std::vector<std::string> paths = test::PathsOfNoRegularFile(dir_);
  ASSERT_FALSE(paths.empty());
  // A missing file, a folder and a path that continues below a regular file, added to the pipe or
  // device paths above.
  for (const std::string& path : {(dir_ / "missing.adl").string(), dir_.path().string(), regular + "/inside.adl"})
    paths.push_back(path);
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    ReadResult r;
    ReadPath(path, r);
    // Each failure gives 1 and a single message that names the exact path passed in.
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Failed to open AES31 ADL: " + path);
    EXPECT_EQ(r.messages[0].caption, "AES31 Import");
  }
}

TEST_F(AdlReaderTest, ReadsTheAdlOfAnotherProgram) {
  TOVAK_REQUIRE_SAMPLES();
  ReadResult r;
  ReadPath(test::SamplePath("adl/example-output.adl").string(), r);
  ASSERT_EQ(r.result, 0);
  // Its timecodes carry the default rate characters against its 25 fps,
  // S44100 SEQUENCE block: read at the block's rates, with one warning.
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text,
            "Timecodes read at the SEQUENCE block's rates, against their own rate characters: 12; first at line 34: "
            "\"00:00:09:24/0000\" names 29.97 fps and S48000, the SEQUENCE block 25 fps and S44100");
  EXPECT_EQ(r.project.frameRateCode, kFrameRate25);
  EXPECT_EQ(r.events[0]->length, 441000u);  // 10 seconds at 44.1 kHz
  EXPECT_EQ(r.project.title, "Node Example");
  EXPECT_EQ(r.project.sampleRateCode, kSampleRate44100);
  ASSERT_EQ(CountSources(r.sources), 3u);
  EXPECT_EQ(FindSource(r.sources, 1)->path, test::NativePath("C:/Audio Files/filename1.wav"));
  EXPECT_EQ(FindSource(r.sources, 3)->path, test::NativePath("C:/Audio Files/filename3.wav"));
  // Four entries, each on tracks 1 and 2.
  ASSERT_EQ(r.events.size(), 8u);
  EXPECT_EQ(r.project.trackCount, 2u);
  const char* names[] = {"Label1", "Label2", "Label3", "Label4"};
  const uint32_t sourcesPlayed[] = {1, 2, 3, 2};
  // The events are flattened track by track, so track t's i-th event is at t × 4 + i. On each
  // track, every event starts where the one before it ends.
  for (size_t track = 0; track < 2; ++track) {
    for (size_t i = 0; i < 4; ++i) {
      const Event& event = *r.events[track * 4 + i];
      EXPECT_EQ(event.track, track);
      EXPECT_EQ(event.sourceChannel, track);
      EXPECT_EQ(event.name, names[i]);
      EXPECT_EQ(event.sourceIndex, sourcesPlayed[i]);
      if (i > 0) {
        const Event& before = *r.events[track * 4 + i - 1];
        EXPECT_EQ(event.destination, before.destination + before.length);
      }
    }
  }
}

}  // namespace
}  // namespace tovak
