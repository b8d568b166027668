// Finding media files: paths written on other machines, the folder mapping
// learnt from one found file, the folder of the OMF file, and the locate
// dialog's answers (scripted).
#include <gtest/gtest.h>

#include <filesystem>

#include "import_fixture.h"
#include "omf_import/locator_paths.h"
#include "omf_import/media_locator.h"
#include "omf_import/omf_importer.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

TEST(LocatorPaths, FileNameOfPathsFromOtherMachines) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\Audio\\Proj\\a.wav", "a.wav"}, {"/Volumes/Media/b.aif", "b.aif"},
      {"Macintosh HD:Audio:c.wav", "c.wav"}, {"C:/Media/Take 2.wav", "Take 2.wav"},
      {"d.wav", "d.wav"}, {"E:\\Dir\\", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(LocatorFileName(path), name) << path;
  EXPECT_EQ(ExpectedFileName("a*b?<c>|d.wav"), "a_b__c__d.wav");
  EXPECT_EQ(LocateFilter("x.BWF"), "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||");
  EXPECT_EQ(LocateFilter("x.aif"), "AIFF Files (*.aif)|*.aif|All Files (*.*)|*.*||");
  EXPECT_EQ(LocateFilter("x.aiff"), "All Files (*.*)|*.*||");
}

TEST(LocatorPaths, FolderMappingLearntFromOneFile) {
  FolderMapping mapping;
  ASSERT_TRUE(LearnFolderMapping("D:\\Audio\\Proj\\a.wav", "E:\\Backup\\Proj\\a.wav", mapping));
  EXPECT_EQ(mapping.oldPrefix, "D:\\Audio");
  EXPECT_EQ(mapping.newPrefix, "E:\\Backup");

  ASSERT_TRUE(LearnFolderMapping("D:\\Audio\\Proj\\a.wav", "/media/disk/Proj/a.wav", mapping));
  EXPECT_EQ(mapping.oldPrefix, "D:\\Audio");
  EXPECT_EQ(mapping.newPrefix, "/media/disk");
  std::string mapped;
  ASSERT_TRUE(ApplyFolderMapping(mapping, "D:\\Audio\\Proj\\Sub\\b.wav", mapped));
  // The rest takes the system's separator.
  EXPECT_EQ(mapped, WindowsPaths() ? "/media/disk\\Proj\\Sub\\b.wav" : "/media/disk/Proj/Sub/b.wav");
  EXPECT_FALSE(ApplyFolderMapping(mapping, "C:\\Audio\\b.wav", mapped));

  // One path used up first: nothing to learn.
  EXPECT_FALSE(LearnFolderMapping("a.wav", "/x/a.wav", mapping));
}

class MediaLocating : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "moved" / "Proj" / "Sub");
    WriteWav(dir_ / "moved" / "Proj" / "a.wav", 48000, 1, 100);
    WriteWav(dir_ / "moved" / "Proj" / "Sub" / "b.wav", 48000, 1, 100);
    omfPath_ = (dir_ / "session" / "mix.omf").string();
    std::filesystem::create_directories(dir_ / "session");
  }
  std::string Moved(const std::string& rest) const { return (dir_ / "moved" / "Proj").string() + NativePath(rest); }

  TempDir dir_;
  std::string omfPath_;
  ImportRun run_;  // installs the scripted interface
};

// A wrong name (also one differing only in case) is asked again; the file
// then found teaches where the folder went, so the next one needs no dialog.
TEST_F(MediaLocating, ChosenFileTeachesTheFolderMapping) {
  WriteWav(dir_ / "A.WAV", 48000, 1, 100);
  run_.ui->QueueLocate(LocateAnswer::Found, (dir_ / "A.WAV").string());
  run_.ui->QueueLocate(LocateAnswer::Found, Moved("/a.wav"));
  MediaLocator locator(nullptr, omfPath_);
  std::string path = "D:\\Audio\\Proj\\a.wav";
  ASSERT_EQ(locator.FindFile(path), kSearchFound);
  EXPECT_EQ(path, Moved("/a.wav"));
  auto requests = run_.ui->LocateRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Locate Audio File : \"a.wav\"");
  EXPECT_EQ(requests[0].expectedName, "a.wav");
  EXPECT_EQ(requests[0].missingPath, "D:\\Audio\\Proj\\a.wav");

  path = "D:\\Audio\\Proj\\Sub\\b.wav";
  ASSERT_EQ(locator.FindFile(path), kSearchFound);
  EXPECT_EQ(path, Moved("/Sub/b.wav"));
  EXPECT_EQ(run_.ui->LocateRequests().size(), 1u);
}

TEST_F(MediaLocating, SkipSkipAllAndCancel) {
  MediaLocator locator(nullptr, omfPath_);
  run_.ui->QueueLocate(LocateAnswer::Skip);
  std::string path = "D:\\Gone\\x.wav";
  EXPECT_EQ(locator.FindFile(path), kSearchNotFound);
  // The same file is not asked about twice.
  EXPECT_EQ(locator.FindFile(path), kSearchNotFound);
  EXPECT_EQ(run_.ui->LocateRequests().size(), 1u);

  run_.ui->QueueLocate(LocateAnswer::Cancel);
  path = "D:\\Gone\\y.wav";
  EXPECT_EQ(locator.FindFile(path), kSearchCancelled);

  run_.ui->QueueLocate(LocateAnswer::SkipAll);
  path = "D:\\Gone\\z.wav";
  EXPECT_EQ(locator.FindFile(path), kSearchNotFound);
  path = "D:\\Gone\\w.wav";
  EXPECT_EQ(locator.FindFile(path), kSearchNotFound);
  EXPECT_EQ(run_.ui->LocateRequests().size(), 3u);
}

// Media delivered beside the OMF file; a folder of the media's name is no file.
TEST_F(MediaLocating, FolderOfTheOmfFileAndOnlyRegularFiles) {
  WriteWav(dir_ / "session" / "c.wav", 48000, 1, 100);
  std::filesystem::create_directories(dir_ / "session" / "d.wav");
  MediaLocator locator(nullptr, omfPath_);
  std::string path = "C:\\Elsewhere\\c.wav";
  ASSERT_EQ(locator.FindFile(path), kSearchFound);
  EXPECT_EQ(path, (dir_ / "session" / "c.wav").string());
  path = "d.wav";
  EXPECT_EQ(locator.FindFile(path), kSearchNotFound);
}

// The facts of a file are read once, however many clips play it.
TEST_F(MediaLocating, AudioFactsReadOncePerImport) {
  MediaLocator locator(nullptr, omfPath_);
  AudioFileInfo info;
  ASSERT_EQ(locator.AudioFacts(Moved("/a.wav"), info), 0);
  EXPECT_EQ(info.frameCount, 100u);
  WriteFileText(Moved("/a.wav"), "no longer a WAVE file");
  ASSERT_EQ(locator.AudioFacts(Moved("/a.wav"), info), 0);
  EXPECT_EQ(info.frameCount, 100u);
}

// Through the importer: a network locator found, a file found elsewhere, a
// missing one skipped, each counted; cancelling the dialog ends the import
// with 210, and media that is no audio file too.
TEST_F(MediaLocating, ImportCountsAndFailures) {
  const std::string omf = omfPath_;
  auto write = [&](const std::vector<std::pair<std::string, bool>>& locators) {
    OmfBuilder b(omf, kOmfRev2x);
    omfSegObj_t seq = b.SoundTrack(b.Composition("Comp"), 1);
    for (const auto& [locator, network] : locators) b.Clip(seq, b.ExternalMaster("m", locator, network), 1, 0, 100);
    b.Close();
    return b.ok();
  };
  ASSERT_TRUE(write({{"file://localhost" + UrlPathOf(Moved("/a.wav")), true},
                     {"D:\\Audio\\Proj\\Sub\\b.wav", false},
                     {"D:\\Gone\\x.wav", false}}));
  run_.ui->QueueLocate(LocateAnswer::Found, Moved("/Sub/b.wav"));
  run_.ui->QueueLocate(LocateAnswer::Skip);
  {
    Project project;
    InitProject(project);
    OmfImporter importer(project, run_.sources, nullptr);
    ASSERT_EQ(importer.Run(omf), 0);
    EXPECT_EQ(importer.summary().found.size(), 1u);
    EXPECT_EQ(importer.summary().relinked.size(), 1u);
    EXPECT_EQ(importer.summary().missing.size(), 1u);
    EXPECT_EQ(ImportSummaryText(importer.summary()),
              "1 composition, 1 sound track, 3 clips, 0 fades, 0 gain points; media: 0 embedded, 1 found, "
              "1 relinked, 1 missing");
    const auto* events = GetTrackEvents(project, 0);
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ((*events)[0]->sourcePath, Moved("/a.wav"));
    EXPECT_EQ((*events)[0]->fileInfo.frameCount, 100u);
    EXPECT_EQ((*events)[1]->sourcePath, Moved("/Sub/b.wav"));
    EXPECT_EQ((*events)[2]->sourcePath, "");
  }

  run_.ui->ClearRecords();
  ASSERT_TRUE(write({{"D:\\Gone\\x.wav", false}}));
  run_.ui->QueueLocate(LocateAnswer::Cancel);
  EXPECT_EQ(run_.Run(omf), 210);
  auto messages = run_.ui->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("Failed to import OMF file: \n[", 0), 0u);
  EXPECT_NE(messages[0].text.find("D:\\Gone\\x.wav"), std::string::npos) << messages[0].text;

  run_.ui->ClearRecords();
  WriteFileText(dir_ / "session" / "notes.wav", "not audio");
  ASSERT_TRUE(write({{"notes.wav", false}}));
  EXPECT_EQ(run_.Run(omf), 210);
  ASSERT_EQ(run_.ui->Messages().size(), 1u);
  EXPECT_NE(run_.ui->Messages()[0].text.find("notes.wav"), std::string::npos);
}

}  // namespace
}  // namespace tovak::test
