// What tovakomf says about FIFOs, devices and files the user may not read:
// each reason once, on standard error, in the system's words.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_runner.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

// Each case must fail with exit code 1, exactly one line of reason on standard error and nothing
// on standard output. The import case also names `out` as its destination, which is checked after
// the loop.
TEST(InputErrorsTest, FifosAndDevicesAreRefusedWithTheirReasonAtOnce) {
  TempDir dir;
  const std::string fifo = (dir / "pipe").string();
  const std::string out = (dir / "out").string();
  // Mode 0600 lets only the owner read and write. The assertion stops the test if the FIFO cannot
  // be made, because two of the three cases depend on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"inspect", fifo}, "tovakomf: cannot read " + fifo + ": it is a FIFO, not a file\n"},
      {{"inspect", "/dev/null"}, "tovakomf: cannot read /dev/null: it is a character device, not a file\n"},
      {{"import", fifo, out}, "tovakomf: cannot read " + fifo + ": it is a FIFO, not a file\n"},
  };
  for (const Case& c : cases) {
    // The trace names the command and its first path, so a failed expectation shows which case it
    // came from.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const HostRun run = RunHost(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // The refused import must not create its destination file.
  EXPECT_FALSE(fs::exists(out));
}

TEST(InputErrorsTest, AFileTheUserMayNotReadIsRefusedWithTheSystemsReason) {
  // A process whose effective user is root can still open a file with mode 0, so the refusal this
  // test expects would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
  TempDir dir;
  const std::string locked = (dir / "locked.omf").string();
  WriteFileText(locked, "secret");
  // Mode 0 removes every permission, the owner's read included, so opening the file fails with the
  // system's "Permission denied".
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const HostRun run = RunHost({"inspect", locked});
  EXPECT_EQ(run.exitCode, 1);
  // A refused open is reported as "cannot open" followed by the system's message. Compare the FIFO
  // cases, which say "cannot read" and give the host's own reason.
  EXPECT_EQ(run.err, "tovakomf: cannot open " + locked + ": Permission denied\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace tovak::test
