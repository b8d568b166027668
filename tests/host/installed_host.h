// A copy of the built stand-in in <root>/prefix/bin, as an install puts it,
// and a working folder holding a stray file named like the library.
#pragma once
#include <filesystem>
#include <string>

#include "host_runner.h"
#include "support/test_support.h"

namespace tovak::test {

// The file names the build gave the stand-in and the library.
inline std::string HostFileName() { return std::filesystem::path(TOVAK_HOST_PATH).filename().string(); }
inline std::string LibraryFileName() { return std::filesystem::path(TOVAK_LIBRARY_PATH).filename().string(); }

class InstalledHost {
 public:
  InstalledHost() {
    namespace fs = std::filesystem;
    root_ = fs::canonical(dir_.path());
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "work");
    Place(TOVAK_HOST_PATH, root_ / "prefix" / "bin" / HostFileName());
    WriteFileText(root_ / "work" / LibraryFileName(), "not a library");
  }

  // Puts the built library at `relative` under the prefix.
  std::filesystem::path AddLibrary(const std::string& relative) {
    const std::filesystem::path target = root_ / "prefix" / relative;
    std::filesystem::create_directories(target.parent_path());
    Place(TOVAK_LIBRARY_PATH, target);
    return target;
  }

  const std::filesystem::path& root() const { return root_; }

  // `tovakomf info` run by its bare name through PATH, from the working folder.
  HostRun Info() const {
    HostRunOptions options;
    options.executable = "tovakomf";
    options.throughPath = true;
    options.workingFolder = (root_ / "work").string();
    options.environment = {{"PATH", (root_ / "prefix" / "bin").string()}};
    return RunHost({"info"}, options);
  }

 private:
  // A hard link where the file system allows one, else a copy.
  static void Place(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_hard_link(from, to, ec);
    if (ec) std::filesystem::copy_file(from, to);
  }

  TempDir dir_;
  std::filesystem::path root_;
};

// The line of `tovakomf info` naming the library, in the system's separators.
inline std::string LibraryLine(std::filesystem::path path) {
  return "library:        " + path.make_preferred().string() + "\n";
}

}  // namespace tovak::test
