#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/open_file.h"
#include "support/test_support.h"

namespace tovak {
namespace {

TEST(WideTextWin32, Utf8AndUtf16BothWays) {
  const std::pair<std::string, std::wstring> cases[] = {
      {"", L""},
      {"Szene 1", L"Szene 1"},
      {"Szene 1 \xE2\x80\x93 Ton \xC3\xA4.wav", L"Szene 1 \x2013 Ton \x00E4.wav"},
      {"\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},  // outside the BMP: a surrogate pair
  };
  for (const auto& [utf8, wide] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(WideFromUtf8(utf8), wide);
    EXPECT_EQ(Utf8FromWide(wide), utf8);
  }
  // An unpaired surrogate has no UTF-8 form of its own.
  EXPECT_EQ(Utf8FromWide(L"a\xD800"), "a\xEF\xBF\xBD");
}

// A name written by an older Windows program in its code page is no UTF-8;
// it is read in the ANSI code page rather than lost.
TEST(WideTextWin32, BytesThatAreNoUtf8AreReadInTheAnsiCodePage) {
  const std::string latin = "B\xE4r";  // "Bär" in Windows-1252
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not Windows-1252";
  EXPECT_EQ(WideFromUtf8(latin), L"B\x00E4r");
}

// The wide calls reach a file whose name no ANSI code page can spell.
TEST(WideTextWin32, FilesOpenByAnyName) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / std::filesystem::path(u8"\u4e2d\u2013\u00e4.txt");
  test::WriteFileText(file, "found");
  const std::string utf8 = test::Utf8(file);
  std::FILE* opened = OpenFile(utf8, "rb");
  ASSERT_NE(opened, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 5, opened), 5u);
  std::fclose(opened);
  EXPECT_STREQ(text, "found");
  EXPECT_EQ(FileSystemPath(utf8), file);
  EXPECT_EQ(Utf8Path(file), utf8);
}

}  // namespace
}  // namespace tovak
