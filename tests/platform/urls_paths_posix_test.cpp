// Paths, URLs and volumes where Linux's own separator and mount points show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/paths.h"
#include "platform/urls.h"
#include "platform/volumes.h"
#include "support/test_support.h"

namespace tovak {
namespace {

// Exactly one slash joins the parts: a folder that already ends in a slash gets no second one, and
// an empty folder gives the file name alone.
TEST(PathsPosix, JoinWithASlash) {
  EXPECT_EQ(JoinPath("/a", "b.wav"), "/a/b.wav");
  EXPECT_EQ(JoinPath("/a/", "b.wav"), "/a/b.wav");
  EXPECT_EQ(JoinPath("", "b.wav"), "b.wav");
}

TEST(AdlUrl, ReadsBackWithVolumeLabelsDrivesAndEscapes) {
  const std::map<std::string, std::string> labels = {{"MEDIA", "/mnt/media"}, {"ROOTED", "/"}};
  // Answers the two known labels with their mount points and returns false for any other label.
  const VolumeLookup lookup = [&](const std::string& label, std::string& mountPoint) {
    const auto it = labels.find(label);
    if (it == labels.end()) return false;
    mountPoint = it->second;
    return true;
  };
  // After localhost, the first path component is tried as a volume label: MEDIA becomes
  // /mnt/media, ROOTED (mounted at /) gives "/a.wav" without a doubled slash, and an unknown
  // NOSUCH stays as a folder. A URL ending in a bare drive reads back as "Audio File" in that
  // root. A bad escape such as %zz is kept literally, a URL without localhost keeps everything
  // after "URL:file:", and text without the prefix is returned as it is.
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

  // Writing and then reading must give back paths that hold '%', quotes, tabs and text that looks
  // like an escape (%41), so a literal '%' has to be escaped when written.
  for (const char* path : {"/home/a/x.wav", "/a/100% \"x\".wav", "/t\tab/%41.wav", "C:/dir/a.wav"})
    EXPECT_EQ(AdlUrlToPath(PathToAdlUrl(path), lookup), path);
}

TEST(FileUrl, NetworkLocatorsDecodeToPaths) {
  // Accepted forms are an empty host, a drive letter as host, localhost, a scheme in capitals, a
  // single slash, and a colon escaped as %3A. Any other host becomes a network path with two
  // leading slashes.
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
  // Raw UTF-8 bytes survive escaping and unescaping unchanged.
  for (const char* path : {"/home/a b#1%.wav", "C:/Media/a.wav", "/m\xC3\xBCsik/\xE2\x99\xAA.aif"}) {
    std::string back;
    ASSERT_TRUE(FileUrlToPath(PathToFileUrl(path), back));
    EXPECT_EQ(back, path);
  }
}

TEST(Volumes, LabelsOfMountedDevicesOnly) {
  // Builds, in a temporary folder, a label folder of symlinks to device files plus a mounts table,
  // so the scan runs without touching the machine's real devices.
  test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "dev");
  fs::create_directories(dir / "by-label");
  for (const char* device : {"sdb1", "sdc1", "sdd1"}) test::WriteFileText(dir / "dev" / device, "");
  fs::create_symlink("../dev/sdb1", dir / "by-label" / "MEDIA");
  // A space in a label's link name is escaped as \x20, while the mounts table escapes it as octal
  // \040; the expectations below show that both are decoded.
  fs::create_symlink("../dev/sdc1", dir / "by-label" / "My\\x20Disk");
  fs::create_symlink("../dev/sdd1", dir / "by-label" / "UNMOUNTED");
  const std::string dev = (dir / "dev").string();
  // The table names sdc1 before sdb1 and ends with a line that cannot be parsed; sdd1 has a label
  // but no mount entry.
  test::WriteFileText(dir / "mounts", "proc /proc proc rw 0 0\n" + dev + "/sdc1 /mnt/my\\040disk vfat rw 0 0\n" +
                                          dev + "/sdb1 /mnt/media ext4 rw 0 0\ngarbage\n");

  const auto volumes = ListVolumesFrom((dir / "by-label").string(), (dir / "mounts").string());
  // Only the two mounted labels are listed, with MEDIA first even though the table names sdc1
  // first; the unparsable line adds nothing.
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0].label, "MEDIA");
  EXPECT_EQ(volumes[0].mountPoint, "/mnt/media");
  EXPECT_EQ(volumes[1].label, "My Disk");
  EXPECT_EQ(volumes[1].mountPoint, "/mnt/my disk");

  std::string mountPoint;
  EXPECT_TRUE(FindVolumeByLabel(volumes, "My Disk", mountPoint));
  EXPECT_EQ(mountPoint, "/mnt/my disk");
  // Label lookup is case-sensitive, and a label whose device is not mounted is not found.
  EXPECT_FALSE(FindVolumeByLabel(volumes, "media", mountPoint));
  EXPECT_FALSE(FindVolumeByLabel(volumes, "UNMOUNTED", mountPoint));
  // A label folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ListVolumesFrom((dir / "none").string(), (dir / "mounts").string()).empty());
}

}  // namespace
}  // namespace tovak
