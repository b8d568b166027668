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

}  // namespace tovak::test

// Skips the current test when the sample folder is absent.
#define TOVAK_REQUIRE_SAMPLES()                                        \
  do {                                                                 \
    if (::tovak::test::SamplesDir().empty())                           \
      GTEST_SKIP() << "sample folder not present (set TOVAK_SAMPLES)"; \
  } while (0)
