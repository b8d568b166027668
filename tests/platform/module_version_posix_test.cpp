#include "platform/module_version.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "module_version_checks.h"
#include "support/test_support.h"

namespace tovak {
namespace {

void* OpenLibrary(const std::filesystem::path& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* error = handle ? nullptr : dlerror();
  EXPECT_NE(handle, nullptr) << (error ? error : "");
  return handle;
}

// The renamed copy is looked at first, while no module of the library's own
// name is loaded in this process.
TEST(ModuleVersion, ReadBackFromTheLoadedLibraryAndZeroForARenamedCopy) {
  ASSERT_TRUE(FindLoadedModule(kLibraryFileName).empty()) << "library already loaded by another test";
  test::TempDir dir;
  const auto copy = dir / "libOther.so";
  std::filesystem::copy_file(TOVAK_LIBRARY_PATH, copy);

  void* other = OpenLibrary(copy);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(FindLoadedModule("libOther.so"), copy.string());
  test::ExpectNoVersion(LoadLibraryVersion());

  void* library = OpenLibrary(TOVAK_LIBRARY_PATH);
  ASSERT_NE(library, nullptr);
  test::ExpectTheLibrarysVersion(LoadLibraryVersion());
  dlclose(library);
  dlclose(other);
}

// A damaged or foreign file gives zeros and empty texts, never a crash.
TEST(ModuleVersion, DamagedFilesGiveNoVersion) {
  const std::vector<uint8_t> good = test::ReadFileBytes(TOVAK_LIBRARY_PATH);
  ASSERT_GT(good.size(), 64u);
  auto withByte = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // Section header offset (64-bit header, bytes 40-47) pointed past the end.
  std::vector<uint8_t> farTable = good;
  for (size_t i = 40; i < 48; ++i) farTable[i] = 0xFF;
  // Section name table index (bytes 62-63) out of range.
  std::vector<uint8_t> badNames = good;
  badNames[62] = 0xFE;
  badNames[63] = 0xFF;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 64)},
      {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"not ELF", std::vector<uint8_t>(4096, 0x41)},
      {"bad class", withByte(4, 9)},
      {"table past the end", farTable},
      {"name table out of range", badNames},
  };
  test::TempDir dir;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const auto path = dir / "damaged.so";
    test::WriteFileBytes(path, bytes);
    ModuleVersion version;
    EXPECT_FALSE(LoadModuleVersion(path.string(), version));
    test::ExpectNoVersion(version);
  }
  ModuleVersion version;
  EXPECT_FALSE(LoadModuleVersion("", version));
  EXPECT_FALSE(LoadModuleVersion((dir / "missing.so").string(), version));
  EXPECT_TRUE(LoadModuleVersion(TOVAK_LIBRARY_PATH, version));
  test::ExpectTheLibrarysVersion(version);
}

}  // namespace
}  // namespace tovak
