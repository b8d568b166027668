// Real faults met by whole exports and imports driven through the plug-in's
// slots with the real converters: a host whose audio functions fail or
// stall, Cancel and the host's abort at every point they can come, a media
// file that shrinks while it is embedded, and the library unloaded while an
// export runs. Each must end with the right message and no file left or
// changed. The faults that need a POSIX
// system are in fault_injection_posix_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "fault_fixture.h"
#include "host/host_audio_server.h"
#include "support/system_calls.h"

namespace tovak::test {
namespace {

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
    OmfBuilder b(Utf8Path(omf), kOmfRev2x);
    const omfUID_t master = b.ExternalMaster("take.wav", Utf8Path(media), true, 48000);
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
    if (plugin->Import(Utf8Path(omf).c_str(), nullptr) == TOVAK_IMPORT_DONE) {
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
  server.AddSource(0, Utf8Path(media));
  server.Install(*plugin);
  gShrinking = media;
  plugin->SetReadAudioCallback(&ShrinkingRead);
  EXPECT_EQ(Export(target), TOVAK_POLL_FAILED);
  EXPECT_TRUE(gShrinking.empty());
  EXPECT_EQ(LastMessage(), ExportFailureText(kStatusHostAudioFailed));
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// Loads the library as a host does and starts an embedded export that
// waits for `host`, which stalls; in a death test's child, which ends at once
// when that fails. Answers the library.
void* StartStalledExportInTheLibrary(ChildChecks& checks, HostScript& host, const std::filesystem::path& adl,
                                     const std::filesystem::path& target) {
  void* library = nullptr;
  TovakPluginInterface* plugin = LoadThePluginInTheChild(checks, library);
  host.stallAt = 1;  // the export waits for the host until it is stopped
  gHost = &host;
  InstallHost(*plugin);
  plugin->ApplyOptionSwitches(TOVAK_SWITCH_EMBED " " TOVAK_SWITCH_SILENT);
  plugin->SetAdlPath(Utf8Path(adl).c_str());
  const bool started = plugin->Export(Utf8Path(target).c_str(), nullptr) == TOVAK_EXPORT_STARTED;
  checks.Check(started, "the export did not start");
  if (!started) checks.Exit();
  while (!host.stalled) std::this_thread::yield();
  return library;
}

TEST_F(PluginUnload, UnloadingTheLibraryDuringAnExportStopsItAndLeavesNoFile) {
  EXPECT_EXIT(
      {
        ChildChecks checks;
        HostScript host;
        void* library = StartStalledExportInTheLibrary(checks, host, adl, target);
        checks.Check(TestUnloadLibrary(library) == 0, "unloading failed");
        checks.Check(!TestLibraryIsLoaded(TOVAK_LIBRARY_PATH), "the library stayed loaded");
        checks.Check(!std::filesystem::exists(target), "the export's file was left");
        checks.Check(EntriesIn(dir.path()) == 2u, "a temporary file was left");
        checks.Exit();
      },
      ::testing::ExitedWithCode(0), "");
}

// A host that ends its process while an export runs: the library's
// destructors run with the worker stopped or, on Windows, already ended by
// the system; neither may hang.
TEST_F(PluginUnload, AHostEndingDuringAnExportEndsWithoutTheExportsFile) {
  EXPECT_EXIT(
      {
        ChildChecks checks;
        HostScript host;
        StartStalledExportInTheLibrary(checks, host, adl, target);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

}  // namespace
}  // namespace tovak::test
