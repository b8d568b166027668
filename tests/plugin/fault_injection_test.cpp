// Real faults met by whole exports and imports driven through the plug-in's
// slots with the real converters: a full disk, a host whose audio functions
// fail or stall, Cancel and the host's abort at every point they can come,
// an unreadable media file, and the library unloaded while an export runs.
// Each must end with the right message and no file left or changed.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "host/host_audio_server.h"
#include "omf_export/omf_writer.h"
#include "omf_import/import_fixture.h"
#include "platform/scripted_user_interface.h"
#include "plugin/conversion_steps.h"
#include "plugin/omf_plugin.h"
#include "support/test_support.h"

namespace tovak::test {
namespace {

// "HH.MM.SS.FF/SSSS" of a whole number of seconds.
std::string AdlTime(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u.%02u.00/0000", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// An ADL file of one Source, `media`, played by `clips` half-second clips,
// one a second, on track 1.
void WriteExportAdl(const std::filesystem::path& adl, const std::filesystem::path& media, uint32_t clips) {
  std::string text =
      "<ADL>\n<VERSION>\n  (VER_ADL_VERSION)    01.00\n</VERSION>\n<PROJECT>\n  (PROJ_TITLE)         \"Faults\"\n"
      "</PROJECT>\n<SEQUENCE>\n  (SEQ_SAMPLE_RATE)    S48000\n  (SEQ_FRAME_RATE)     25\n</SEQUENCE>\n"
      "<TRACKLIST>\n  (Track)               1     \"Line\"\n</TRACKLIST>\n<SOURCE_INDEX>\n"
      "  (Index)  0001 (F) \"URL:file://localhost" +
      media.string() + "\" _ _ _ _ N\n</SOURCE_INDEX>\n<EVENT_LIST>\n";
  for (uint32_t i = 0; i < clips; ++i) {
    char entry[160];
    std::snprintf(entry, sizeof entry, "  (Entry) %04u (Cut) I 0001   1     1   %s %s %s _\n", i + 1,
                  AdlTime(0).c_str(), AdlTime(i).c_str(), (AdlTime(i).substr(0, 9) + "12/0000").c_str());
    text += entry;
  }
  text += "</EVENT_LIST>\n</ADL>\n";
  WriteFileText(adl, text);
}

// The host's four audio functions, scripted. They are plain functions, so
// the script is reached through a global.
struct HostScript {
  uint64_t length = 48000;  // frames of the one Source
  uint32_t readStatus = 0;  // what every read answers (1 to 3: failed)
  int stallAt = 0;          // from this call of any function on, "not ready" (0: never)
  std::atomic<int> calls{0};
  std::atomic<bool> stalled{false};
  std::atomic<int> sourcesOffered{0};

  // Counts a call; true when the host is to stall from here on.
  bool Stalls() {
    const int n = ++calls;
    if (stallAt == 0 || n < stallAt) return false;
    stalled = true;
    return true;
  }
};
HostScript* gHost = nullptr;

int32_t HostCurrentSource() {
  if (gHost->Stalls()) return TOVAK_HOST_SOURCE_NOT_READY;
  return gHost->sourcesOffered++ == 0 ? 0 : TOVAK_HOST_SOURCE_NONE;
}
uint64_t HostSourceLength(uint32_t) {
  gHost->Stalls();  // no answer means "not ready" here; a stall shows at the next call
  return gHost->length;
}
int32_t HostSourceFormat(uint32_t, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  gHost->Stalls();
  if (channels) *channels = 1;
  if (bits) *bits = 16;
  return 0;
}
uint32_t HostReadAudio(void* buffer, uint32_t size, uint32_t depthFlag, uint32_t, uint32_t, uint32_t, uint32_t,
                       uint32_t, uint32_t frames, uint32_t, uint32_t* status) {
  if (gHost->Stalls()) {
    *status = TOVAK_HOST_READ_NOT_READY;
    return 0;
  }
  *status = gHost->readStatus;
  if (gHost->readStatus != TOVAK_HOST_READ_DONE) return 0;
  const uint64_t bytes = uint64_t{frames} * (depthFlag ? 3 : 2);
  std::memset(buffer, 0, bytes < size ? bytes : size);
  return frames;
}

void InstallHost(TovakPluginInterface& plugin) {
  plugin.SetCurrentSourceCallback(&HostCurrentSource);
  plugin.SetSourceLengthCallback(&HostSourceLength);
  plugin.SetSourceFormatCallback(&HostSourceFormat);
  plugin.SetReadAudioCallback(&HostReadAudio);
}

// Polls until the export has ended, asking for an abort once the host
// stalls, as a host's abort button would; PollExport's last answer.
uint32_t PollUntilEnded(TovakPluginInterface& plugin, const HostScript& host) {
  uint32_t polled;
  while ((polled = plugin.PollExport(host.stalled ? 1 : 0)) == TOVAK_POLL_RUNNING) {
  }
  return polled;
}

size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
}

std::string ExportFailureText(int32_t status) {
  return "Error writing OMF file: \n[" + OmfStatusText(status) + "]";
}

// The real plug-in behind a scripted user interface, with a media file and
// the host's ADL in a fresh folder.
class PluginFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedUserInterface>();
    ui = scripted.get();
    previousUi = SetUserInterface(std::move(scripted));
    plugin = std::make_unique<OmfPlugin>();
    gHost = &host;
    InstallHost(*plugin);
    WriteWav(media, 48000, 1, 48000);
    WriteExportAdl(adl, media, 3);
    plugin->SetAdlPath(adl.c_str());
  }
  void TearDown() override {
    if (plugin) PollUntilEnded(*plugin, host);
    plugin.reset();
    gHost = nullptr;
    SetUserInterface(std::move(previousUi));
  }
  std::string LastMessage() const {
    const auto messages = ui->Messages();
    return messages.empty() ? std::string() : messages.back().text;
  }
  // Starts an export to `target` and polls it to its end.
  uint32_t Export(const std::filesystem::path& target) {
    host.calls = 0;
    host.stalled = false;
    host.sourcesOffered = 0;
    if (plugin->Export(target.c_str(), nullptr) != TOVAK_EXPORT_STARTED) return ~0u;
    return PollUntilEnded(*plugin, host);
  }

  TempDir dir;
  const std::filesystem::path media = dir / "take.wav";
  const std::filesystem::path adl = dir / "session.adl";
  const std::filesystem::path target = dir / "out.omf";
  HostScript host;
  ScriptedUserInterface* ui = nullptr;
  std::unique_ptr<UserInterface> previousUi;
  std::unique_ptr<OmfPlugin> plugin;
};

TEST_F(PluginFaults, HostReadFailuresEndTheExportAndKeepOrRemoveTheFile) {
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
  for (uint32_t status : {TOVAK_HOST_READ_FAILED_1, TOVAK_HOST_READ_FAILED_2, TOVAK_HOST_READ_FAILED_3}) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(std::to_string(status) + (older ? " over an older file" : ""));
      std::filesystem::remove(target);
      if (older) WriteFileText(target, "older");
      host.readStatus = status;
      EXPECT_EQ(Export(target), TOVAK_POLL_FAILED);
      EXPECT_EQ(LastMessage(), ExportFailureText(kStatusHostAudioFailed));
      EXPECT_EQ(std::filesystem::exists(target), older);
      if (older) {
        EXPECT_EQ(ReadFileBytes(target).size(), 5u);
      }
      EXPECT_EQ(EntriesIn(dir.path()), older ? 3u : 2u);
    }
  }
}

TEST_F(PluginFaults, HostAbortAtEveryCallOfAStallingHostEndsTheExportAsAborted) {
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
  // A run that the host lets finish counts the calls it makes.
  ASSERT_EQ(Export(target), TOVAK_POLL_IDLE);
  ASSERT_EQ(LastMessage(), "OMF Export Complete!");
  const int calls = host.calls;
  ASSERT_GE(calls, 4);
  for (int stallAt = 1; stallAt <= calls; ++stallAt) {
    SCOPED_TRACE("stalls from call " + std::to_string(stallAt) + " of " + std::to_string(calls));
    WriteFileText(target, "older");
    host.stallAt = stallAt;
    const uint32_t polled = Export(target);
    // A stall on the last call, "no more Sources", still ends the media;
    // every stall before it must be ended by the abort.
    if (host.stalled) {
      EXPECT_EQ(polled, TOVAK_POLL_FAILED);
      EXPECT_EQ(LastMessage(), "OMF Export Aborted");
      EXPECT_EQ(ReadFileBytes(target).size(), 5u);
    }
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
  }
}

TEST_F(PluginFaults, CancelAtEveryProgressLookOfAnExportLeavesNoFile) {
  // With the media embedded the export has one progress window, which the
  // scripted Cancel reaches.
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
  WriteExportAdl(adl, media, 5);
  int cancelled = 0;
  for (int pumps = 1;; ++pumps) {
    SCOPED_TRACE("Cancel at pump " + std::to_string(pumps));
    ASSERT_LT(pumps, 200) << "the export never got past its Cancel";
    ui->CancelProgressAfterPumps(pumps);
    const uint32_t polled = Export(target);
    if (polled == TOVAK_POLL_IDLE) {
      EXPECT_EQ(LastMessage(), "OMF Export Complete!");
      EXPECT_TRUE(std::filesystem::exists(target));
      break;
    }
    ++cancelled;
    EXPECT_EQ(polled, TOVAK_POLL_FAILED);
    EXPECT_EQ(LastMessage(), "OMF Export Aborted");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);
  }
  EXPECT_GT(cancelled, 0);
}

TEST_F(PluginFaults, CancelAtEveryProgressLookOfAnImportLeavesTheAdlAlone) {
  const std::filesystem::path omf = dir / "in.omf";
  {
    OmfBuilder b(omf.string(), kOmfRev2x);
    const omfUID_t master = b.ExternalMaster("take.wav", media.string(), true, 48000);
    for (omfTrackID_t track = 1; track <= 3; ++track) {
      omfSegObj_t sequence = b.SoundTrack(b.Composition("Mix " + std::to_string(track)), 1);
      b.Clip(sequence, master, 1, 0, 1000);
      b.Filler(sequence, 500);
      b.Clip(sequence, master, 1, 1000, 1000);
    }
    b.Close();
    ASSERT_TRUE(b.ok());
  }
  WriteFileText(adl, "older");
  int cancelled = 0;
  for (int pumps = 1;; ++pumps) {
    SCOPED_TRACE("Cancel at pump " + std::to_string(pumps));
    ASSERT_LT(pumps, 200) << "the import never got past its Cancel";
    ui->CancelProgressAfterPumps(pumps);
    if (plugin->Import(omf.c_str(), nullptr) == TOVAK_IMPORT_DONE) {
      EXPECT_GT(ReadFileBytes(adl).size(), 5u);
      break;
    }
    ++cancelled;
    EXPECT_EQ(LastMessage(), "OMF Import Aborted");
    EXPECT_EQ(ReadFileBytes(adl).size(), 5u);
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
  }
  EXPECT_GT(cancelled, 0);
}

// The host stand-in's read function, with the media file cut short under it
// at the first read, as a file being rewritten elsewhere would be.
std::filesystem::path gShrinking;
uint32_t ShrinkingRead(void* buffer, uint32_t size, uint32_t depthFlag, uint32_t secondFlag, uint32_t number,
                       uint32_t channel, uint32_t low, uint32_t high, uint32_t frames, uint32_t zero,
                       uint32_t* status) {
  if (!gShrinking.empty()) {
    std::filesystem::resize_file(gShrinking, 44 + 2 * 1000);  // the header and 1000 frames stay
    gShrinking.clear();
  }
  return host::HostAudioServer::ReadAudio(buffer, size, depthFlag, secondFlag, number, channel, low, high, frames,
                                          zero, status);
}

TEST_F(PluginFaults, MediaFileThatShrinksWhileEmbeddedFailsTheExport) {
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED);
  WriteWav(media, 48000, 1, 300000);  // three of the export's blocks
  host::HostAudioServer server;
  server.AddSource(0, media.string());
  server.Install(*plugin);
  gShrinking = media;
  plugin->SetReadAudioCallback(&ShrinkingRead);
  EXPECT_EQ(Export(target), TOVAK_POLL_FAILED);
  EXPECT_TRUE(gShrinking.empty());
  EXPECT_EQ(LastMessage(), ExportFailureText(kStatusHostAudioFailed));
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// The child's checks: a death test's child cannot report through gtest, so
// it prints what failed and exits with 1.
class ChildChecks {
 public:
  void Check(bool ok, const std::string& what) {
    if (!ok) failures_ += what + "\n";
  }
  [[noreturn]] void Exit() {
    std::fputs(failures_.c_str(), stderr);
    std::fflush(stderr);
    _exit(failures_.empty() ? 0 : 1);
  }

 private:
  std::string failures_;
};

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

TEST(PluginUnload, UnloadingTheLibraryDuringAnExportStopsItAndLeavesNoFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const std::filesystem::path media = dir / "take.wav", adl = dir / "session.adl", target = dir / "out.omf";
  WriteWav(media, 48000, 1, 48000);
  WriteExportAdl(adl, media, 3);
  EXPECT_EXIT(
      {
        ChildChecks checks;
        setenv("TOVAK_UI", "noninteractive", 1);
        void* library = dlopen(TOVAK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
          std::fprintf(stderr, "dlopen: %s\n", dlerror());
          _exit(1);
        }
        auto* plugin = static_cast<TovakPluginInterface*>(dlsym(library, "plugin"));
        checks.Check(plugin != nullptr, "no plugin symbol");
        if (!plugin) checks.Exit();
        HostScript host;
        host.stallAt = 1;  // the export waits for the host until it is stopped
        gHost = &host;
        InstallHost(*plugin);
        plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED " " TOVAK_SWITCH_SILENT);
        plugin->SetAdlPath(adl.c_str());
        checks.Check(plugin->Export(target.c_str(), nullptr) == TOVAK_EXPORT_STARTED, "the export did not start");
        while (!host.stalled) std::this_thread::yield();
        checks.Check(dlclose(library) == 0, "dlclose failed");
        checks.Check(dlopen(TOVAK_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD) == nullptr, "the library stayed loaded");
        checks.Check(!std::filesystem::exists(target), "the export's file was left");
        checks.Check(EntriesIn(dir.path()) == 2u, "a temporary file was left");
        checks.Exit();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tovak::test
