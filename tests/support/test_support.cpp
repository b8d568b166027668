/*
 * Gives tests temporary folders, whole-file reads and writes, the sample folder, and path text in
 * the forms the product and file URLs take. The path helpers ask the per-system calls for the
 * separator, and the list of files that are no regular file copies out fixed-size slots that the
 * system layer fills.
 */
#include "support/test_support.h"

#include "support/system_calls.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tovak::test {

std::filesystem::path SamplesDir() {
  std::filesystem::path dir;
  // A set, non-empty TOVAK_SAMPLES wins; an empty one falls back to the folder the build recorded.
  if (const char* env = std::getenv("TOVAK_SAMPLES"); env && *env)
    dir = env;
  else
    dir = TOVAK_SAMPLES_DIR;
  std::error_code ec;
  // A folder that is missing or cannot be checked gives the empty path, which SamplePath and
  // TOVAK_REQUIRE_SAMPLES take as absent.
  if (!std::filesystem::is_directory(dir, ec)) return {};
  return std::filesystem::weakly_canonical(dir, ec);
}

std::filesystem::path SamplePath(const std::string& relative) {
  auto dir = SamplesDir();
  return dir.empty() ? dir : dir / relative;
}

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tovak-test-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory answers false for a name that already exists, so a clash draws a new random
    // name, up to 100 times before giving up.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> PathsOfNoRegularFile(const TempDir& dir) {
  constexpr size_t kCount = 8;
  constexpr size_t kSize = 1024;
  // Eight zero-filled slots of 1024 bytes; each path is read back up to the terminator in its own
  // slot.
  std::vector<char> buffer(kCount * kSize, '\0');
  const size_t made = TestPathsOfNoRegularFile(Utf8(dir.path()).c_str(), buffer.data(), kCount, kSize);
  std::vector<std::string> paths;
  for (size_t i = 0; i < made; ++i) paths.emplace_back(buffer.data() + i * kSize);
  return paths;
}

bool WindowsPaths() { return TestPathSeparator() == '\\'; }

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = TestPathSeparator();
  return path;
}

std::string UrlPathOf(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  // A POSIX path such as "/tmp/a.wav" already starts with '/' and comes back unchanged.
  if (path.empty() || path[0] != '/') path.insert(0, "/");
  return path;
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tovak::test
