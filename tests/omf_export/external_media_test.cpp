// External media: file mobs typed by the file's content, their locators,
// descriptor lengths, and a missing or foreign media file.
#include <gtest/gtest.h>

#include <filesystem>

#include "export_test_support.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// Exports one 48000-sample mono source through a single 1000-sample clip at 0. Any revision other
// than kOmfRev2x turns omfVersion2 off. The writer's status goes to `status`, its error detail
// goes to `detail` when one is given, and `out` is returned unchanged.
std::string ExportOne(const std::string& media, const std::string& out, omfFileRev_t revision,
                      uint32_t networkLocators, int32_t* status, std::string* detail = nullptr) {
  ExportSetup setup;
  setup.AddSource(1, media, 1, 48000);
  setup.AddClip(0, media, 0, 1000);
  auto writer = setup.Writer();
  writer->omfVersion2 = revision == kOmfRev2x;
  writer->useNetworkLocators = networkLocators;
  *status = writer->Run(out);
  if (detail) *detail = writer->errorDetail;
  return out;
}

TEST(ExternalMedia, LocatorIsAUrlWithEscapedColonsOrThePlainPath) {
  TempDir dir;
  // The colon in the file name checks that colons inside a path are escaped in the URL.
  const std::string media = (dir / "Take:1.wav").string();
  // Every colon of the folder is escaped too (a drive's on Windows).
  std::string folderUrl;
  // Escapes each colon of the folder's URL path, so "C:/x" becomes "C%3A/x".
  for (char c : UrlPathOf(dir.path().string())) folderUrl += c == ':' ? std::string("%3A") : std::string(1, c);
  WriteAudioFile(media, false, 1, 16, 10);
  struct Case {
    omfFileRev_t revision;
    uint32_t network;
    std::string locator;
  } cases[] = {
      {kOmfRev2x, 1, "NETL file://" + folderUrl + "/Take%3A1.wav"},
      {kOmfRev2x, 0, "UNXL " + media},
      {kOmfRev1x, 1, "UNXL " + media},
  };
  for (const Case& c : cases) {
    int32_t status = -1;
    const std::string out = ExportOne(media, (dir / "out.omf").string(), c.revision, c.network, &status);
    ASSERT_EQ(status, 0);
    const ReadFile file = ReadBack(out);
    ASSERT_EQ(file.fileMobs.size(), 1u);
    ASSERT_EQ(file.fileMobs[0].locators.size(), 1u);
    EXPECT_EQ(file.fileMobs[0].locators[0], c.locator);
  }
}

// The backslashes become slashes, and the drive is preceded by the third slash after "file:".
TEST(ExternalMedia, LocatorUrlOfAWindowsPath) {
  // A drive colon is escaped like any other; the one after "file" is not.
  EXPECT_EQ(LocatorUrl("C:\\Media\\a.wav"), "file:///C%3A/Media/a.wav");
}

// The descriptor class follows the bytes written, not the extension. The file mob is named by the
// file name alone, without its folder.
TEST(ExternalMedia, DescriptorFollowsTheFileContentNotItsName) {
  TempDir dir;
  struct Case {
    const char* name;
    bool aiff;
    const char* descriptor;
  } cases[] = {
      {"a.wav", false, "WAVD"}, {"b.aif", true, "AIFD"}, {"c.aiff", true, "AIFD"}, {"d.bwf", false, "WAVD"},
      {"e.wav", true, "AIFD"},  // an AIFF whatever its name says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string media = (dir / c.name).string();
    WriteAudioFile(media, c.aiff, 1, 16, 10);
    int32_t status = -1;
    const std::string out = ExportOne(media, (dir / "out.omf").string(), kOmfRev2x, 1, &status);
    ASSERT_EQ(status, 0);
    const ReadFile file = ReadBack(out);
    ASSERT_EQ(file.fileMobs.size(), 1u);
    EXPECT_EQ(file.fileMobs[0].descriptorClass, c.descriptor);
    EXPECT_EQ(file.fileMobs[0].name, c.name);
  }
}

TEST(ExternalMedia, CodecForFormatTags) {
  EXPECT_STREQ(CodecForFormat(0x41494646), "AIFC");
  EXPECT_STREQ(CodecForFormat(0x53643266), "SDII");
  EXPECT_STREQ(CodecForFormat(0x42574156), "WAVE");
  // A tag of 0 gets the same codec as 0x42574156.
  EXPECT_STREQ(CodecForFormat(0), "WAVE");
}

// A media file that does not exist and a text file each fail with their own status. In both cases
// the error detail contains the media path, and the older target is left byte for byte as it was.
TEST(ExternalMedia, MissingOrForeignMediaFailsNamingTheFileAndLeavesTheTargetAlone) {
  TempDir dir;
  const std::string target = (dir / "out.omf").string();
  WriteFileText(target, "an older export");
  const std::string text = (dir / "notes.txt").string();
  WriteFileText(text, "not audio at all, not even close");
  struct Case {
    std::string media;
    int32_t status;
  } cases[] = {
      {(dir / "gone.wav").string(), OM_ERR_MEDIA_FILE_MISSING},
      {text, OM_ERR_NOT_AUDIO_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media);
    int32_t status = 0;
    std::string detail;
    ExportOne(c.media, target, kOmfRev2x, 1, &status, &detail);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(detail.find(c.media), std::string::npos) << detail;
    EXPECT_EQ(ReadFileBytes(target), std::vector<uint8_t>({'a', 'n', ' ', 'o', 'l', 'd', 'e', 'r', ' ', 'e', 'x',
                                                           'p', 'o', 'r', 't'}));
    // Nothing of the failed run is left in the folder.
    size_t entries = 0;
    // Only regular files are counted, so two means the target and notes.txt, with nothing left
    // behind by the run.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2u);
  }
}

// The source declares 2^32 samples, one more than 32 bits can hold, even though the file on disk
// has only 10 frames. Under revision 1 the run fails with OM_ERR_INT_OVERFLOW and writes no file.
TEST(ExternalMedia, Revision1RefusesADescriptorLengthBeyond32Bits) {
  TempDir dir;
  const std::string media = (dir / "a.wav").string();
  WriteAudioFile(media, false, 1, 16, 10);
  ExportSetup setup;
  setup.AddSource(1, media, 1, uint64_t{1} << 32);
  setup.AddClip(0, media, 0, 1000);
  auto writer = setup.Writer();
  writer->omfVersion2 = 0;
  const std::string out = (dir / "out.omf").string();
  EXPECT_EQ(writer->Run(out), OM_ERR_INT_OVERFLOW);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace tovak::test
