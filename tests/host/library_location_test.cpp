// Which library an installed or copied tovakomf loads when none is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_runner.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

// A copy of the built stand-in in <root>/prefix/bin, as an install puts it,
// and a working folder holding a stray file named like the library.
class InstalledHost {
 public:
  InstalledHost() {
    root_ = fs::canonical(dir_.path());
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "work");
    Place(TOVAK_HOST_PATH, root_ / "prefix" / "bin" / "tovakomf");
    WriteFileText(root_ / "work" / "libTovakOMF.so", "not a library");
  }

  // Puts the built library at `relative` under the prefix.
  fs::path AddLibrary(const std::string& relative) {
    const fs::path target = root_ / "prefix" / relative;
    fs::create_directories(target.parent_path());
    Place(TOVAK_LIBRARY_PATH, target);
    return target;
  }

  const fs::path& root() const { return root_; }

  // `tovakomf info` run by its bare name through PATH, from the working folder.
  HostRun Info() const {
    HostRunOptions options;
    options.executable = "tovakomf";
    options.throughPath = true;
    options.workingFolder = (root_ / "work").string();
    options.environment = {{"PATH", (root_ / "prefix" / "bin").string() + ":/usr/bin:/bin"}};
    return RunHost({"info"}, options);
  }

 private:
  // A hard link where the file system allows one, else a copy.
  static void Place(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to);
  }

  TempDir dir_;
  fs::path root_;
};

std::string LibraryLine(const fs::path& path) { return "library:        " + path.string() + "\n"; }

TEST(LibraryLocationTest, InstalledHostLoadsTheLibraryOfItsOwnInstall) {
  struct Case {
    const char* name;
    std::vector<std::string> libraries;  // placed under the prefix
    std::string expected;                // the one loaded
  };
  std::vector<Case> cases = {
      {"beside the executable", {"bin/libTovakOMF.so"}, "bin/libTovakOMF.so"},
      {"in ../lib", {"lib/libTovakOMF.so"}, "lib/libTovakOMF.so"},
      {"beside wins over ../lib", {"lib/libTovakOMF.so", "bin/libTovakOMF.so"}, "bin/libTovakOMF.so"},
  };
  const std::string arch = TOVAK_LIBRARY_ARCHITECTURE;
  if (!arch.empty()) {
    cases.push_back({"in ../lib/<multiarch>", {"lib/" + arch + "/libTovakOMF.so"}, "lib/" + arch + "/libTovakOMF.so"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledHost host;
    for (const std::string& library : c.libraries) host.AddLibrary(library);
    const HostRun run = host.Info();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(LibraryLine(host.root() / "prefix" / c.expected)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("version:        0.3.11.0\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(LibraryLocationTest, ASymbolicLinkToTheHostFindsTheLibraryOfTheRealFile) {
  InstalledHost host;
  const fs::path library = host.AddLibrary("lib/libTovakOMF.so");
  fs::create_directories(host.root() / "links");
  fs::create_symlink(host.root() / "prefix" / "bin" / "tovakomf", host.root() / "links" / "tovakomf");
  HostRunOptions options;
  options.executable = (host.root() / "links" / "tovakomf").string();
  options.workingFolder = (host.root() / "links").string();
  const HostRun run = RunHost({"info"}, options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(LibraryLine(library)), std::string::npos) << run.out;
}

TEST(LibraryLocationTest, HostWithoutAnInstalledLibraryFallsBackToItsBuildTree) {
  InstalledHost host;
  const HostRun run = host.Info();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(LibraryLine(fs::path(TOVAK_LIBRARY_PATH).lexically_normal())), std::string::npos)
      << run.out;
}

TEST(LibraryLocationTest, ANamedLibraryIsLoadedOrRefusedWithTheReason) {
  TempDir dir;
  const fs::path missing = dir / "nowhere.so";
  const fs::path bogus = dir / "libTovakOMF.so";
  WriteFileText(bogus, "not a library");

  HostRun run = RunHost({"info", "--library", missing.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "tovakomf: cannot open " + missing.string() + ": No such file or directory\n");
  EXPECT_EQ(run.out, "");

  HostRunOptions options;
  options.environment = {{"TOVAKOMF_LIBRARY", bogus.string()}};
  run = RunHost({"info"}, options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("tovakomf: cannot load " + bogus.string() + ": ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");

  run = RunHost({"info", "--library", TOVAK_LIBRARY_PATH}, options);  // the option wins over the variable
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(LibraryLine(TOVAK_LIBRARY_PATH)), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tovak::test
