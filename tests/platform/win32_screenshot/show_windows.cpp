// Shows the export settings dialog and a busy progress window side by side
// for a screenshot: capture.sh starts it, waits for the ready file, takes the
// picture and then creates the done file, at which the program closes both
// windows and ends. Usage: win32_show_windows <ready file> <done file>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/progress_window.h"
#include "platform/user_interface.h"
#include "platform/win32/settings_dialog.h"
#include "platform/win32/windows_user_interface.h"

namespace {

constexpr wchar_t kSettingsTitle[] = L"OMF Export Settings";
constexpr UINT kTick = 50;
constexpr int kShowTicks = 20;     // let the windows paint and the bar run for 1 s
constexpr int kGiveUpTicks = 1200;  // 60 s without the done file

std::string gReadyFile;
std::string gDoneFile;
HWND gProgress = nullptr;
int gTicks = 0;
bool gReady = false;
bool gSucceeded = false;

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteRect(std::FILE* file, const char* name, HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  std::fprintf(file, "%s %ld %ld %ld %ld\n", name, rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  ++gTicks;
  HWND settings = FindWindowW(nullptr, kSettingsTitle);
  if (!settings) return;
  if (gTicks == 1) {
    SetWindowPos(settings, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(gProgress, nullptr, 40, 360, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!gReady && gTicks >= kShowTicks) {
    // Written under another name and renamed, so the script never reads half.
    const std::string partial = gReadyFile + ".part";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
      WriteRect(file, "settings", settings);
      WriteRect(file, "progress", gProgress);
      std::fclose(file);
      gReady = MoveFileExA(partial.c_str(), gReadyFile.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
  }
  const bool done = gReady && Exists(gDoneFile);
  if (done || gTicks >= kGiveUpTicks) {
    gSucceeded = done;
    PostMessageW(settings, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: win32_show_windows <ready file> <done file>\n");
    return 2;
  }
  gReadyFile = argv[1];
  gDoneFile = argv[2];
  tovak::SetUserInterface(std::make_unique<tovak::WindowsUserInterface>());
  auto progress = tovak::OpenProgress("Exporting OMF..", 0, 0, 0, nullptr, true, false);
  progress->SetProgressText("Writing audio: Szene 1 \xe2\x80\x93 Ton \xc3\xa4.wav");
  gProgress = FindWindowW(nullptr, L"Exporting OMF..");
  if (!gProgress) {
    std::fprintf(stderr, "The progress window did not open.\n");
    return 1;
  }
  // The settings dialog's own loop dispatches this thread's messages, the
  // busy bar's timer among them, so the bar runs while the dialog is up.
  SetTimer(nullptr, 0, kTick, OnTick);
  tovak::SettingsSelection selection = tovak::kInitialSettingsSelection;
  tovak::RunSettingsDialogWindow(nullptr, selection);
  progress.reset();
  if (!gSucceeded) std::fprintf(stderr, "The windows were not captured in time.\n");
  return gSucceeded ? 0 : 1;
}
