// `tovakomf inspect` of an ADL file says which sources' files exist, in text
// and in JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host_runner.h"
#include "omf_import/import_fixture.h"
#include "platform/urls.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

TEST(InspectAdl, SourcesWhoseFileDoesNotExistAreMarked) {
  TempDir dir;
  const std::string wav = (dir / "dialogue one.wav").string();
  // A real WAV is written, so the first source's file exists.
  WriteWav(wav, 48000, 1, 4800);
  std::ifstream in(TOVAK_SOURCE_DIR "/tests/adl/data/golden.adl", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string adl = text.str();
  // The golden ADL names its first source by this URL. Replacing it with the URL of the new WAV
  // makes that source exist, while the second source keeps a path that does not exist here.
  const std::string named = "URL:file://localhost/media/audio/dialogue one.wav";
  const size_t at = adl.find(named);
  // If the golden no longer contains the URL, the test stops here rather than passing npos to
  // `replace`, which would throw.
  ASSERT_NE(at, std::string::npos);
  adl.replace(at, named.size(), PathToAdlUrl(wav));
  WriteFileText(dir / "here.adl", adl);
  const std::string path = (dir / "here.adl").string();

  const HostRun run = RunHost({"inspect", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("  Source 1: \"" + wav + "\"\n"), std::string::npos) << run.out;
  // A path read from a URL is given with the system's separators.
  std::string other = "c:/TovakOMF/0002.wav";
  // The golden's second source reads as c:/TovakOMF/0002.wav. Swapping '/' for the system's
  // separator gives c:\TovakOMF\0002.wav on Windows and leaves it unchanged elsewhere.
  std::replace(other.begin(), other.end(), '/', TestPathSeparator());
  EXPECT_NE(run.out.find("  Source 2: \"" + other + "\" (file does not exist)\n"), std::string::npos) << run.out;

  // The JSON form must tell the same facts. The first source is present and the second is missing,
  // and the first event's source_path resolves to the same WAV path as the first source.
  const HostRun json = RunHost({"inspect", "--json", path});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json file = nlohmann::json::parse(json.out);
  ASSERT_EQ(file["sources"].size(), 2u);
  EXPECT_EQ(file["sources"][0]["path"], wav);
  EXPECT_EQ(file["sources"][0]["exists"], true);
  EXPECT_EQ(file["sources"][1]["exists"], false);
  EXPECT_EQ(file["events"][0]["source_path"], wav);
}

}  // namespace
}  // namespace tovak::test
