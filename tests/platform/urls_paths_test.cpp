/*
 * Checks the path, URL, file, GUID and clock helpers whose results the tests expect to match
 * across systems. The same path functions split Unix paths as well as Windows paths with
 * backslashes and drive prefixes. ADL URLs are checked in the writing direction only; reading them
 * back depends on the system's volumes. File tests work in a temporary folder, and the GUID and
 * time tests check formats and ranges because their values change on every run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/urls.h"
#include "platform/utc_time.h"
#include "platform/volumes.h"
#include "support/test_support.h"

namespace tovak {
namespace {

TEST(Paths, FileNameFolderAndExtensionOfNativeAndWindowsPaths) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
  };
  // The folder keeps its separator only for a root ("/" and "C:\\"), and a drive-relative
  // "C:a.aif" has the folder "C:". The extension comes from the file name alone, so the dot in
  // folder "a.b" gives none, and it keeps its letter case.
  const Case cases[] = {
      {"/home/a/x.wav", "x.wav", "/home/a", ".wav"},
      {"/x.wav", "x.wav", "/", ".wav"},
      {"C:\\Audio\\Proj\\a.WAV", "a.WAV", "C:\\Audio\\Proj", ".WAV"},
      {"C:\\a.wav", "a.wav", "C:\\", ".wav"},
      {"C:a.aif", "a.aif", "C:", ".aif"},
      {"a.b/noext", "noext", "a.b", ""},
      {"plain", "plain", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(FileExtension(c.path), c.extension);
    // HasFolder must be true exactly when the folder part is not empty.
    EXPECT_EQ(HasFolder(c.path), *c.folder != '\0');
  }
  EXPECT_TRUE(EqualsIgnoringCase(".WaV", ".wav"));
  EXPECT_FALSE(EqualsIgnoringCase(".wav", ".wa"));
}

TEST(AdlUrl, WritesOneSlashAfterLocalhostAndEscapesWhatWouldBreakTheLine) {
  // Backslashes become slashes, exactly one slash follows localhost, and '%', '"' and a newline
  // are written as %25, %22 and %0A, while a space is kept as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/a/x.wav", "URL:file://localhost/home/a/x.wav"},
      {"C:\\Audio\\a.wav", "URL:file://localhost/C:/Audio/a.wav"},
      {"c:/TovakOMF/0001.wav", "URL:file://localhost/c:/TovakOMF/0001.wav"},
      {"/a/100% \"x\".wav", "URL:file://localhost/a/100%25 %22x%22.wav"},
      {"/a/line\nbreak.wav", "URL:file://localhost/a/line%0Abreak.wav"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(PathToAdlUrl(path), url) << path;
}

TEST(Files, ExistenceAndDeletion) {
  test::TempDir dir;
  const std::string file = (dir / "a.wav").string();
  EXPECT_FALSE(FileExists(file));
  test::WriteFileText(file, "x");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.path().string()));  // a folder is not a file
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(FileExists(file));
  // Removing a file that is already gone still reports success.
  EXPECT_TRUE(RemoveFile(file));
}

TEST(Guid, RandomVersionFourInLowercaseText) {
  Guid a, b;
  ASSERT_TRUE(NewGuid(a));
  ASSERT_TRUE(NewGuid(b));
  const std::string text = FormatGuid(a);
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[8], '-');
  // Position 14 holds the version digit 4, and position 19 the variant digit, which must be 8, 9,
  // a or b.
  EXPECT_EQ(text[14], '4');
  EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos);
  // Two fresh GUIDs are expected to differ, so a repeated value fails the test.
  EXPECT_NE(text, FormatGuid(b));
  Guid fixed;
  // The fields are printed in order as 8, 4 and 4 hex digits, then the eight tail bytes split 2
  // and 6, all in lowercase, as the expected text shows.
  fixed.data1 = 0x7c0941d5;
  fixed.data2 = 0x65bb;
  fixed.data3 = 0x45a6;
  const uint8_t tail[8] = {0xa9, 0x3c, 0x9d, 0x07, 0x93, 0xa2, 0x24, 0x1d};
  std::copy(tail, tail + 8, fixed.data4);
  EXPECT_EQ(FormatGuid(fixed), "7c0941d5-65bb-45a6-a93c-9d0793a2241d");
}

// Only ranges are checked because the clock moves; a second of 60 is allowed for a leap second.
TEST(UtcTime, FieldsAreInRange) {
  const UtcTime now = CurrentUtcTime();
  EXPECT_GE(now.year, 2020u);
  EXPECT_GE(now.month, 1u);
  EXPECT_LE(now.month, 12u);
  EXPECT_GE(now.day, 1u);
  EXPECT_LE(now.day, 31u);
  EXPECT_LE(now.hour, 23u);
  EXPECT_LE(now.minute, 59u);
  EXPECT_LE(now.second, 60u);
}

}  // namespace
}  // namespace tovak
