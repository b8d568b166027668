// What tovakomf says when a file cannot be read or a conversion fails: each
// reason once, on standard error, in the system's words, without internal
// numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_runner.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

// The cases cover inspect, import, export and `info --library`. A folder gets the host's own
// reason after "cannot read". A path that does not exist gets "cannot open" followed by the
// system's message.
TEST(InputErrorsTest, FoldersAndMissingFilesAreRefusedWithTheirReasonAtOnce) {
  TempDir dir;
  const std::string folder = (dir / "folder").string();
  const std::string missing = (dir / "missing.omf").string();
  const std::string out = (dir / "out").string();
  // Only the folder is created. `missing.omf` never exists, so every case that names it fails to
  // open.
  fs::create_directory(folder);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"inspect", folder}, "tovakomf: cannot read " + folder + ": it is a folder, not a file\n"},
      {{"inspect", missing}, "tovakomf: cannot open " + missing + ": No such file or directory\n"},
      {{"import", missing, out}, "tovakomf: cannot open " + missing + ": No such file or directory\n"},
      {{"export", missing, out}, "tovakomf: cannot open " + missing + ": No such file or directory\n"},
      {{"export", folder, out}, "tovakomf: cannot read " + folder + ": it is a folder, not a file\n"},
      {{"info", "--library", folder}, "tovakomf: cannot read " + folder + ": it is a folder, not a file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const HostRun run = RunHost(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // The import and export cases both name `out` as their destination, and no refused run may leave
  // it behind.
  EXPECT_FALSE(fs::exists(out));
}

TEST(InputErrorsTest, AFileThatIsNotOmfIsReportedOnceOnStandardErrorOnly) {
  TempDir dir;
  const std::string path = (dir / "notes.omf").string();
  WriteFileText(path, "these are notes, not a composition");
  const HostRun run = RunHost({"inspect", path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  // The first newline must be the last character, which means the message is exactly one line and
  // ends with a newline.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
  // `rfind(prefix, 0)` returns 0 only when `err` starts with the prefix. It works as a starts-with
  // test.
  EXPECT_EQ(run.err.rfind("tovakomf: " + path + ": ", 0), 0u) << run.err;
  // The reason must mention OMF, but its exact wording is left open.
  EXPECT_NE(run.err.find("OMF"), std::string::npos) << run.err;
}

TEST(InputErrorsTest, FailedImportSaysSoWithoutNumbersAndWritesNothing) {
  TempDir dir;
  const std::string omf = (dir / "notes.omf").string();
  const std::string adl = (dir / "out.adl").string();
  WriteFileText(omf, "these are notes, not a composition");
  const HostRun run = RunHost({"import", omf, adl});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  const std::string last = "tovakomf: import failed; no ADL file was written\n";
  // Without this guard, a message shorter than `last` would make `size() - last.size()` wrap
  // around, and `substr` would throw instead of failing the check.
  ASSERT_GE(run.err.size(), last.size());
  // Only the closing line is fixed. Lines before it may carry the reason for the failure.
  EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
  // The word "result" must not appear anywhere on standard error. This matches the test's name:
  // the message carries no numbers.
  EXPECT_EQ(run.err.find("result"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(adl));
}

TEST(InputErrorsTest, ImportWhoseFileDialogIsCancelledIsAFailure) {
  TempDir dir;
  const std::string adl = (dir / "out.adl").string();
  // Going by the test's name, "-" in place of the input path means a file dialog. Here it ends
  // cancelled, which must count as a failure and write no ADL file.
  const HostRun run = RunHost({"import", "-", adl});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cancelled"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(adl));
}

}  // namespace
}  // namespace tovak::test
