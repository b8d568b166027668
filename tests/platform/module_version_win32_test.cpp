#include "platform/module_version.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module_version_checks.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak {
namespace {

// The renamed copy is looked at first, while no module of the library's own
// name is loaded in this process.
TEST(ModuleVersionWin32, ReadBackFromTheVersionResourceAndZeroForARenamedCopy) {
  ASSERT_TRUE(FindLoadedModule(kLibraryFileName).empty()) << "library already loaded by another test";
  test::TempDir dir;
  const auto copy = dir / "Other.dll";
  std::filesystem::copy_file(TOVAK_LIBRARY_PATH, copy);

  void* other = TestLoadLibrary(test::Utf8(copy).c_str());
  ASSERT_NE(other, nullptr) << TestLibraryError();
  EXPECT_TRUE(std::filesystem::equivalent(FindLoadedModule("Other.dll"), copy));
  test::ExpectNoVersion(LoadLibraryVersion());

  void* library = TestLoadLibrary(TOVAK_LIBRARY_PATH);
  ASSERT_NE(library, nullptr) << TestLibraryError();
  // Module names ignore case, as the system's file names do.
  EXPECT_FALSE(FindLoadedModule("tovakomf.dll").empty());
  test::ExpectTheLibrarysVersion(LoadLibraryVersion());
  TestUnloadLibrary(library);
  TestUnloadLibrary(other);
}

// The version resource is looked up from the file itself: a file whose name
// holds characters outside any code page is read as well.
TEST(ModuleVersionWin32, FileWithAWideNameIsRead) {
  test::TempDir dir;
  const auto copy = dir.path() / std::filesystem::path(u8"Modul \u2013 \u00e4\u4e2d.dll");
  std::filesystem::copy_file(TOVAK_LIBRARY_PATH, copy);
  ModuleVersion version;
  ASSERT_TRUE(LoadModuleVersion(test::Utf8(copy), version));
  test::ExpectTheLibrarysVersion(version);
}

// A damaged or foreign file gives zeros and empty texts, never a crash.
TEST(ModuleVersionWin32, DamagedFilesGiveNoVersion) {
  const std::vector<uint8_t> good = test::ReadFileBytes(TOVAK_LIBRARY_PATH);
  ASSERT_GT(good.size(), 4096u);
  // The offset of the PE header (bytes 60-63 of the DOS header) pointed past
  // the end of the file.
  std::vector<uint8_t> farHeader = good;
  for (size_t i = 60; i < 64; ++i) farHeader[i] = 0xFF;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"empty", {}},
      {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 1024)},
      {"not a module", std::vector<uint8_t>(4096, 0x41)},
      {"header past the end", farHeader},
  };
  test::TempDir dir;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const auto path = dir / "damaged.dll";
    test::WriteFileBytes(path, bytes);
    ModuleVersion version;
    EXPECT_FALSE(LoadModuleVersion(test::Utf8(path), version));
    test::ExpectNoVersion(version);
  }
  ModuleVersion version;
  EXPECT_FALSE(LoadModuleVersion("", version));
  EXPECT_FALSE(LoadModuleVersion(test::Utf8(dir / "missing.dll"), version));
  EXPECT_TRUE(LoadModuleVersion(TOVAK_LIBRARY_PATH, version));
  test::ExpectTheLibrarysVersion(version);
}

}  // namespace
}  // namespace tovak
