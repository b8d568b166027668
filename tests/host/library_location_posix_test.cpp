// Which library tovakomf loads from the library folders of a POSIX install,
// and through a symbolic link to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installed_host.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

// Each case builds a fresh InstalledHost, so libraries placed for one case cannot be found by the
// next. The host runs by its bare name through PATH from a working folder that holds a stray file
// named like the library. A library found under the prefix therefore comes from the host's own
// install, not from the working folder.
TEST(LibraryLocationTest, InstalledHostLoadsTheLibraryOfItsOwnInstall) {
  struct Case {
    const char* name;
    std::vector<std::string> libraries;  // placed under the prefix
    std::string expected;                // the one loaded
  };
  // In the second case both copies exist, and the one beside the host in bin must be loaded.
  std::vector<Case> cases = {
      {"in ../lib", {"lib/libTovakOMF.so"}, "lib/libTovakOMF.so"},
      {"beside wins over ../lib", {"lib/libTovakOMF.so", "bin/libTovakOMF.so"}, "bin/libTovakOMF.so"},
  };
  const std::string arch = TOVAK_LIBRARY_ARCHITECTURE;
  // An empty architecture adds no case. Otherwise the multiarch folder lib/<arch> is tried alone.
  if (!arch.empty()) {
    cases.push_back({"in ../lib/<multiarch>", {"lib/" + arch + "/libTovakOMF.so"}, "lib/" + arch + "/libTovakOMF.so"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledHost host;
    for (const std::string& library : c.libraries) host.AddLibrary(library);
    const HostRun run = host.Info();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // `root()` is canonical, so the expected line holds the absolute path with no symbolic links,
    // in the system's separators.
    EXPECT_NE(run.out.find(LibraryLine(host.root() / "prefix" / c.expected)), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(LibraryLocationTest, ASymbolicLinkToTheHostFindsTheLibraryOfTheRealFile) {
  InstalledHost host;
  const fs::path library = host.AddLibrary("lib/libTovakOMF.so");
  fs::create_directories(host.root() / "links");
  // The link lives outside the prefix, and its folder holds no library. The library in prefix/lib
  // is found only if the host looks beside the real file, prefix/bin/tovakomf, rather than beside
  // the link.
  fs::create_symlink(host.root() / "prefix" / "bin" / "tovakomf", host.root() / "links" / "tovakomf");
  HostRunOptions options;
  options.executable = (host.root() / "links" / "tovakomf").string();
  options.workingFolder = (host.root() / "links").string();
  const HostRun run = RunHost({"info"}, options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The expected line is the path AddLibrary returned, under the canonical root.
  EXPECT_NE(run.out.find(LibraryLine(library)), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tovak::test
