#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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
    EXPECT_EQ(HasFolder(c.path), *c.folder != '\0');
  }
  EXPECT_EQ(JoinPath("/a", "b.wav"), "/a/b.wav");
  EXPECT_EQ(JoinPath("/a/", "b.wav"), "/a/b.wav");
  EXPECT_EQ(JoinPath("", "b.wav"), "b.wav");
  EXPECT_TRUE(EqualsIgnoringCase(".WaV", ".wav"));
  EXPECT_FALSE(EqualsIgnoringCase(".wav", ".wa"));
}

TEST(AdlUrl, WritesOneSlashAfterLocalhostAndEscapesWhatWouldBreakTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/a/x.wav", "URL:file://localhost/home/a/x.wav"},
      {"C:\\Audio\\a.wav", "URL:file://localhost/C:/Audio/a.wav"},
      {"c:/TovakOMF/0001.wav", "URL:file://localhost/c:/TovakOMF/0001.wav"},
      {"/a/100% \"x\".wav", "URL:file://localhost/a/100%25 %22x%22.wav"},
      {"/a/line\nbreak.wav", "URL:file://localhost/a/line%0Abreak.wav"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(PathToAdlUrl(path), url) << path;
}

TEST(AdlUrl, ReadsBackWithVolumeLabelsDrivesAndEscapes) {
  const std::map<std::string, std::string> labels = {{"MEDIA", "/mnt/media"}, {"ROOTED", "/"}};
  const VolumeLookup lookup = [&](const std::string& label, std::string& mountPoint) {
    const auto it = labels.find(label);
    if (it == labels.end()) return false;
    mountPoint = it->second;
    return true;
  };
  const std::pair<const char*, const char*> cases[] = {
      {"URL:file://localhost/home/a/x.wav", "/home/a/x.wav"},
      {"URL:file://localhost/C:/dir/a.wav", "C:/dir/a.wav"},
      {"URL:file://localhost/MEDIA/Proj/a.wav", "/mnt/media/Proj/a.wav"},
      {"URL:file://localhost/ROOTED/a.wav", "/a.wav"},
      {"URL:file://localhost/NOSUCH/a.wav", "/NOSUCH/a.wav"},
      {"URL:file://localhost/a.wav", "/a.wav"},
      {"URL:file://localhost/C:/", "C:/Audio File"},
      {"URL:file://localhost/my%20dir/c%25%2Fd.wav", "/my dir/c%/d.wav"},
      {"URL:file://localhost/bad%zzescape.wav", "/bad%zzescape.wav"},
      {"URL:file:///x/y.wav", "///x/y.wav"},
      {"plain.wav", "plain.wav"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(AdlUrlToPath(url, lookup), path) << url;

  for (const char* path : {"/home/a/x.wav", "/a/100% \"x\".wav", "/t\tab/%41.wav", "C:/dir/a.wav"})
    EXPECT_EQ(AdlUrlToPath(PathToAdlUrl(path), lookup), path);
}

TEST(FileUrl, NetworkLocatorsDecodeToPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"file:///C%3A/Media/a.wav", "C:/Media/a.wav"},
      {"file:///C:/Media/a.wav", "C:/Media/a.wav"},
      {"file://C:/Media/a.wav", "C:/Media/a.wav"},
      {"file://localhost/home/a/x.wav", "/home/a/x.wav"},
      {"FILE:///home/a%20b.wav", "/home/a b.wav"},
      {"file://server/share/a.wav", "//server/share/a.wav"},
      {"file:/home/a.wav", "/home/a.wav"},
  };
  for (const auto& [url, expected] : cases) {
    std::string path = "before";
    EXPECT_TRUE(FileUrlToPath(url, path)) << url;
    EXPECT_EQ(path, expected) << url;
  }
  for (const char* notUrl : {"C:\\Media\\a.wav", "/home/a.wav", "file://", "http://x/a.wav"}) {
    std::string path = "before";
    EXPECT_FALSE(FileUrlToPath(notUrl, path)) << notUrl;
    EXPECT_EQ(path, "before");
  }
  EXPECT_EQ(PathToFileUrl("/home/a b#1.wav"), "file:///home/a%20b%231.wav");
  EXPECT_EQ(PathToFileUrl("C:\\Media\\a.wav"), "file:///C:/Media/a.wav");
  for (const char* path : {"/home/a b#1%.wav", "C:/Media/a.wav", "/m\xC3\xBCsik/\xE2\x99\xAA.aif"}) {
    std::string back;
    ASSERT_TRUE(FileUrlToPath(PathToFileUrl(path), back));
    EXPECT_EQ(back, path);
  }
}

TEST(Volumes, LabelsOfMountedDevicesOnly) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "dev");
  fs::create_directories(dir / "by-label");
  for (const char* device : {"sdb1", "sdc1", "sdd1"}) test::WriteFileText(dir / "dev" / device, "");
  fs::create_symlink("../dev/sdb1", dir / "by-label" / "MEDIA");
  fs::create_symlink("../dev/sdc1", dir / "by-label" / "My\\x20Disk");
  fs::create_symlink("../dev/sdd1", dir / "by-label" / "UNMOUNTED");
  const std::string dev = (dir / "dev").string();
  test::WriteFileText(dir / "mounts", "proc /proc proc rw 0 0\n" + dev + "/sdc1 /mnt/my\\040disk vfat rw 0 0\n" +
                                          dev + "/sdb1 /mnt/media ext4 rw 0 0\ngarbage\n");

  const auto volumes = ListVolumesFrom((dir / "by-label").string(), (dir / "mounts").string());
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0].label, "MEDIA");
  EXPECT_EQ(volumes[0].mountPoint, "/mnt/media");
  EXPECT_EQ(volumes[1].label, "My Disk");
  EXPECT_EQ(volumes[1].mountPoint, "/mnt/my disk");

  std::string mountPoint;
  EXPECT_TRUE(FindVolumeByLabel(volumes, "My Disk", mountPoint));
  EXPECT_EQ(mountPoint, "/mnt/my disk");
  EXPECT_FALSE(FindVolumeByLabel(volumes, "media", mountPoint));
  EXPECT_FALSE(FindVolumeByLabel(volumes, "UNMOUNTED", mountPoint));
  EXPECT_TRUE(ListVolumesFrom((dir / "none").string(), (dir / "mounts").string()).empty());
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
  EXPECT_TRUE(RemoveFile(file));
}

TEST(Guid, RandomVersionFourInLowercaseText) {
  Guid a, b;
  ASSERT_TRUE(NewGuid(a));
  ASSERT_TRUE(NewGuid(b));
  const std::string text = FormatGuid(a);
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[8], '-');
  EXPECT_EQ(text[14], '4');
  EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos);
  EXPECT_NE(text, FormatGuid(b));
  Guid fixed;
  fixed.data1 = 0x7c0941d5;
  fixed.data2 = 0x65bb;
  fixed.data3 = 0x45a6;
  const uint8_t tail[8] = {0xa9, 0x3c, 0x9d, 0x07, 0x93, 0xa2, 0x24, 0x1d};
  std::copy(tail, tail + 8, fixed.data4);
  EXPECT_EQ(FormatGuid(fixed), "7c0941d5-65bb-45a6-a93c-9d0793a2241d");
}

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
