// Paths, URLs and drives where Windows's own separator and drive letters
// show: "\" between folders, volume labels found on logical drives.
#include <gtest/gtest.h>

#include <map>

#include "platform/paths.h"
#include "platform/urls.h"
#include "platform/volumes.h"

namespace tovak {
namespace {

TEST(PathsWin32, JoinWithABackslash) {
  // A backslash is added unless the folder already ends in a separator; a folder ending in '/'
  // keeps it, so no backslash is mixed in.
  EXPECT_EQ(JoinPath("C:\\a", "b.wav"), "C:\\a\\b.wav");
  EXPECT_EQ(JoinPath("C:\\a\\", "b.wav"), "C:\\a\\b.wav");
  EXPECT_EQ(JoinPath("C:/a/", "b.wav"), "C:/a/b.wav");
  EXPECT_EQ(JoinPath("", "b.wav"), "b.wav");
}

TEST(AdlUrlWin32, ReadsBackWithDriveLettersOfVolumeLabels) {
  const std::map<std::string, std::string> labels = {{"MEDIA", "D:"}};
  // Maps only the label MEDIA to drive D: and returns false for any other label.
  const VolumeLookup lookup = [&](const std::string& label, std::string& drive) {
    const auto it = labels.find(label);
    if (it == labels.end()) return false;
    drive = it->second;
    return true;
  };
  // Reading back turns slashes into backslashes. A first component that is a known label becomes
  // its drive letter, and a URL ending in a bare drive or label gives "Audio File" in that root.
  const std::pair<const char*, const char*> cases[] = {
      {"URL:file://localhost/C:/Audio/a.wav", "C:\\Audio\\a.wav"},
      {"URL:file://localhost/MEDIA/Proj/a.wav", "D:\\Proj\\a.wav"},
      // No drive has the label: rooted without a drive.
      {"URL:file://localhost/NOSUCH/Proj/a.wav", "\\Proj\\a.wav"},
      {"URL:file://localhost/C:/", "C:\\Audio File"},
      {"URL:file://localhost/MEDIA/", "D:\\Audio File"},
      {"URL:file://localhost/C:/my%20dir/c%25.wav", "C:\\my dir\\c%.wav"},
      // Other forms keep their slashes.
      {"URL:file:///x/y.wav", "///x/y.wav"},
      {"plain.wav", "plain.wav"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(AdlUrlToPath(url, lookup), path) << url;

  // Writing and then reading must give back Windows paths that hold '%', quotes, tabs and text
  // that looks like an escape (%41).
  for (const char* path : {"C:\\Audio\\a.wav", "C:\\100% \"x\".wav", "D:\\t\tab\\%41.wav"})
    EXPECT_EQ(AdlUrlToPath(PathToAdlUrl(path), lookup), path);
  // A relative path is written after localhost with its backslashes turned into slashes and no
  // drive added.
  EXPECT_EQ(PathToAdlUrl("Audio\\a.wav"), "URL:file://localhost/Audio/a.wav");
}

TEST(FileUrlWin32, NetworkLocatorsDecodeToPathsWithBackslashes) {
  // A host that is neither empty nor a drive letter becomes a UNC path with two leading
  // backslashes, e.g. "\\\\server\\share\\a.wav".
  const std::pair<const char*, const char*> cases[] = {
      {"file:///C%3A/Media/a.wav", "C:\\Media\\a.wav"},
      {"file:///C:/Media/a%20b.wav", "C:\\Media\\a b.wav"},
      {"file://C:/Media/a.wav", "C:\\Media\\a.wav"},
      {"file://server/share/a.wav", "\\\\server\\share\\a.wav"},
  };
  for (const auto& [url, expected] : cases) {
    std::string path = "before";
    EXPECT_TRUE(FileUrlToPath(url, path)) << url;
    EXPECT_EQ(path, expected) << url;
  }
  EXPECT_EQ(PathToFileUrl("C:\\Media\\a b.wav"), "file:///C:/Media/a%20b.wav");
  // A UNC path is written with its server as the URL's host, the reverse of the decoding above.
  EXPECT_EQ(PathToFileUrl("\\\\server\\share\\a.wav"), "file://server/share/a.wav");
  // A '#' and a '%' in the name, and UTF-8 bytes in a UNC path, all survive the round trip.
  for (const char* path : {"C:\\Media\\a b#1%.wav", "\\\\server\\share\\m\xC3\xBCsik.aif"}) {
    std::string back;
    ASSERT_TRUE(FileUrlToPath(PathToFileUrl(path), back));
    EXPECT_EQ(back, path);
  }
}

// Every logical drive that answers is listed by its letter; wine gives at
// least C: (its own Windows folder) and Z: (the machine's root).
TEST(VolumesWin32, LogicalDrivesWithTheirLetters) {
  const std::vector<VolumeInfo> volumes = ListVolumes();
  ASSERT_FALSE(volumes.empty());
  bool hasC = false;
  for (const VolumeInfo& volume : volumes) {
    SCOPED_TRACE(volume.mountPoint);
    // Each mount point is exactly a drive letter and a colon, such as "C:", with no trailing
    // backslash.
    ASSERT_EQ(volume.mountPoint.size(), 2u);
    EXPECT_GE(volume.mountPoint[0], 'A');
    EXPECT_LE(volume.mountPoint[0], 'Z');
    EXPECT_EQ(volume.mountPoint[1], ':');
    hasC = hasC || volume.mountPoint == "C:";
  }
  EXPECT_TRUE(hasC);
  std::string drive;
  // Looking up a label that no drive carries returns false.
  EXPECT_FALSE(FindVolumeByLabel(volumes, "no volume is labelled like this 7f3a", drive));
}

}  // namespace
}  // namespace tovak
