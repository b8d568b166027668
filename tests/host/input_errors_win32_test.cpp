// What tovakomf.exe says about device names, which name a device in every
// folder and with any extension on Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runner.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

TEST(InputErrorsTest, DevicesAreRefusedWithTheirReasonAtOnce) {
  TempDir dir;
  char paths[8][512];
  const size_t count = TestPathsOfNoRegularFile(dir.path().string().c_str(), &paths[0][0], 8, 512);
  ASSERT_GT(count, 0u);
  const std::string out = (dir / "out").string();
  for (size_t i = 0; i < count; ++i) {
    const std::string device = paths[i];
    SCOPED_TRACE(device);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"inspect", device},
                                                 std::vector<std::string>{"import", device, out},
                                                 std::vector<std::string>{"info", "--library", device}}) {
      const HostRun run = RunHost(args);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "tovakomf: cannot read " + device + ": it is a device, not a file\n");
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace tovak::test
