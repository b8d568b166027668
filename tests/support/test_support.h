// Helpers shared by the test programs.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovak::test {

// Folder of the third-party sample files, or an empty path when it is absent.
// TOVAK_SAMPLES in the environment overrides the folder the build recorded.
std::filesystem::path SamplesDir();

// Full path of a sample file; empty when the samples folder is absent.
std::filesystem::path SamplePath(const std::string& relative);

// A fresh, empty temporary folder for one test, removed by its destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::filesystem::path& path, const std::string& text);

// Paths of things that are no regular file and that every reader must refuse
// at once (a FIFO would block, a device never ends): made in `dir` where the
// system needs them made.
std::vector<std::string> PathsOfNoRegularFile(const TempDir& dir);

// True where paths read from URLs and joined by the product take Windows's
// backslashes; the few expectations that differ beyond the separator ask it.
bool WindowsPaths();

// A path written with '/' as it reads on this system: backslashes instead on
// Windows.
std::string NativePath(std::string path);

// A local path as it stands in a file URL after the host: '/' between
// folders and one '/' before it all ("/C:/Media/a.wav" for C:\Media\a.wav).
std::string UrlPathOf(std::string path);

// The UTF-8 text of a path, as the product takes paths.
std::string Utf8(const std::filesystem::path& path);

}  // namespace tovak::test

// Skips the current test when the sample folder is absent.
#define TOVAK_REQUIRE_SAMPLES()                                        \
  do {                                                                 \
    if (::tovak::test::SamplesDir().empty())                           \
      GTEST_SKIP() << "sample folder not present (set TOVAK_SAMPLES)"; \
  } while (0)
