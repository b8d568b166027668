// Expected `inspect` listings, text and --json, of small files our own code
// wrote, kept in tests/host/data/listings and reviewed as diffs. After a
// change to the listings, regenerate them with
//   TOVAK_UPDATE_GOLDENS=1 build/tests/test_host --gtest_filter='InspectGolden*'
// (for the goldens of Windows, tests/test_host.exe the same way under wine)
// and review the diff against the fixture before committing it. A fixture
// OMF file that is missing is made again in that run (with new MobIDs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host_runner.h"
#include "omf_import/import_fixture.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenFolder = fs::path(TOVAK_SOURCE_DIR) / "tests/host/data/listings";

bool Updating() {
  const char* value = std::getenv("TOVAK_UPDATE_GOLDENS");
  return value && std::string(value) == "1";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// At 25 edit units a second from 01:00:00:00: an embedded clip, a dissolve,
// a clip of a media file that is not there, a filler, and the embedded
// media again.
void MakeCut(const fs::path& path, omfFileRev_t revision) {
  OmfBuilder b(path.string(), revision, {25, 1});
  const omfUID_t take = b.EmbeddedMaster("take", 100);
  const omfUID_t gone = b.ExternalMaster("gone", "gone.wav", false, 400);
  omfMobObj_t comp = b.Composition("Cut");
  omfSegObj_t sequence = b.SoundTrack(comp, 1);
  b.Clip(sequence, take, 1, 0, 50);
  b.Dissolve(sequence, 10, 5);
  b.Clip(sequence, gone, 1, 25, 40);
  b.Filler(sequence, 20);
  b.Clip(sequence, take, 1, 10, 30);
  b.Timecode(comp, 2, "01:00:00:00", 25);
  b.Close();
  ASSERT_TRUE(b.ok());
}

struct GoldenCase {
  fs::path folder;  // the fixture's folder, where tovakomf runs
  std::string name;
  std::function<void(const fs::path&)> make;  // none for a fixture kept elsewhere
  // The listing holds paths read from URLs, which each system gives with its
  // own separators: Windows has goldens of its own, named NAME.win32.txt.
  bool pathsOfTheSystem = false;
};

std::string GoldenName(const GoldenCase& c, const char* suffix) {
  const bool windows = TestPathSeparator() == '\\';
  return c.name + (c.pathsOfTheSystem && windows ? ".win32" : "") + suffix;
}

TEST(InspectGolden, ListingsOfOurOwnFilesMatchTheReviewedGoldens) {
  const GoldenCase cases[] = {
      {kGoldenFolder, "cut2x.omf", [](const fs::path& p) { MakeCut(p, kOmfRev2x); }},
      {kGoldenFolder, "cut1x.omf", [](const fs::path& p) { MakeCut(p, kOmfRev1x); }},
      {fs::path(TOVAK_SOURCE_DIR) / "tests/adl/data", "golden.adl", nullptr, true},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path fixture = c.folder / c.name;
    if (!fs::exists(fixture)) {
      ASSERT_TRUE(Updating() && c.make) << "missing fixture " << fixture;
      c.make(fixture);
    }
    for (const char* suffix : {".txt", ".json"}) {
      HostRunOptions options;
      options.workingFolder = c.folder.string();
      const bool json = std::string(suffix) == ".json";
      const HostRun run = RunHost(json ? std::vector<std::string>{"inspect", "--json", c.name}
                                       : std::vector<std::string>{"inspect", c.name},
                                  options);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const fs::path golden = kGoldenFolder / GoldenName(c, suffix);
      if (Updating()) {
        WriteFileText(golden, run.out);
        continue;
      }
      ASSERT_TRUE(fs::exists(golden)) << "missing golden " << golden;
      EXPECT_EQ(run.out, ReadText(golden))
          << "the listing differs from " << golden
          << "; if the change is meant, regenerate with TOVAK_UPDATE_GOLDENS=1 and review the diff";
    }
  }
}

}  // namespace
}  // namespace tovak::test
