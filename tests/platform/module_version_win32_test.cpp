#include "platform/module_version.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module_identity.h"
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
  const ModuleVersion renamed = LoadLibraryVersion();
  EXPECT_EQ(FormatVersion(renamed), "0.0.0.0");
  EXPECT_EQ(renamed.productName, "");
  EXPECT_EQ(renamed.companyName, "");
  EXPECT_EQ(renamed.legalNotice, "");

  void* library = TestLoadLibrary(TOVAK_LIBRARY_PATH);
  ASSERT_NE(library, nullptr) << TestLibraryError();
  // Module names ignore case, as the system's file names do.
  EXPECT_FALSE(FindLoadedModule("tovakomf.dll").empty());
  const ModuleVersion version = LoadLibraryVersion();
  EXPECT_EQ(FormatVersion(version), "0.3.11.0");
  EXPECT_EQ(version.fileVersion[0], 0);
  EXPECT_EQ(version.fileVersion[1], 3);
  EXPECT_EQ(version.fileVersion[2], 11);
  EXPECT_EQ(version.fileVersion[3], 0);
  EXPECT_EQ(version.companyName, "Ferrowin Ltd");
  EXPECT_EQ(version.productName, "Tovak OMF Module");
  EXPECT_EQ(version.legalNotice, TOVAK_LEGAL_NOTICE);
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
  EXPECT_EQ(FormatVersion(version), "0.3.11.0");
  EXPECT_EQ(version.companyName, "Ferrowin Ltd");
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
    EXPECT_EQ(FormatVersion(version), "0.0.0.0");
    EXPECT_TRUE(version.productName.empty());
  }
  ModuleVersion version;
  EXPECT_FALSE(LoadModuleVersion("", version));
  EXPECT_FALSE(LoadModuleVersion(test::Utf8(dir / "missing.dll"), version));
  EXPECT_TRUE(LoadModuleVersion(TOVAK_LIBRARY_PATH, version));
  EXPECT_EQ(FormatVersion(version), "0.3.11.0");
}

}  // namespace
}  // namespace tovak
