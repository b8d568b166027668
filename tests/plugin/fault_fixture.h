// What the fault tests share: the real plug-in behind a scripted user
// interface, a media file and the host's ADL in a fresh folder, and the
// host's four audio functions, scripted.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "omf_export/omf_writer.h"
#include "omf_import/import_fixture.h"
#include "platform/open_file.h"
#include "platform/scripted_user_interface.h"
#include "plugin/conversion_steps.h"
#include "plugin/omf_plugin.h"
#include "support/system_calls.h"
#include "support/test_support.h"

namespace tovak::test {


// "HH.MM.SS.FF/SSSS" of a whole number of seconds.
inline std::string AdlTime(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u.%02u.00/0000", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// An ADL file of one Source, `media`, played by `clips` half-second clips,
// one a second, on track 1.
inline void WriteExportAdl(const std::filesystem::path& adl, const std::filesystem::path& media, uint32_t clips) {
  std::string text =
      "<ADL>\n<VERSION>\n  (VER_ADL_VERSION)    01.00\n</VERSION>\n<PROJECT>\n  (PROJ_TITLE)         \"Faults\"\n"
      "</PROJECT>\n<SEQUENCE>\n  (SEQ_SAMPLE_RATE)    S48000\n  (SEQ_FRAME_RATE)     25\n</SEQUENCE>\n"
      "<TRACKLIST>\n  (Track)               1     \"Line\"\n</TRACKLIST>\n<SOURCE_INDEX>\n"
      "  (Index)  0001 (F) \"URL:file://localhost" +
      Utf8Path(media) + "\" _ _ _ _ N\n</SOURCE_INDEX>\n<EVENT_LIST>\n";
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
inline HostScript* gHost = nullptr;

inline int32_t HostCurrentSource() {
  if (gHost->Stalls()) return TOVAK_HOST_SOURCE_NOT_READY;
  return gHost->sourcesOffered++ == 0 ? 0 : TOVAK_HOST_SOURCE_NONE;
}
inline uint64_t HostSourceLength(uint32_t) {
  gHost->Stalls();  // no answer means "not ready" here; a stall shows at the next call
  return gHost->length;
}
inline int32_t HostSourceFormat(uint32_t, uint32_t* channels, uint32_t* bits, uint32_t, uint32_t) {
  gHost->Stalls();
  if (channels) *channels = 1;
  if (bits) *bits = 16;
  return 0;
}
inline uint32_t HostReadAudio(void* buffer, uint32_t size, uint32_t depthFlag, uint32_t, uint32_t, uint32_t, uint32_t,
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

inline void InstallHost(TovakPluginInterface& plugin) {
  plugin.SetCurrentSourceCallback(&HostCurrentSource);
  plugin.SetSourceLengthCallback(&HostSourceLength);
  plugin.SetSourceFormatCallback(&HostSourceFormat);
  plugin.SetReadAudioCallback(&HostReadAudio);
}

// Polls until the export has ended, asking for an abort once the host
// stalls, as a host's abort button would; PollExport's last answer.
inline uint32_t PollUntilEnded(TovakPluginInterface& plugin, const HostScript& host) {
  uint32_t polled;
  while ((polled = plugin.PollExport(host.stalled ? 1 : 0)) == TOVAK_POLL_RUNNING) {
  }
  return polled;
}

inline size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
}

inline std::string ExportFailureText(int32_t status) {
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
    plugin->SetAdlPath(Utf8Path(adl).c_str());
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
    if (plugin->Export(Utf8Path(target).c_str(), nullptr) != TOVAK_EXPORT_STARTED) return ~0u;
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
    std::_Exit(failures_.empty() ? 0 : 1);
  }

 private:
  std::string failures_;
};

// The library loaded as a host loads it, in death tests' children, with a
// media file and the host's ADL in a fresh folder.
class PluginUnload : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteWav(media, 48000, 1, 48000);
    WriteExportAdl(adl, media, 3);
  }
  TempDir dir;
  const std::filesystem::path media = dir / "take.wav", adl = dir / "session.adl", target = dir / "out.omf";
};

// Loads the library as a host does, in a death test's child, which ends at
// once when that fails; sets `library` and answers its plug-in.
inline TovakPluginInterface* LoadThePluginInTheChild(ChildChecks& checks, void*& library) {
  TestSetEnvironment("TOVAK_UI", "noninteractive");
  library = TestLoadLibrary(TOVAK_LIBRARY_PATH);
  checks.Check(library != nullptr, std::string("loading the library: ") + TestLibraryError());
  auto* plugin = library ? static_cast<TovakPluginInterface*>(TestLibrarySymbol(library, "plugin")) : nullptr;
  checks.Check(!library || plugin != nullptr, "no plugin symbol");
  if (!plugin) checks.Exit();
  return plugin;
}

}  // namespace tovak::test
