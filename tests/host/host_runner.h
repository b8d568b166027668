// Runs the built tovakomf as a user would, in its own process, with its
// standard output and standard error captured apart.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tovak::test {

struct HostRun {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

struct HostRunOptions {
  std::string executable = TOVAK_HOST_PATH;
  // Runs `executable` as a bare name found through PATH, as a shell does.
  bool throughPath = false;
  std::string workingFolder;  // empty: the test's own
  // Set in the environment on top of the test's, after TOVAK_UI is set to
  // "noninteractive", LC_ALL to "C" and TOVAKOMF_LIBRARY removed.
  std::vector<std::pair<std::string, std::string>> environment;
};

HostRun RunHost(const std::vector<std::string>& args, const HostRunOptions& options = {});

}  // namespace tovak::test
