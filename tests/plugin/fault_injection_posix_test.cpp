// Real faults that need a POSIX system: a full disk (a file-size limit), a
// media file the user may not read (a child that becomes another user), and
// the library unloaded during an export with external media files. Each must
// end with the right message and no file left or changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fault_fixture.h"
#include "host/host_audio_server.h"

namespace tovak::test {
namespace {

TEST_F(PluginFaults, FullDiskDuringAnExportFailsAndLeavesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Five seconds of embedded audio do not fit under 64 KiB.
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
  host.length = 5 * 48000;
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older file" : "no file before");
    std::filesystem::remove(target);
    if (older) WriteFileText(target, "older");
    EXPECT_EXIT(
        {
          ChildChecks checks;
          signal(SIGXFSZ, SIG_IGN);
          rlimit limit{};
          getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = 64 * 1024;
          checks.Check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit failed");
          checks.Check(Export(target) == TOVAK_POLL_FAILED, "the export did not fail");
          checks.Check(LastMessage() == ExportFailureText(OM_ERR_WRITE_FAILED), "message: " + LastMessage());
          checks.Check(std::filesystem::exists(target) == older, "the target was left or removed wrongly");
          checks.Check(!older || ReadFileBytes(target).size() == 5, "the older file changed");
          checks.Check(EntriesIn(dir.path()) == (older ? 3u : 2u), "a temporary file was left");
          checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Takes the read permission from `file`. Root reads it anyway, so a child
// running as root hands `folder` to an unprivileged user and becomes it.
bool LoseReadPermission(const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::filesystem::permissions(file, std::filesystem::perms::none);
  if (geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  std::filesystem::permissions(folder, std::filesystem::perms::all, ec);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  return chown(folder.c_str(), kNobody, kNobody) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

TEST_F(PluginFaults, UnreadableMediaFileFailsImportAndEmbeddingAndIsOnlyNamedByAReference) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path omf = dir / "in.omf";
  {
    OmfBuilder b(omf.string(), kOmfRev2x);
    const omfUID_t master = b.ExternalMaster("take.wav", media.string(), true, 48000);
    b.Clip(b.SoundTrack(b.Composition("Mix"), 1), master, 1, 0, 1000);
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  WriteFileText(target, "older");
  EXPECT_EXIT(
      {
        ChildChecks checks;
        checks.Check(LoseReadPermission(dir.path(), media), "could not give up the permission to read");
        // The import needs the file's audio facts: it fails naming the file,
        // and the host's ADL is left as it was.
        const std::string adlBefore = "older ADL";
        WriteFileText(adl, adlBefore);
        checks.Check(plugin->Import(omf.c_str(), nullptr) == TOVAK_IMPORT_FAILED, "the import did not fail");
        checks.Check(LastMessage() == "Failed to import OMF file: \n[A clip or its media could not be used: the media "
                                      "file \"" + media.string() +
                                          "\" is not a WAVE or AIFF file that can be read (status 32)]",
                     "import message: " + LastMessage());
        checks.Check(ReadFileBytes(adl).size() == adlBefore.size(), "the ADL changed");
        // Embedding through the host stand-in, which cannot read it either.
        WriteExportAdl(adl, media, 3);
        plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
        host::HostAudioServer server;
        server.AddSource(0, media.string());
        server.Install(*plugin);
        checks.Check(Export(target) == TOVAK_POLL_FAILED, "embedding did not fail");
        checks.Check(LastMessage() == ExportFailureText(kStatusHostAudioFailed) + "\nThe host delivered 0 frames of " +
                                          media.string() + ", fewer than the clip \"\" plays.",
                     "embedding message: " + LastMessage());
        checks.Check(ReadFileBytes(target).size() == 5, "the older file changed");
        // An OMF file naming its media only refers to the file: the export
        // does not read it, and succeeds.
        plugin->ApplyOptionSwitches(TOVAK_SWITCH_EXTERNAL);
        checks.Check(Export(target) == TOVAK_POLL_IDLE, "the export naming the file failed: " + LastMessage());
        checks.Check(EntriesIn(dir.path()) == 4u, "a temporary file was left");
        checks.Exit();
      },
      ::testing::ExitedWithCode(0), "");
}

// An export with external media files does not look at the host's abort;
// an unload stops it all the same, at the next point it looks, so that the
// unloading does not wait for the whole export. (Under wine the worker's
// park after such a stop has once returned into the unloaded module, so
// this runs on POSIX systems only until that is understood.)
TEST_F(PluginUnload, UnloadingTheLibraryStopsAnExportWithExternalMediaToo) {
  EXPECT_EXIT(
      {
        ChildChecks checks;
        void* library = StartHeldExternalExportInTheLibrary(checks, adl, target);
        checks.Check(UnloadWhileTheHostHoldsTheExport(library), "unloading failed");
        checks.Check(!std::filesystem::exists(target), "the export's file was left");
        checks.Check(EntriesIn(dir.path()) == 2u, "a temporary file was left");
        checks.Exit();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tovak::test
