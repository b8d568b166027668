// Which library an installed or copied tovakomf loads when none is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "installed_host.h"

namespace tovak::test {
namespace {

namespace fs = std::filesystem;

// The library is placed in prefix/bin, beside the copied host. The listing must name that copy,
// not the stray file in the working folder or the build tree.
TEST(LibraryLocationTest, InstalledHostLoadsTheLibraryBesideIt) {
  InstalledHost host;
  const fs::path library = host.AddLibrary("bin/" + LibraryFileName());
  const HostRun run = host.Info();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(LibraryLine(library)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("version:        0.3.11.0\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

// Nothing is added under the prefix, so the host is expected to load the library at the build's
// own path.
TEST(LibraryLocationTest, HostWithoutAnInstalledLibraryFallsBackToItsBuildTree) {
  InstalledHost host;
  const HostRun run = host.Info();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // `lexically_normal` removes `.` and `..` parts from the path the build gave, so it can match
  // the path the host prints.
  EXPECT_NE(run.out.find(LibraryLine(fs::path(TOVAK_LIBRARY_PATH).lexically_normal().make_preferred())),
            std::string::npos)
      << run.out;
}

// Three runs share one set of files. An `--library` path that is missing fails to open. A variable
// naming a file that is not a library fails to load, and the reason after the colon is left open.
// The option together with the variable succeeds.
TEST(LibraryLocationTest, ANamedLibraryIsLoadedOrRefusedWithTheReason) {
  TempDir dir;
  const fs::path missing = dir / "nowhere.so";
  const fs::path bogus = dir / LibraryFileName();
  WriteFileText(bogus, "not a library");

  HostRun run = RunHost({"info", "--library", missing.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "tovakomf: cannot open " + missing.string() + ": No such file or directory\n");
  EXPECT_EQ(run.out, "");

  // `options` keeps the variable pointing at the bogus file for the third run as well, so that
  // run's success shows the option took precedence.
  HostRunOptions options;
  options.environment = {{"TOVAKOMF_LIBRARY", bogus.string()}};
  run = RunHost({"info"}, options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("tovakomf: cannot load " + bogus.string() + ": ", 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");

  // The expected line is built by pasting the macro into the literal, so the path must be printed
  // exactly as given, not normalised.
  run = RunHost({"info", "--library", TOVAK_LIBRARY_PATH}, options);  // the option wins over the variable
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // A named library is shown as it was named.
  EXPECT_NE(run.out.find("library:        " TOVAK_LIBRARY_PATH "\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tovak::test
