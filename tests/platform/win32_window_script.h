// Drives a window that a call of this thread shows modally (or a modeless
// window it pumps): a timer of this thread runs the steps one per tick, from
// inside the window's own message loop, on the window currently showing the
// title. When the steps are done and the window is still open after a grace
// time, the script closes it itself and records that; a watchdog thread ends
// the test program if the call never returns at all. No dialog test can hang.
#pragma once
#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovak::test {

class WindowScript {
 public:
  using Step = std::function<void(HWND window)>;

  WindowScript(std::string title, std::vector<Step> steps);
  ~WindowScript();
  WindowScript(const WindowScript&) = delete;
  WindowScript& operator=(const WindowScript&) = delete;

  // All steps ran.
  bool finished() const { return next_ == steps_.size(); }
  // The window stayed open after the last step and had to be closed here.
  bool forcedClose() const { return forcedClose_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();

  std::wstring title_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticksWaiting_ = 0;
  bool forcedClose_ = false;
  UINT_PTR timer_ = 0;
  std::mutex mutex_;
  std::condition_variable done_;
  bool released_ = false;
  std::thread watchdog_;
};

// The top-level window of this thread with the title, or null.
HWND FindThreadWindow(const std::wstring& title);

// The child window (at any depth) with the control id, or null.
HWND FindDescendant(HWND parent, int id);

std::string WindowText(HWND window);
std::wstring Wide(const std::string& utf8);

// A click on a button as the user makes it: the button checks itself (radio
// buttons) and tells its dialog.
void Click(HWND button);

// A key pressed and released on a control: the control gets the focus and
// the key goes to it, as when the user types. The key is posted, so it is
// handled by the dialog's loop after the current step.
void PressKey(HWND control, UINT key);

}  // namespace tovak::test
