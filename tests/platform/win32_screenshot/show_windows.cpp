// Shows the windows of the user interface for screenshots, in two rounds:
// first the export settings dialog beside a busy progress window, then the
// locate dialog with its Skip button beside the same progress window. For
// each round it writes "ready-<round>" into the folder (one line per window:
// name, width, height, left, top) and waits for "done-<round>", which
// capture.sh creates once it has taken the picture.
// Usage: win32_show_windows <folder>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/progress_window.h"
#include "platform/user_interface.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/settings_dialog.h"
#include "platform/win32/windows_user_interface.h"

namespace {

constexpr UINT kTick = 50;
constexpr int kShowTicks = 20;      // let the windows paint and the bar run for 1 s
constexpr int kGiveUpTicks = 1200;  // 60 s without the done file

struct Round {
  const char* name;  // of the dialog's picture
  const wchar_t* title;
};

const Round kRounds[] = {{"settings", L"OMF Export Settings"}, {"locate", L"Locate Audio File : \"Take 1.wav\""}};

std::string gFolder;
HWND gProgress = nullptr;
int gRound = 0;
int gTicks = 0;
bool gReady = false;
bool gCaptured[2] = {false, false};

std::string RoundFile(const char* kind) { return gFolder + "/" + kind + "-" + std::to_string(gRound + 1); }

struct Search {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  if (lstrcmpW(text, search->title) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// A window of this program only: the tests may have windows of the same
// title open in other processes meanwhile.
HWND FindOwnWindow(const wchar_t* title) {
  Search search{title, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteRect(std::FILE* file, const char* name, HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  std::fprintf(file, "%s %ld %ld %ld %ld\n", name, rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindOwnWindow(kRounds[gRound].title);
  if (!dialog) return;
  if (++gTicks == 1) {
    SetWindowPos(dialog, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(gProgress, nullptr, 40, 460, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!gReady && gTicks >= kShowTicks) {
    // Written under another name and renamed, so the script never reads half.
    const std::string ready = RoundFile("ready");
    const std::string partial = ready + ".part";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
      WriteRect(file, kRounds[gRound].name, dialog);
      WriteRect(file, "progress", gProgress);
      std::fclose(file);
      gReady = MoveFileExA(partial.c_str(), ready.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
  }
  const bool done = gReady && Exists(RoundFile("done"));
  if (done || gTicks >= kGiveUpTicks) {
    gCaptured[gRound] = done;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

void StartRound(int round) {
  gRound = round;
  gTicks = 0;
  gReady = false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: win32_show_windows <folder>\n");
    return 2;
  }
  gFolder = argv[1];
  tovak::SetUserInterface(std::make_unique<tovak::WindowsUserInterface>());
  auto progress = tovak::OpenProgress("Exporting OMF..", 0, 0, 0, nullptr, true, false);
  progress->SetProgressText("Writing audio: Szene 1 \xe2\x80\x93 Ton \xc3\xa4.wav");
  gProgress = FindOwnWindow(L"Exporting OMF..");
  if (!gProgress) {
    std::fprintf(stderr, "The progress window did not open.\n");
    return 1;
  }
  // The dialogs' own loops dispatch this thread's messages, the busy bar's
  // timer among them, so the bar runs while a dialog is up.
  SetTimer(nullptr, 0, kTick, OnTick);

  StartRound(0);
  tovak::SettingsSelection selection = tovak::kInitialSettingsSelection;
  tovak::RunSettingsDialogWindow(nullptr, selection);

  StartRound(1);
  tovak::LocateRequest locate;
  locate.expectedName = "Take 1.wav";
  locate.title = "Locate Audio File : \"Take 1.wav\"";
  locate.missingPath = "D:\\Audio\\Session\\Take 1.wav";
  locate.filter = "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||";
  std::string chosen;
  tovak::ShowLocateDialog(nullptr, locate, chosen);

  progress.reset();
  if (!gCaptured[0] || !gCaptured[1]) std::fprintf(stderr, "The windows were not captured in time.\n");
  return gCaptured[0] && gCaptured[1] ? 0 : 1;
}
