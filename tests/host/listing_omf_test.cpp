// `tovakomf inspect` on OMF files made for each behaviour, as a user runs
// it: text and --json must tell the same facts. Expected positions, timecodes
// and levels are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "host_runner.h"
#include "omf_import/import_fixture.h"
#include "omf_import/raw_omf.h"
#include "platform/urls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

using Json = nlohmann::json;

// Object numbers depend on how the writer lays out the file; the listing's
// lines are compared without them.
std::string WithoutObjectNumbers(const std::string& text) { return std::regex_replace(text, std::regex(" #[0-9]+"), ""); }

// The checks are EXPECT rather than ASSERT, so the listing is still returned after a failed run
// and the caller's line checks report as well. Object numbers are stripped because they depend on
// how the writer laid out the file.
std::string InspectText(const std::string& path) {
  const HostRun run = RunHost({"inspect", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return WithoutObjectNumbers(run.out);
}

// Invalid JSON on standard output makes `parse` throw, which gtest reports as a failure of the
// test.
Json InspectJson(const std::string& path) {
  const HostRun run = RunHost({"inspect", "--json", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return Json::parse(run.out);
}

// Each expected line is found by substring, not compared as a whole line. An entry may therefore
// be just the tail of a line, such as "start 200; media embedded\n", or span several lines.
void ExpectLines(const std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
}

// The first mob with that name wins. On a miss the failure is recorded, and a reference to a
// function-local static empty object is returned so the reference stays valid after the return.
const Json& MobNamed(const Json& file, const std::string& name) {
  for (const Json& mob : file["mobs"])
    if (mob["name"] == name) return mob;
  ADD_FAILURE() << "no mob " << name;
  static const Json none = Json::object();
  return none;
}

// The segment of the mob's track with that ID.
const Json& TrackSegment(const Json& mob, int trackID) {
  // The first track with a matching track_id wins. A miss is handled as in MobNamed.
  for (const Json& track : mob["tracks"])
    if (track["track_id"] == trackID) return track["segment"];
  ADD_FAILURE() << "no track " << trackID;
  static const Json none = Json::object();
  return none;
}

// A sequence at 25 edit units a second with a timecode track starting at
// 01:00:00:00: clip 100, dissolve 10, clip 50, filler 20. The dissolve
// starts 10 before the first clip ends (at 90, 01:00:03:15, 3.6 s); the
// second clip starts with it; the filler at 90 + 50 = 140 (01:00:05:15).
TEST(InspectOmf, SegmentsAtTheirTimelinePositionsWithTimecodeAndSeconds) {
  // Both revisions are built from the same calls in a fresh folder and must list alike.
  for (omfFileRev_t revision : {kOmfRev2x, kOmfRev1x}) {
    SCOPED_TRACE(revision == kOmfRev2x ? "2.x" : "1.x");
    TempDir dir;
    const std::string path = (dir / "cut.omf").string();
    {
      OmfBuilder b(path, revision, {25, 1});
      // The master is 1000 long, so the second clip's span from 200 for 50 lies inside it.
      const omfUID_t take = b.EmbeddedMaster("take", 1000);
      omfMobObj_t comp = b.Composition("Cut");
      omfSegObj_t sequence = b.SoundTrack(comp, 1);
      b.Clip(sequence, take, 1, 0, 100);
      // The dissolve is 10 long with its cut point at 5. The listing shows this as "length 10
      // overlap 10 ... cut point 5".
      b.Dissolve(sequence, 10, 5);
      b.Clip(sequence, take, 1, 200, 50);
      b.Filler(sequence, 20);
      b.Timecode(comp, 2, "01:00:00:00", 25);
      b.Close();
      ASSERT_TRUE(b.ok());
    }
    const std::string text = InspectText(path);
    // The transition and the second clip share position 90 because the transition overlaps the
    // clip before it by its full length.
    ExpectLines(text, {
        "composition mob \"Cut\"",
        "  start timecode 01:00:00:00 at 25 fps\n",
        "      SCLP at 0 (01:00:00:00, 0.000 s) length 100 omfi:data:Sound",
        "      TRAN at 90 (01:00:03:15, 3.600 s) length 10 overlap 10 omfi:data:Sound cut point 5",
        "      SCLP at 90 (01:00:03:15, 3.600 s) length 50 omfi:data:Sound",
        "start 200; media embedded\n",
        "      FILL at 140 (01:00:05:15, 5.600 s) length 20 omfi:data:Sound\n",
    });
    const Json file = InspectJson(path);
    const Json& comp = MobNamed(file, "Cut");
    EXPECT_EQ(comp["kind"], "composition");
    // At 25 fps the timecode is expected to be non-drop.
    EXPECT_EQ(comp["start_timecode"], (Json{{"timecode", "01:00:00:00"}, {"fps", 25}, {"drop", false}}));
    const Json& parts = TrackSegment(comp, 1)["children"];
    // Track 1 holds the four components in order. The timecode lives on track 2 and is not among
    // them.
    ASSERT_EQ(parts.size(), 4u);
    const struct {
      const char* cls;
      int position;
      const char* timecode;
      double seconds;
    } expected[] = {{"SCLP", 0, "01:00:00:00", 0.0},
                    {"TRAN", 90, "01:00:03:15", 3.6},
                    {"SCLP", 90, "01:00:03:15", 3.6},
                    {"FILL", 140, "01:00:05:15", 5.6}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(parts[i]["class"], expected[i].cls);
      EXPECT_EQ(parts[i]["position"], expected[i].position);
      EXPECT_EQ(parts[i]["timecode"], expected[i].timecode);
      // `EXPECT_DOUBLE_EQ` allows a few units of rounding, for example in 90 / 25 = 3.6.
      EXPECT_DOUBLE_EQ(parts[i]["seconds"].get<double>(), expected[i].seconds);
    }
    EXPECT_EQ(parts[1]["overlap"], 10);
    EXPECT_EQ(parts[1]["cut_point"], 5);
    EXPECT_EQ(parts[2]["source"]["start"], 200);
    EXPECT_EQ(parts[2]["media"], "embedded");
  }
}

// Each clip of one composition plays media found or not found another way.
TEST(InspectOmf, ClipsWhoseMediaCannotBeFoundAreMarked) {
  TempDir dir;
  const std::string path = (dir / "media.omf").string();
  // beside.wav sits next to the OMF file. It is expected for the clip whose recorded path is
  // D:\Elsewhere\beside.wav, which does not exist.
  WriteWav(dir / "here.wav", 48000, 1, 100);
  WriteWav(dir / "beside.wav", 48000, 1, 100);
  {
    OmfBuilder b(path, kOmfRev2x);
    const omfUID_t embedded = b.EmbeddedMaster("inside", 1000);
    const omfUID_t here = b.ExternalMaster("here", (dir / "here.wav").string());
    const omfUID_t moved = b.ExternalMaster("moved", "D:\\Elsewhere\\beside.wav");
    const omfUID_t gone = b.ExternalMaster("gone", "/nonexistent/tovak/gone.wav");
    // This master names here.wav by a file URL instead of a path. The expected media for its clip
    // is the same herePath as the plain path gives.
    const omfUID_t url = b.ExternalMaster("url", PathToFileUrl((dir / "here.wav").string()), true);
    omfSegObj_t sequence = b.SoundTrack(b.Composition("Media"), 1);
    // The lengths 101 to 106 are all different, so each clip's line can be told apart in the
    // listing.
    b.Clip(sequence, embedded, 1, 0, 101);
    b.Clip(sequence, here, 1, 0, 102);
    b.Clip(sequence, moved, 1, 0, 103);
    b.Clip(sequence, gone, 1, 0, 104);
    // No master was made with MobID 7.7.7, so this clip's mob is reported as not in the file.
    b.Clip(sequence, omfUID_t{7, 7, 7}, 1, 0, 105);
    b.Clip(sequence, url, 1, 0, 106);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  const std::string text = InspectText(path);
  const std::string herePath = (dir / "here.wav").string(), besidePath = (dir / "beside.wav").string();
  ExpectLines(text, {
      "length 101 omfi:data:Sound -> mob",
      "start 0; media embedded\n",
      "start 0; media \"" + herePath + "\"\n",
      "start 0; media \"" + besidePath + "\"\n",
      "start 0; MEDIA MISSING: media file \"/nonexistent/tovak/gone.wav\" not found\n",
      "-> mob 7.7.7 track 1 start 0; MEDIA MISSING: mob 7.7.7 is not in this file\n",
  });
  const Json file = InspectJson(path);
  const Json& parts = TrackSegment(MobNamed(file, "Media"), 1)["children"];
  ASSERT_EQ(parts.size(), 6u);
  // Each pair is the expected `media` and `media_missing`, with null standing for an absent key.
  // Every clip has exactly one of the two.
  const std::pair<Json, Json> expected[] = {
      {"embedded", nullptr},
      {herePath, nullptr},
      {besidePath, nullptr},
      {nullptr, "media file \"/nonexistent/tovak/gone.wav\" not found"},
      {nullptr, "mob 7.7.7 is not in this file"},
      {herePath, nullptr},
  };
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // `contains` is checked first, so an absent key reads as null instead of being looked up.
    EXPECT_EQ(parts[i].contains("media") ? parts[i]["media"] : Json(nullptr), expected[i].first);
    EXPECT_EQ(parts[i].contains("media_missing") ? parts[i]["media_missing"] : Json(nullptr), expected[i].second);
  }
}

// A file that cannot be read prints nothing on standard output, in either
// form: its reason goes to standard error once.
TEST(InspectOmf, AFileThatIsNotOmfGivesItsReasonAndNoListing) {
  TempDir dir;
  const std::string path = (dir / "text.omf").string();
  WriteFileText(path, "not an omf file at all");
  // The text form and the JSON form must both fail the same way.
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    const HostRun run = RunHost(json ? std::vector<std::string>{"inspect", "--json", path}
                                     : std::vector<std::string>{"inspect", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The line must start with the host name, the path and "Not an OMF file: ". Its rest is left
    // open.
    EXPECT_EQ(run.err.rfind("tovakomf: " + path + ": Not an OMF file: ", 0), 0u) << run.err;
    // Exactly one newline means the reason is given once, on one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
}

}  // namespace
}  // namespace tovak::test
