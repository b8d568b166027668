#include "win32_window_script.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/wide_text.h"

namespace tovak::test {

namespace {

constexpr UINT kTickMilliseconds = 40;
constexpr int kTicksForWindow = 250;      // 10 s for the window to show
constexpr int kTicksBeforeForcing = 125;  // 5 s for it to close after the steps
constexpr auto kWatchdog = std::chrono::seconds(90);

WindowScript* gRunning = nullptr;

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  if (IsWindowVisible(window) && search->title == text) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

struct IdSearch {
  int id;
  HWND found = nullptr;
};

BOOL CALLBACK MatchId(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<IdSearch*>(data);
  if (GetDlgCtrlID(window) == search->id) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindThreadWindow(const std::wstring& title) {
  Search search{title};
  EnumThreadWindows(GetCurrentThreadId(), MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindDescendant(HWND parent, int id) {
  IdSearch search{id};
  EnumChildWindows(parent, MatchId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return Utf8FromWide(text);
}

std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8); }

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

void PressKey(HWND control, UINT key) {
  // Addressed to the control itself: with other test programs on the same
  // display this one's window may not be active, and then the focus may not
  // move.
  SetFocus(control);
  PostMessageW(control, WM_KEYDOWN, key, 1);
  PostMessageW(control, WM_KEYUP, key, 0xC0000001);
}

WindowScript::WindowScript(std::string title, std::vector<Step> steps)
    : title_(WideFromUtf8(title)), steps_(std::move(steps)) {
  gRunning = this;
  timer_ = SetTimer(nullptr, 0, kTickMilliseconds, OnTimer);
  watchdog_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_for(lock, kWatchdog, [this] { return released_; })) {
      std::fprintf(stderr, "A window test did not return within %d s; stopping the test program.\n",
                   static_cast<int>(kWatchdog.count()));
      std::fflush(stderr);
      std::_Exit(3);
    }
  });
}

WindowScript::~WindowScript() {
  KillTimer(nullptr, timer_);
  gRunning = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  done_.notify_all();
  watchdog_.join();
  // A window left open by a failed step must not block the next test.
  if (HWND left = FindThreadWindow(title_)) DestroyWindow(left);
}

void CALLBACK WindowScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (gRunning) gRunning->Tick();
}

void WindowScript::Tick() {
  HWND window = FindThreadWindow(title_);
  ++ticksWaiting_;
  if (next_ < steps_.size()) {
    if (!window) {
      if (ticksWaiting_ > kTicksForWindow) next_ = steps_.size();  // never showed: give up
      return;
    }
    ticksWaiting_ = 0;
    // Steps may run a nested loop (a click that closes the dialog); the
    // counter moves first so a tick from inside it runs the next step only.
    const size_t step = next_++;
    steps_[step](window);
    return;
  }
  if (window && ticksWaiting_ > kTicksBeforeForcing) {
    forcedClose_ = true;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace tovak::test
