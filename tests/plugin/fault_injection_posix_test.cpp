// Real faults that need a POSIX system: a full disk (a file-size limit), a
// media file the user may not read (a child that becomes another user), and
// the library unloaded during an export with external media files. Each must
// end with the right message and no file left or changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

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

// A host whose length function holds an export with external media files
// inside its media phase until the test lets it go. Its functions are plain
// functions, so its state is global.
struct HeldHost {
  static inline std::atomic<bool> asked{false};
  static inline std::atomic<bool> letGo{false};

  static int32_t CurrentSource() { return TOVAK_HOST_SOURCE_NONE; }
  static uint64_t Length(uint32_t) {
    asked = true;
    while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 48000;
  }
  static int32_t Format(uint32_t, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
    if (channels) *channels = 1;
    if (bits) *bits = 16;
    return 0;
  }
  static uint32_t Read(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                       uint32_t, uint32_t* status) {
    *status = TOVAK_HOST_READ_FAILED_1;
    return 0;
  }
};

// Loads the library and starts an export with external media files that
// `HeldHost` holds. Answers the library.
void* StartHeldExternalExportInTheLibrary(ChildChecks& checks, const std::filesystem::path& adl,
                                          const std::filesystem::path& target) {
  void* library = nullptr;
  TovakPluginInterface* plugin = LoadThePluginInTheChild(checks, library);
  plugin->SetCurrentSourceCallback(&HeldHost::CurrentSource);
  plugin->SetSourceLengthCallback(&HeldHost::Length);
  plugin->SetSourceFormatCallback(&HeldHost::Format);
  plugin->SetReadAudioCallback(&HeldHost::Read);
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EXTERNAL " " TOVAK_SWITCH_SILENT);
  plugin->SetAdlPath(Utf8Path(adl).c_str());
  const bool started = plugin->Export(Utf8Path(target).c_str(), nullptr) == TOVAK_EXPORT_STARTED;
  checks.Check(started, "the export did not start");
  if (!started) checks.Exit();
  for (int waited = 0; !HeldHost::asked && waited < 30000; waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  checks.Check(HeldHost::asked, "the export never asked the host for a length");
  if (!HeldHost::asked) checks.Exit();
  return library;
}

// Unloads the library while HeldHost holds its export, and lets the host go
// once the unloading has begun; true when the library was unloaded.
bool UnloadWhileTheHostHoldsTheExport(void* library) {
  // The host's delay counts from a thread already running, so that it ends
  // after the unloading has begun, however slowly the thread starts.
  std::atomic<bool> running{false};
  std::thread host([&running] {
    running = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    HeldHost::letGo = true;
  });
  while (!running) std::this_thread::yield();
  const bool unloaded = TestUnloadLibrary(library) == 0;
  host.join();
  return unloaded && !TestLibraryIsLoaded(TOVAK_LIBRARY_PATH);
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
